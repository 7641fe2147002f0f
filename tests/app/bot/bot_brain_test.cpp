// The bot's decisions, one seen moment at a time: what a player does next on land and under
// water, from a view of the game built by hand.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/bot/bot_brain.h"
#include "app/bot/bot_view.h"
#include "core/fish_object.h"
#include "core/product_object.h"

namespace sushi {
namespace {

using IntentKind = BotIntent::Kind;
using IntentJob = BotIntent::Job;

const ProductObject kBrainSalmon{"salmon"};
const ProductObject kBrainTuna{"tuna"};
const FishObject kBrainSalmonFish{"salmon_fish", {}, &kBrainSalmon};
const FishObject kBrainTunaFish{"tuna_fish", {}, &kBrainTuna};

// A quiet moment ashore: the player stands with empty hands and an empty hold, nothing lies on
// the stations, no one sits at the counters, no field is open and every card costs more than
// the balance.
BotView QuietAshore() {
  BotView view;
  view.scene = "Game";
  view.hasPlayer = true;
  view.hasControl = true;
  view.position = {0.0f, 0.0f, 0.0f};
  view.carryCapacity = 6;
  view.holdCapacity = 5;
  view.hasBalance = true;
  view.balance = 50;
  view.drops = {{"SalmonDrop", {-2, 0, 1}, 0, 6, &kBrainSalmon},
                {"TunaDrop", {-2, 0, -6}, 0, 6, &kBrainTuna}};
  view.outputs = {{"SalmonSushi", {-2, 0, 3}, 0, 6, nullptr}};
  view.counters = {{{"Near Counter Sushi", {1, 0, 1}, 0, 9, nullptr}, 0},
                   {{"Far Counter Sushi", {5, 0, 5}, 0, 9, nullptr}, 0}};
  view.fields = {{"Cheap Field", {0, 0, -4}, 150, false, false},
                 {"Dear Field", {2, 0, -4}, 300, false, false}};
  view.cards = {{"speed", "UpgradeSpeed", 0, 10, 100, true, true},
                {"capacity", "UpgradeCapacity", 0, 10, 80, true, true},
                {"dive", "UpgradeDive", 0, 3, 500, false, true}};
  view.cardsKnown = true;
  view.diveZone = glm::vec3(4.6f, 0.0f, -3.0f);
  return view;
}

struct BrainCase {
  std::string name;
  std::function<void(BotView&)> change;
  IntentKind kind;
  IntentJob job;
  std::string target;  // the walk's target, or the control pressed
};

TEST(BotBrain, DoesWhatAPlayerDoesNext) {
  const std::vector<BrainCase> cases = {
      {"dives when there is nothing else to do and the kitchen has room for fish",
       {},
       IntentKind::Walk,
       IntentJob::Dive,
       "dive zone"},
      {"waits while it has no control", [](BotView& v) { v.hasControl = false; }, IntentKind::Wait,
       IntentJob::None, ""},
      {"opens the panel once to read the cards", [](BotView& v) { v.cardsKnown = false; },
       IntentKind::Press, IntentJob::None, "OpenUpgrades"},
      {"stops walking before it opens the panel",
       [](BotView& v) {
         v.cardsKnown = false;
         v.isWalking = true;
       },
       IntentKind::Wait, IntentJob::None, ""},
      {"opens the panel for the cheapest card it can afford", [](BotView& v) { v.balance = 90; },
       IntentKind::Press, IntentJob::None, "OpenUpgrades"},
      {"buys the cheapest card it can afford in the open panel",
       [](BotView& v) {
         v.balance = 120;
         v.panelOpen = true;
       },
       IntentKind::Press, IntentJob::None, "UpgradeCapacity"},
      {"closes the panel when the cards left are at their maximum or locked",
       [](BotView& v) {
         v.balance = 600;
         v.panelOpen = true;
         v.cards[0].belowMax = false;
         v.cards[1].belowMax = false;
       },
       IntentKind::Press, IntentJob::None, "CloseUpgrades"},
      {"pays for a field cheaper than every card",
       [](BotView& v) {
         v.balance = 200;
         v.fields[0].available = true;
         v.fields[0].remaining = 60;
       },
       IntentKind::Walk, IntentJob::Pay, "Cheap Field"},
      {"pays for the field the tutorial points at before a cheaper card",
       [](BotView& v) {
         v.balance = 400;
         v.fields[1].available = true;
         v.tutorialTarget = "Dear Field";
       },
       IntentKind::Walk, IntentJob::Pay, "Dear Field"},
      {"drops its catch before it pays: the kitchen cuts while it pays",
       [](BotView& v) {
         v.balance = 200;
         v.fields[0].available = true;
         v.fields[0].remaining = 60;
         v.hold = {&kBrainTunaFish};
       },
       IntentKind::Walk, IntentJob::Drop, "TunaDrop"},
      {"picks up money before it carries or dives",
       [](BotView& v) {
         v.piles = {{"Counter Money", {{3, 0, 3}, {1, 0, 1}}}};
       },
       IntentKind::Walk, IntentJob::Money, "Counter Money"},
      {"carries sushi to the counter whose seated customers lack it",
       [](BotView& v) {
         v.carried = 3;
         v.counters[1].seated = 3;
       },
       IntentKind::Walk, IntentJob::Put, "Far Counter Sushi"},
      {"carries sushi to the nearest counter when no one waits", [](BotView& v) { v.carried = 3; },
       IntentKind::Walk, IntentJob::Put, "Near Counter Sushi"},
      {"drops the hold's fish on the stack that takes their kind",
       [](BotView& v) { v.hold = {&kBrainTunaFish}; }, IntentKind::Walk, IntentJob::Drop,
       "TunaDrop"},
      {"takes sushi off the table when the counters have room",
       [](BotView& v) { v.outputs[0].count = 2; }, IntentKind::Walk, IntentJob::Take,
       "SalmonSushi"},
      {"leaves sushi on the table when the counters are full",
       [](BotView& v) {
         v.outputs[0].count = 2;
         v.counters[0].stack.count = 9;
         v.counters[1].stack.count = 9;
       },
       IntentKind::Walk, IntentJob::Dive, "dive zone"},
      {"waits when its hold is full of fish whose stack is full",
       [](BotView& v) {
         v.hold = {5, &kBrainSalmonFish};
         v.drops[0].count = 6;
       },
       IntentKind::Wait, IntentJob::None, ""},
      {"closes the hint under water",
       [](BotView& v) {
         v.scene = "Water";
         v.hintShown = true;
       },
       IntentKind::Press, IntentJob::None, "CloseHint"},
  };
  for (const BrainCase& c : cases) {
    SCOPED_TRACE(c.name);
    BotView view = QuietAshore();
    if (c.change) c.change(view);
    BotBrain brain;
    const BotIntent intent = brain.Decide(view, 10.0);
    EXPECT_EQ(intent.kind, c.kind);
    EXPECT_EQ(intent.job, c.job);
    EXPECT_EQ(intent.kind == IntentKind::Press ? intent.control : intent.target, c.target);
  }
}

// Under water it swims toward the nearest free fish; a walk that failed leaves its target alone
// for a while, and the task in hand goes on while standing there still does something: taking
// sushi while there is more and room for it, putting it down while the counter's customers lack
// it.
TEST(BotBrain, SwimsToTheNearestFishLeavesAFailedTargetAndKeepsATaskInHand) {
  BotBrain brain;
  BotView water = QuietAshore();
  water.scene = "Water";
  water.fish = {{9, 0, 9}, {1, 0, 2}, {-6, 0, 0}};
  const BotIntent swim = brain.Decide(water, 1.0);
  EXPECT_EQ(swim.kind, IntentKind::Swim);
  EXPECT_EQ(swim.spot, glm::vec3(1, 0, 2));

  BotView land = QuietAshore();
  land.hold = {&kBrainSalmonFish};
  EXPECT_EQ(brain.Decide(land, 2.0).target, "SalmonDrop");
  brain.Block("SalmonDrop", 2.0);
  EXPECT_EQ(brain.Decide(land, 3.0).job,
            IntentJob::None);  // nothing else to do: the hold is not empty
  EXPECT_EQ(brain.Decide(land, 2.0 + BotBrain::kBlockedSeconds + 0.1).target, "SalmonDrop");

  // Taking sushi goes on while the output has more and the hands have room, even once the hands
  // hold some (which alone would send it to a counter).
  BotView taking = QuietAshore();
  taking.outputs[0].count = 4;
  EXPECT_EQ(brain.Decide(taking, 30.0).job, IntentJob::Take);
  taking.outputs[0].count = 2;
  taking.carried = 2;
  EXPECT_EQ(brain.Decide(taking, 30.1).job, IntentJob::Take);
  taking.outputs[0].count = 0;
  EXPECT_EQ(brain.Decide(taking, 30.2).job, IntentJob::Put);

  // Putting goes on while the counter's seated customers lack sushi; once they have theirs, the
  // rest goes to a counter where others wait.
  BotView putting = QuietAshore();
  putting.carried = 5;
  putting.counters[0].seated = 4;
  putting.counters[1].seated = 1;
  EXPECT_EQ(brain.Decide(putting, 40.0).target, "Near Counter Sushi");
  putting.carried = 2;
  putting.counters[0].stack.count = 3;
  EXPECT_EQ(brain.Decide(putting, 40.1).target, "Near Counter Sushi");
  putting.carried = 1;
  putting.counters[0].stack.count = 4;
  EXPECT_EQ(brain.Decide(putting, 40.2).target, "Far Counter Sushi");
}

}  // namespace
}  // namespace sushi
