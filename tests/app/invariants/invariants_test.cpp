// Each invariant broken on purpose by a few made-up frames, and kept by the same frames told
// right: the checker names the frame, the invariant and the values.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/invariants/game_tally.h"
#include "app/invariants/invariant_checker.h"

namespace sushi::testing {
namespace {

// A land frame: a balance of 100, bundles of 5.
GameTally LandFrame(long long frame) {
  GameTally tally;
  tally.frame = frame;
  tally.time = static_cast<double>(frame) / 60.0;
  tally.scene = "Game";
  tally.hasBalance = true;
  tally.balance = 100;
  tally.stackCash = 5;
  tally.cards["speed"] = {0, 40};
  return tally;
}

struct InvariantCase {
  const char* name;
  // Changes the second frame (and the frames after it) of a run of frames that holds.
  std::function<void(GameTally& second)> change;
  // What the break says; empty: the invariants hold.
  std::string broken;
};

// Runs a land frame, then the changed frame, through every invariant.
std::string RunFrames(const InvariantCase& each) {
  InvariantChecker checker;
  GameTally first = LandFrame(10);
  first.hold = 3;
  first.onStacks = 2;
  first.pileBundles = 4;
  first.progress = {{"purchase7", 1}, {"speed_level", 2}};
  first.goalsStored = {0, 1};
  EXPECT_TRUE(checker.Check(first)) << checker.message();
  GameTally second = first;
  second.frame = 11;
  second.time = 11.0 / 60.0;
  second.goalsStored = first.goalsStored;
  each.change(second);
  checker.Check(second);
  return checker.message();
}

class InvariantBreaks : public ::testing::TestWithParam<InvariantCase> {};

TEST_P(InvariantBreaks, NamesTheFrameTheInvariantAndTheValues) {
  const InvariantCase& each = GetParam();
  const std::string message = RunFrames(each);
  if (each.broken.empty()) {
    EXPECT_EQ(message, "");
  } else {
    EXPECT_THAT(message, ::testing::StartsWith("frame 11 (0.18 s): the "));
    EXPECT_THAT(message, ::testing::HasSubstr(each.broken));
  }
}

const InvariantCase kInvariantCases[] = {
    InvariantCase{"Unchanged", [](GameTally&) {}, ""},
    InvariantCase{"BalanceAboveTheTop", [](GameTally& t) { t.balance = 100000; },
                  "balance invariant broke: the balance is 100000, outside 0..99999"},
    InvariantCase{"BalanceBelowZero", [](GameTally& t) { t.balance = -1; },
                  "balance invariant broke: the balance is -1, outside 0..99999"},
    InvariantCase{"BalanceRisesWithoutAPickup", [](GameTally& t) { t.balance = 150; },
                  "balance invariant broke: the balance went from 100 to 150 with 0 paid "
                  "into fields and 0 for cards, so 50 landed from pickups, but 0 was picked "
                  "up and at most 0 is in the air"},
    InvariantCase{"BalanceFallsWithoutAPayment", [](GameTally& t) { t.balance = 90; },
                  "so -10 landed from pickups"},
    InvariantCase{"PickedUpCashLandsOnTheBalance",
                  [](GameTally& t) {
                    t.pickups = 2;
                    t.pileBundles = 2;
                    t.balance = 110;
                  },
                  ""},
    InvariantCase{"PickedUpCashStillInTheAir",
                  [](GameTally& t) {
                    t.pickups = 2;
                    t.pileBundles = 2;
                    t.notesInFlight = 2;
                  },
                  ""},
    InvariantCase{"AFieldAndACardAreWhatTheBalancePaid",
                  [](GameTally& t) {
                    t.fieldsPaid = 30;
                    t.cards["speed"] = {1, 80};
                    t.balance = 30;
                  },
                  ""},
    InvariantCase{"AFishVanishes", [](GameTally& t) { t.hold = 2; },
                  "fish invariant broke: 4 fish and products (2 in the hold, 2 on stacks, 0 "
                  "carried, 0 flying from tables, 0 before customers) where catches and "
                  "meals eaten leave 5"},
    InvariantCase{"AProductAppears", [](GameTally& t) { t.carried = 1; },
                  "fish invariant broke: 6 fish and products"},
    InvariantCase{"ACatchAndAMealEaten",
                  [](GameTally& t) {
                    t.caught = 1;
                    t.hold = 4;
                    t.onStacks = 1;
                    t.served = 1;
                    t.paid = 1;
                    t.paidBundles = 3;
                    t.pileBundles = 7;
                  },
                  ""},
    InvariantCase{"AMealBeforeACustomer",
                  [](GameTally& t) {
                    t.onStacks = 1;
                    t.served = 1;
                  },
                  ""},
    InvariantCase{"BundlesAppearOnAPile", [](GameTally& t) { t.pileBundles = 7; },
                  "money invariant broke: 7 bundles lie on the piles or fly to them where "
                  "customers' payments and pickups leave 4"},
    InvariantCase{"APurchaseGoesBack", [](GameTally& t) { t.progress["purchase7"] = 0; },
                  "progress invariant broke: \"purchase7\" went back from 1 to 0"},
    InvariantCase{"ACardLevelGoesBack", [](GameTally& t) { t.progress["speed_level"] = 1; },
                  "progress invariant broke: \"speed_level\" went back from 2 to 1"},
    InvariantCase{"AStepWithAStoredGoalIsShown", [](GameTally& t) { t.stepsShown = {1}; },
                  "tutorial invariant broke: step 1 was shown though its goal is stored"},
    InvariantCase{"TheNextStepIsShown", [](GameTally& t) { t.stepsShown = {2}; }, ""}};

std::string InvariantCaseName(const ::testing::TestParamInfo<InvariantCase>& param) {
  return param.param.name;
}

INSTANTIATE_TEST_SUITE_P(Frames, InvariantBreaks, ::testing::ValuesIn(kInvariantCases),
                         InvariantCaseName);

// At the top of the balance landing cash is cut off: less lands than was picked up, and the
// count starts again from there, so a later unexplained rise still breaks.
TEST(BalanceInvariant, CashCutOffAtTheTopIsNoBreak) {
  InvariantChecker checker;
  GameTally tally = LandFrame(1);
  tally.balance = 99990;
  tally.pileBundles = 4;
  ASSERT_TRUE(checker.Check(tally)) << checker.message();
  tally.frame = 2;
  tally.pickups = 4;  // $20 picked up, $9 of it lands
  tally.pileBundles = 0;
  tally.balance = 99999;
  EXPECT_TRUE(checker.Check(tally)) << checker.message();
  tally.frame = 3;
  tally.pickups = 0;
  tally.balance = 99990;
  tally.fieldsPaid = 9;
  EXPECT_TRUE(checker.Check(tally)) << checker.message();
  tally.frame = 4;
  tally.balance = 99995;
  EXPECT_FALSE(checker.Check(tally));
  EXPECT_THAT(checker.message(), ::testing::HasSubstr("the balance went from 99990 to 99995"));
}

// Objects: once the level is complete, the pools warm for a while; past that, a few objects
// more than the scene ever had are chance, more are a break, and the checker stops at the first.
TEST(ObjectCountInvariant, BreaksWhenAWarmCompleteSceneGrows) {
  InvariantChecker checker;
  GameTally tally = LandFrame(0);
  tally.complete = true;
  long long frame = 0;
  const auto step = [&](std::size_t objects, double seconds) {
    tally.frame = ++frame;
    tally.time += seconds;
    tally.objects = objects;
    return checker.Check(tally);
  };
  // Growing while warm is allowed: new customers and notes fill the pools.
  EXPECT_TRUE(step(100, 1.0));
  EXPECT_TRUE(step(120, 1000.0));
  EXPECT_TRUE(step(110, 1000.0));
  // Warm: up to the most and the spare is fine, one past it is not.
  EXPECT_TRUE(step(132, 1.0));
  EXPECT_FALSE(step(133, 1.0));
  EXPECT_EQ(checker.message(),
            "frame 5 (2003.00 s): the objects invariant broke: 133 objects in the Game scene, more "
            "than the 120 it had once warm and 12 to spare");
  EXPECT_FALSE(step(100, 1.0));
  EXPECT_THAT(checker.message(), ::testing::StartsWith("frame 5 "));
}

// Under water there is no balance and no land stack: the fish count waits for the land, where
// the catches of the dive are in the hold.
TEST(FishInvariant, CountsTheCatchesOfADiveOnTheReturn) {
  InvariantChecker checker;
  GameTally land = LandFrame(1);
  land.hold = 1;
  land.onStacks = 2;
  ASSERT_TRUE(checker.Check(land)) << checker.message();
  GameTally water;
  water.frame = 2;
  water.scene = "Water";
  water.activation = 1;
  water.hold = 2;
  water.caught = 1;
  ASSERT_TRUE(checker.Check(water)) << checker.message();
  GameTally back = LandFrame(3);
  back.activation = 2;
  back.hold = 2;
  back.onStacks = 2;
  EXPECT_TRUE(checker.Check(back)) << checker.message();
  back.frame = 4;
  back.onStacks = 1;
  EXPECT_FALSE(checker.Check(back));
  EXPECT_THAT(checker.message(), ::testing::HasSubstr("the fish invariant broke: 3 fish"));
}

}  // namespace
}  // namespace sushi::testing
