/*
 * Drives a player into interaction zones and checks the whole run of each: the zone is taken on
 * the frame after the player stops, starts only if its conditions hold, fills the bar for its
 * duration, then fires and lets go. Trash, stack and dive zones add conditions of their own, read
 * from the player's hands or the fish hold. Firings are recorded from the game's event stream and
 * errors from the log, so tests can tell a zone that was taken but stayed idle from one that
 * really fired.
 */
#include "interaction/interactive.h"

#include <gtest/gtest.h>

#include <cmath>

#include "interaction/interact_notice.h"
#include "interaction/walking_scene.h"
#include "logistics/trash.h"
#include "platform/scenes.h"
#include "tutorial/tutorial_manager.h"
#include "tutorial/tutorial_trigger.h"

namespace sushi {
namespace {

using List = std::vector<const ProductObject*>;

class Zones : public testing::WalkingScene {
 protected:
  Zones() {
    // A dive zone's dive asks for the underwater scene.
    engine.scenes().Register("Water", [](Engine&) {});
    // Collects errors only, so a test can require that a firing logged nothing or exactly one
    // message.
    engine.log().SetListener([this](DebugLog::Kind kind, std::string_view text) {
      if (kind == DebugLog::Kind::Error) errors.emplace_back(text);
    });
    // Keeps just the zone.fire events, by zone name. The size of the list is therefore the number
    // of runs completed, whichever zone they belong to.
    engine.events().SetSink(
        [this](std::string_view name, GameEvents::Fields fields) {
          if (name == "zone.fire") fired.push_back(fields["name"].get<std::string>());
        },
        nullptr);
  }

  InteractBar& Bar() const { return *interactor->bar; }
  InteractNotice& Notice() const { return *interactor->notice; }
  std::size_t HoldCount() const { return instance->FishList().size(); }

  std::vector<std::string> errors;
  std::vector<std::string> fired;
};

TEST_F(Zones, StandingStillInAZoneSnapsOntoItFillsTheBarAndFiresAfterItsDuration) {
  // The zone is raised by 0.4 and turned by 90 degrees, so the checks below can tell that the
  // player takes over its heading but stays at height 0.
  Interactive& zone = MakeZone("Counter Zone", {0, 0.4f, 2.5f});
  zone.transform().setEulerAngles({0, 90, 0});
  int actions = 0;
  zone.action.Subscribe([&] { ++actions; });
  engine.Step();
  Walk({0, 1}, 0.6);
  Stop();
  EXPECT_FALSE(zone.state()) << "taken no earlier than the next frame";
  engine.Step();  // 0 s: taken
  ASSERT_EQ(interactor->current(), &zone);
  EXPECT_TRUE(zone.state());
  EXPECT_TRUE(Bar().state());
  StepSeconds(0.1);  // 0.1 s: on the spot, at height 0, facing the zone's heading
  EXPECT_NEAR(glm::distance(Position(), glm::vec3(0, 0, 2.5f)), 0.0f, 1e-4f);
  EXPECT_NEAR(player->transform().eulerAngles().y, 90.0f, 1e-3f);
  // The run lasts 1 s, so 0.1 s fills a tenth of the bar; the tolerance allows for about a frame.
  EXPECT_NEAR(Bar().fillAmount(), 0.1f, 0.02f);
  EXPECT_EQ(zone.pivot->transform().localScale(), glm::vec3(1.0f)) << "no pulse while running";
  // The bar sits on the screen above the player's head.
  const glm::vec3 head = Camera::Main(engine)->WorldToScreenPoint(
      Position() + glm::vec3(0, 2.5f, 0), engine.input().screenSize());
  EXPECT_NEAR(Bar().transform().position().x, head.x, 1e-3f);
  EXPECT_NEAR(Bar().transform().position().y, head.y, 1e-3f);

  StepSeconds(0.88);  // 0.98 s
  EXPECT_EQ(actions, 0);
  StepSeconds(0.04);  // 1.02 s: fired and let go
  EXPECT_EQ(actions, 1);
  EXPECT_EQ(fired, (std::vector<std::string>{"Counter Zone"}));
  EXPECT_EQ(interactor->current(), nullptr);
  EXPECT_FALSE(zone.state());
  EXPECT_FALSE(Bar().state());
  // The player still stands in the zone, but without the loop flag a finished run doesn't start
  // over.
  StepSeconds(2.0);
  EXPECT_EQ(actions, 1);
}

TEST_F(Zones, WalkingOffReleasesTheZoneAtOnceAndNothingFires) {
  Interactive& zone = MakeZone("Zone", {0, 0, 1});
  int actions = 0;
  zone.action.Subscribe([&] { ++actions; });
  StandIn(zone);
  StepSeconds(0.5);
  ASSERT_TRUE(zone.state());
  // The stick is held until the player's move flag is set, so the checks below see the very frame
  // on which walking begins.
  Stick({1, 0});
  while (!player->move) engine.Step();
  EXPECT_FALSE(zone.state());
  EXPECT_FALSE(Bar().state());
  EXPECT_EQ(interactor->current(), nullptr);
  // With the 0.5 s before, this passes the 1 s duration, so a run that had merely been hidden
  // would have fired by now.
  StepSeconds(1.5);
  EXPECT_EQ(actions, 0);
}

TEST_F(Zones, StoppingInTwoZonesTakesTheOneEnteredLast) {
  Interactive& first = MakeZone("First", {0, 0, 1.5f}, {2, 1, 2});
  Interactive& second = MakeZone("Second", {0, 0, 2.5f}, {2, 1, 2});
  engine.Step();
  // The zones overlap along the path. The player enters First and then Second, and stops while
  // inside both.
  Walk({0, 1}, 0.75);
  Stop();
  ASSERT_EQ(interactor->interactives.size(), 2u);
  engine.Step();
  EXPECT_EQ(interactor->current(), &second);
  EXPECT_FALSE(first.state());
}

TEST_F(Zones, ATrashZoneStartsOnlyWithSomethingToThrowAndLoopsUntilTheHandsAreEmpty) {
  Interactive& zone = MakeZone("Trash Zone", {0, 0, 1});
  Trash& bin = zone.gameObject().AddComponent<Trash>();
  zone.trash = Handle<Trash>(bin);
  zone.loop = true;
  zone.duration = 0.5f;
  StandIn(zone);
  engine.Step();
  // Being the current zone and running are separate states: a refused zone is still held by the
  // interactor, but its state stays false and no bar shows.
  EXPECT_EQ(interactor->current(), &zone) << "taken, but idle";
  EXPECT_FALSE(zone.state());
  EXPECT_FALSE(Bar().state());

  for (const ProductObject* kind : {&salmon, &tuna, &salmon}) carrier->Add(kind);
  StandIn(zone);
  engine.Step();
  EXPECT_TRUE(zone.state());
  StepSeconds(0.52);
  // The newest is a salmon; the earliest salmon leaves the list.
  EXPECT_EQ(carrier->productList, (List{&tuna, &salmon}));
  // Two more runs of 0.5 s end at 1.0 s and 1.5 s. By 1.52 s the three products are gone, one for
  // each firing.
  StepSeconds(1.0);
  EXPECT_TRUE(carrier->IsEmpty());
  EXPECT_EQ(fired.size(), 3u);
  EXPECT_FALSE(zone.state()) << "nothing left: the restart is refused";
  StepSeconds(1.0);
  EXPECT_EQ(fired.size(), 3u);
}

TEST_F(Zones, ADiveZoneNeedsEmptyHandsAndStoresTheDiveRecord) {
  Interactive& zone = MakeZone("Dive Zone", {2, 0, 4});
  zone.transform().setEulerAngles({0, 90, 0});
  zone.eventTag = "dive";
  // The water point is an offset in the zone's own axes: 1 to the right, 0.5 up and 3 forward. It
  // becomes a world position only when the zone fires.
  zone.returnStruct = ReturnStruct({1, 0.5f, 3}, {});
  zone.duration = 0.5f;
  carrier->Add(&salmon);
  StandIn(zone);
  StepSeconds(1.0);
  EXPECT_FALSE(zone.state());
  EXPECT_TRUE(fired.empty());

  // Takes away the one product held, which removes the reason for the refusal.
  carrier->Get(true, nullptr);
  StandIn(zone);
  StepSeconds(0.6);
  EXPECT_EQ(fired, (std::vector<std::string>{"Dive Zone"}));
  // Water point: along the zone's right (−z here), up and forward (+x) axes from the zone.
  const ReturnStruct record = instance->returnStruct;
  // With a heading of 90 degrees, right is -z and forward is +x, so the offset from (2, 0, 4) ends
  // at (5, 0.5, 3).
  EXPECT_NEAR(glm::distance(record.water(), glm::vec3(2 + 3, 0.5f, 4 - 1)), 0.0f, 1e-4f);
  EXPECT_EQ(record.land(), glm::vec3(2, 0, 4));
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// A full hold has no room for a catch: a dive would never end. The zone refuses it as it refuses
// full hands, and says so over the player's head while the player stands there; with room again
// it dives.
TEST_F(Zones, ADiveZoneRefusesAFullHoldAndSaysSoUntilThePlayerWalksOff) {
  Interactive& zone = MakeZone("Dive Zone", {2, 0, 4});
  zone.eventTag = "dive";
  zone.duration = 0.5f;
  // Exactly full and above capacity must both be refused. The hold isn't emptied between rounds,
  // so the second adds just two fish.
  for (const std::size_t fish : {10u, 12u}) {  // the hold's capacity is 10
    SCOPED_TRACE(fish);
    while (HoldCount() < fish) instance->Add(salmonFish);
    StandIn(zone);
    engine.Step();
    // The notice depends on the zone staying current: the refusal is kept on the zone, and the
    // message stays until the player leaves it.
    EXPECT_EQ(interactor->current(), &zone) << "taken, but idle";
    EXPECT_FALSE(zone.state());
    EXPECT_FALSE(Bar().state());
    EXPECT_EQ(zone.refusal(), "Hold full");
    ASSERT_TRUE(Notice().IsShown());
    EXPECT_EQ(Notice().label->text, "Hold full");
    StepSeconds(1.0);
    EXPECT_TRUE(fired.empty());
    EXPECT_TRUE(Notice().IsShown()) << "as long as the player stands there";
    // Over the player's head, where the bar would be.
    const glm::vec3 head = Camera::Main(engine)->WorldToScreenPoint(
        Position() + glm::vec3(0, 2.5f, 0), engine.input().screenSize());
    EXPECT_NEAR(Notice().transform().position().x, head.x, 1e-3f);
    EXPECT_NEAR(Notice().transform().position().y, head.y, 1e-3f);
    Stick({1, 0});
    while (!player->move) engine.Step();
    EXPECT_FALSE(Notice().IsShown()) << "walking off puts it away";
    // The alpha is read on the same frame as the flag, so the notice has to vanish at once and not
    // fade out.
    EXPECT_EQ(Notice().group->alpha(), 0.0f);
    Stop();
  }
  while (HoldCount() > 9) instance->GetFish(true, nullptr);
  // Nine fish out of ten leave one free place, which is enough for the zone to start.
  StandIn(zone);
  engine.Step();
  EXPECT_TRUE(zone.state());
  EXPECT_FALSE(Notice().IsShown());
  StepSeconds(0.6);
  EXPECT_EQ(fired, (std::vector<std::string>{"Dive Zone"}));
}

// The refusals the game has always made without a word stay silent.
TEST_F(Zones, OtherRefusalsSayNothing) {
  Interactive& trash = MakeZone("Trash Zone", {6, 0, 6});
  trash.trash = Handle<Trash>(trash.gameObject().AddComponent<Trash>());
  StandIn(trash);  // empty hands: nothing to throw
  // The zone has a refusal to make but no text for it, and an empty text must not bring up an
  // empty notice.
  engine.Step();
  EXPECT_FALSE(trash.state());
  EXPECT_EQ(trash.refusal(), "");
  EXPECT_FALSE(Notice().IsShown());
}

// A player who walks onto the dive with a tray in hand is told why nothing happens; the hands
// come before the hold, since emptying them is what the player can do about it at once.
TEST_F(Zones, ADiveZoneRefusesFullHandsAndSaysHandsFull) {
  Interactive& dive = MakeZone("Dive Zone", {-6, 0, 6});
  dive.eventTag = "dive";
  // With no fish only the hands stand in the way. With 10 both refusals apply, and this round
  // shows which one is named.
  for (const std::size_t fish : {0u, 10u}) {  // the hold's capacity is 10
    SCOPED_TRACE(fish);
    while (HoldCount() < fish) instance->Add(salmonFish);
    carrier->Add(&salmon);
    StandIn(dive);
    engine.Step();
    EXPECT_FALSE(dive.state());
    EXPECT_EQ(dive.refusal(), "Hands full");
    ASSERT_TRUE(Notice().IsShown());
    EXPECT_EQ(Notice().label->text, "Hands full");
    // Empties the hands again, so each round starts with a single product and only the hold
    // differs.
    carrier->Get(true, nullptr);
    Stick({1, 0});
    while (!player->move) engine.Step();
    EXPECT_FALSE(Notice().IsShown());
    Stop();
  }
}

TEST_F(Zones, ATagThatDiffersOnlyInCaseStartsWithFullHandsAndStillDives) {
  Interactive& zone = MakeZone("Dive Zone", {0, 0, 1});
  // The check for empty hands matches the tag in its exact spelling, while the firing accepts
  // either case. The salmon in hand therefore doesn't stop this zone, and the dive record is still
  // stored.
  zone.eventTag = "Dive";
  zone.returnStruct = ReturnStruct({0, 0, 1}, {});
  carrier->Add(&salmon);
  StandIn(zone);
  StepSeconds(1.1);
  EXPECT_EQ(fired.size(), 1u);
  EXPECT_EQ(instance->returnStruct.land(), glm::vec3(0, 0, 1));
  // An unrecognised tag would have been logged as an error, so silence confirms that the tag was
  // understood.
  EXPECT_TRUE(errors.empty());
}

TEST_F(Zones, AFiringZoneReportsItsTutorialStep) {
  Interactive& zone = MakeZone("Order Zone", {0, 0, 1});
  // The tutorial reads its steps as it wakes: set them up while its object is still inactive.
  GameObject& object = engine.CreateObject("Tutorial");
  // Adding the component to an active object would let it wake before its steps are set below.
  object.SetActive(false);
  TutorialManager& tutorial = object.AddComponent<TutorialManager>();
  tutorial.contentOrder = {{Handle<GameObject>(zone.gameObject())}};
  object.SetActive(true);
  StepSeconds(0.6);  // the first step shows 0.5 s in, with a step trigger on its target
  ASSERT_EQ(tutorial.step, 0);
  // The trigger has to be there before the firing; otherwise its absence at the end would prove
  // nothing.
  ASSERT_NE(zone.gameObject().GetComponent<TutorialTrigger>(), nullptr);
  StandIn(zone);
  StepSeconds(1.1);
  EXPECT_EQ(fired, (std::vector<std::string>{"Order Zone"}));
  EXPECT_EQ(zone.gameObject().GetComponent<TutorialTrigger>(), nullptr)
      << "the step's trigger reported and went";
}

TEST_F(Zones, AnUnknownTagIsLoggedAndTheZoneStillLetsGo) {
  Interactive& zone = MakeZone("Song Zone", {0, 0, 1});
  zone.eventTag = "sing";
  StandIn(zone);
  // The duration is 1 s, so the zone has fired by now; the tag is looked up at that point and
  // doesn't prevent the start.
  StepSeconds(1.1);
  EXPECT_EQ(errors, (std::vector<std::string>{"Unknown event tag \"sing\""}));
  EXPECT_EQ(interactor->current(), nullptr);
  // The record still holds its initial zeros, so no dive was prepared.
  EXPECT_EQ(instance->returnStruct.land(), glm::vec3(0.0f));
}

TEST_F(Zones, AZoneWithoutABarRunsAndFiresUnseen) {
  Interactive& zone = MakeZone("Quiet Zone", {0, 0, 1});
  zone.bar = false;
  StandIn(zone);
  engine.Step();
  EXPECT_TRUE(zone.state());
  EXPECT_FALSE(Bar().state());
  // The bar is display only: the run keeps its own time and ends after the same 1 s.
  StepSeconds(1.05);
  EXPECT_EQ(fired.size(), 1u);
}

TEST_F(Zones, AStackZoneStartsOnlyWithItsKindAndRoomAndPutsOneProductPerRun) {
  Stack& counter = MakeStack("Counter", {8, 0, 8});
  counter.type = &salmonRoll;
  counter.interactive = true;
  // The limit is below the three rolls added later, so the run of loops ends on a full stack and
  // not on empty hands.
  counter.limit = 2;
  Interactive& zone = MakeZone("Counter Zone", {0, 0, 1});
  zone.stack = Handle<Stack>(counter);
  zone.loop = true;
  carrier->Add(&salmon);
  StandIn(zone);
  engine.Step();
  EXPECT_FALSE(zone.state()) << "nothing of the stack's kind";

  for (int i = 0; i < 3; ++i) carrier->Add(&salmonRoll);
  StandIn(zone);
  engine.Step();
  EXPECT_TRUE(zone.state());
  // Runs of 1 s end at 1 s and 2 s, each moving one roll. The third roll stays in hand beside the
  // salmon, which is never taken because its kind differs.
  StepSeconds(2.1);
  EXPECT_EQ(counter.count(), 2);
  EXPECT_EQ(carrier->productList, (List{&salmon, &salmonRoll}));
  EXPECT_FALSE(zone.state()) << "the stack is full";
}

TEST_F(Zones, ABackpackStackZoneAsksTheHold) {
  Stack& drop = MakeStack("Drop", {8, 0, 8});
  drop.type = &salmon;
  // With this flag the stack draws on the fish hold and not on the hands, so the tests below fill
  // the hold and leave the carrier empty.
  drop.backpack = true;
  Interactive& zone = MakeZone("Drop Zone", {0, 0, 1});
  zone.stack = Handle<Stack>(drop);
  instance->Add(tunaFish);
  StandIn(zone);
  engine.Step();
  EXPECT_FALSE(zone.state());
  instance->Add(salmonFish);
  StandIn(zone);
  StepSeconds(1.05);
  // The hold's fish arrives on the stack as the matching product, and the tuna, which came first,
  // is passed over.
  EXPECT_EQ(drop.productList(), (List{&salmon}));
  EXPECT_EQ(instance->FishList(), (std::vector<const FishObject*>{&tunaFish}));
}

TEST_F(Zones, TheMarkingPulsesWhileTheZoneIsIdle) {
  // The zone lies away from the player, so nothing takes it and the pulse keeps running.
  Interactive& zone = MakeZone("Zone", {6, 0, 6});
  zone.radius = 0.4f;
  zone.speed = 2.0f;
  StepFrames(5);
  const float t = static_cast<float>(engine.clock().time());
  // The scale swings by the radius around 1 minus half the radius: with 0.4 that is from 0.4 to
  // 1.2. The phase comes from the clock, so the time is read after the last step.
  const float expected = 1.0f + 0.4f * std::sin(t * 2.0f) - 0.2f;
  EXPECT_NEAR(zone.pivot->transform().localScale().x, expected, 1e-5f);
}

class ZonesAtTheStart : public testing::StationScene {};

TEST_F(ZonesAtTheStart, AZoneThePlayerStandsInWhenTheSceneStartsCountsOnlyOnceEnteredAgain) {
  GameObject& object = engine.CreateObject("Zone");
  // The box is centred over the object's origin and exists before the first step, so the player's
  // overlap with it is there from the start.
  object.AddComponent<TriggerVolume>(TriggerVolume::Box{{0, 0.5f, 0}, {2, 1, 2}});
  Interactive& zone = object.AddComponent<Interactive>();
  engine.Step();
  EXPECT_TRUE(interactor->interactives.empty());
  // Walks out of the box and back for equal times. Only crossing its edge inward counts as
  // entering, which the first step did not provide.
  Stick({0, 1});
  StepSeconds(1.5);
  Stick({0, -1});
  StepSeconds(1.5);
  Stick({0, 0});
  StepSeconds(0.5);
  ASSERT_EQ(interactor->interactives.size(), 1u);
  EXPECT_TRUE(interactor->interactives[0].Is(&zone));
}

}  // namespace
}  // namespace sushi
