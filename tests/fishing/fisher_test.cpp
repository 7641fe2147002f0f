#include "fishing/fisher.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "fishing/water_scene.h"

namespace sushi {
namespace {

using testing::WaterScene;

class FisherTest : public WaterScene {
 protected:
  explicit FisherTest(int tentacleCount = 1) : WaterScene(tentacleCount) { BuildField(); }
};

class ThreeTentacles : public FisherTest {
 protected:
  ThreeTentacles() : FisherTest(3) {}
};

TEST_F(FisherTest, CreatesTheTentaclesOfTheDiveLevelOnThePlayerInvisibleUntilTheFirstCatch) {
  // The dive level indexes this table, so level 2 gives 4 tentacles. Both values are set before
  // the first step, which creates them.
  fisher->tentaclesNumber = {1, 2, 4, 6};
  instance->_catcher.upgrades.diveLevel = 2;
  engine.Step();
  ASSERT_EQ(fisher->tentacles.size(), 4u);
  for (const Handle<Tentacle>& arm : fisher->tentacles) {
    EXPECT_TRUE(arm->transform().IsChildOf(player->transform()));
    EXPECT_TRUE(arm->fisher.Is(fisher));
    EXPECT_EQ(arm->director->transform().localScale(), glm::vec3(0.0f));
  }
}

// The times in the comments count from the scene's start; the catch itself takes 0.8 s, from the
// send at 1 s to the delivery at 1.8 s.
TEST_F(FisherTest, OneCatchReachesGrabsFliesUpAndDeliversAtPointEightSeconds) {
  Fish& fish = PutFish({2, 0, 0}, salmon);
  engine.Step();  // 0 s: the cooldown has not passed since the scene began
  Tentacle& arm = TentacleAt(0);
  EXPECT_EQ(arm.current(), nullptr);

  StepSeconds(1.0);  // 1 s: the cycle sends the tentacle
  EXPECT_EQ(arm.current(), &fish);
  EXPECT_FALSE(fish.enabled());
  // The fish leaves the list when the tentacle is sent, not when it is grabbed, so a later cycle
  // cannot choose it again.
  EXPECT_TRUE(fisher->fishInScene.empty());
  EXPECT_EQ(arm.director->transform().localScale(), glm::vec3(1.0f));
  // The fish lies along +x from the player, so the arm's up axis must turn to +x.
  const glm::vec3 up = arm.director->transform().up();
  EXPECT_NEAR(up.x, 1.0f, 1e-4f) << "the arm points from the player at the fish";

  StepSeconds(0.2);  // 1.2 s: stretched out, the tip in the air on its way
  EXPECT_NEAR(arm.scaler->transform().localScale().x, 1.0f, 1e-5f);
  EXPECT_GT(arm.tip->transform().position().y, 0.5f);
  StepSeconds(0.3);  // 1.5 s: grabbed; a replacement swims in
  EXPECT_TRUE(fish.transform().IsChildOf(arm.point->transform()));
  EXPECT_EQ(fisher->fishInScene.size(), 1u);
  EXPECT_EQ(HoldCount(), 0u) << "the hold changes only when the fish arrives";
  StepSeconds(0.25);  // 1.75 s
  EXPECT_NE(arm.current(), nullptr);
  EXPECT_EQ(HoldCount(), 0u);
  StepSeconds(0.05);  // 1.8 s: delivered, idle, the player bounces
  EXPECT_EQ(arm.current(), nullptr);
  ASSERT_EQ(HoldCount(), 1u);
  EXPECT_EQ(instance->FishList()[0], &salmonKind);
  // The delivery only starts the bounce; the pivot's scale differs from one a frame later.
  engine.Step();
  EXPECT_NE(player->pivot->transform().localScale(), glm::vec3(1.0f));
  StepSeconds(0.25);  // 2.07 s: body drawn in, fish shrunk away but kept
  EXPECT_EQ(arm.scaler->transform().localScale(), glm::vec3(0.0f));
  EXPECT_EQ(fish.transform().localScale(), glm::vec3(0.0f));
  EXPECT_FALSE(fish.gameObject().IsDestroyQueued());
}

struct ReachCase {
  const char* name;
  float reach;
  float fishAt;
  bool caught;
};

// The reach is inclusive, so 3.0 is caught and 3.01 is not, while the search has its own limit
// that excludes 99 even with a reach of 200.
TEST_F(FisherTest, CatchesWithinReachIncludingItsEdgeButNeverAtNinetyNine) {
  const ReachCase cases[] = {
      {"exactly at reach", 3.0f, 3.0f, true},
      {"just beyond reach", 3.0f, 3.01f, false},
      {"far but within a long reach", 200.0f, 98.5f, true},
      {"at 99, whatever the reach", 200.0f, 99.0f, false},
  };
  engine.Step();
  for (const ReachCase& c : cases) {
    fisher->distance = c.reach;
    Fish& fish = PutFish({0, 0, c.fishAt}, salmon);
    // Restarting the cooldown here puts the cycle one second into every case; the extra 0.05 s
    // covers frame rounding, and the catch is still in flight when it is checked.
    fisher->cooldownAnchor = engine.clock().sceneTime();
    StepSeconds(1.05);
    EXPECT_EQ(TentacleAt(0).current() == &fish, c.caught) << c.name;
    StepSeconds(1.0);  // any catch is home
    // Missed fish and replacements would otherwise be candidates in the next case.
    fisher->fishInScene.clear();
  }
}

// The first two fish are both 2 away and the third is 2.5, so a later fish must be strictly nearer
// to displace an earlier one.
TEST_F(FisherTest, OfTwoFishAtTheSameDistanceTheEarlierSpawnedIsCaught) {
  Fish& first = PutFish({0, 0, 2}, tuna);
  PutFish({2, 0, 0}, salmon);
  PutFish({0, 0, -2.5f}, salmon);
  engine.Step();
  StepSeconds(1.0);
  EXPECT_EQ(TentacleAt(0).current(), &first);
}

// The empty cycle at 1 s restarts the cooldown, so a fish that comes near at 1.5 s waits until 2
// s.
TEST_F(FisherTest, ACycleWithNothingInReachStillWaitsAWholeCooldown) {
  Fish& fish = PutFish({0, 0, 10}, salmon);
  engine.Step();
  StepSeconds(1.0);  // 1 s: a cycle, nothing caught
  EXPECT_EQ(TentacleAt(0).current(), nullptr);
  StepSeconds(0.5);  // 1.5 s: the fish comes near
  fish.transform().setPosition({0, 0, 1});
  StepSeconds(0.49);
  EXPECT_EQ(TentacleAt(0).current(), nullptr);
  StepSeconds(0.05);  // 2 s: the next cycle (within a frame)
  EXPECT_EQ(TentacleAt(0).current(), &fish);
}

TEST_F(ThreeTentacles, ACycleCatchesOneFishWhateverTheTentacles) {
  PutFish({1, 0, 0}, salmon);
  PutFish({0, 0, 1}, salmon);
  PutFish({-1, 0, 0}, salmon);
  engine.Step();
  StepSeconds(1.0);
  int busy = 0;
  for (const Handle<Tentacle>& arm : fisher->tentacles) busy += arm->current() != nullptr ? 1 : 0;
  EXPECT_EQ(busy, 1);
}

// The room check counts fish in the hold but not those in flight, which is how 4 fish plus two
// arrivals end as 6 of 5. The first arrival, at about 1.1 s, fills the hold and ends control, so
// no later cycle sends another tentacle.
TEST_F(ThreeTentacles, AShortCooldownKeepsSeveralTentaclesBusyButOnlyTheFirstTakesTheLastPlace) {
  fisher->cooldown = 0.3f;
  for (int i = 0; i < 3; ++i) instance->Add(salmonKind);  // 3 of 5
  PutFish({1, 0, 0}, salmon);
  PutFish({0, 0, 1}, salmon);
  PutFish({-1, 0, 0}, salmon);
  engine.Step();
  StepSeconds(0.4);  // a cycle at 0.3 s: the first tentacle goes
  EXPECT_NE(TentacleAt(0).current(), nullptr);
  EXPECT_EQ(TentacleAt(1).current(), nullptr);
  StepSeconds(0.3);  // 0.7 s: the second goes too, 3 + 1 leaves room
  EXPECT_NE(TentacleAt(1).current(), nullptr);
  instance->Add(salmonKind);  // 4 of 5: one more fills the hold
  StepSeconds(0.3);           // 1 s: the third may not go
  EXPECT_EQ(TentacleAt(2).current(), nullptr);
  StepSeconds(0.5);  // 1.5 s: both catches have arrived; the hold ends above capacity
  EXPECT_EQ(HoldCount(), 6u);
  EXPECT_FALSE(player->control());
}

// With 4 of 5 in the hold any other tentacle would be held back, as one more fish fills it; the
// first is exempt, or the hold could never fill.
TEST_F(FisherTest, TheFirstTentacleStillTakesTheFishThatFillsTheHold) {
  for (int i = 0; i < 4; ++i) instance->Add(salmonKind);
  PutFish({1, 0, 0}, salmon);
  engine.Step();
  StepSeconds(1.0);
  EXPECT_NE(TentacleAt(0).current(), nullptr);
}

// The anchor stays at 0 while control is off, so the cooldown has long passed when control returns
// and the next frame runs a cycle.
TEST_F(FisherTest, WithoutControlNoCycleRunsAndTheFirstFrameWithControlRunsOneAtOnce) {
  Fish& fish = PutFish({1, 0, 0}, salmon);
  engine.Step();
  player->setControl(false);
  StepSeconds(2.0);
  EXPECT_EQ(TentacleAt(0).current(), nullptr);
  EXPECT_EQ(fisher->cooldownAnchor, 0.0);
  player->setControl(true);
  engine.Step();
  EXPECT_EQ(TentacleAt(0).current(), &fish);
}

TEST_F(FisherTest, AFullHoldTakesControlAtOnceAndStartsTheReturnOneSecondLater) {
  engine.Step();
  for (int i = 0; i < 4; ++i) instance->Add(salmonKind);
  EXPECT_TRUE(player->control());
  instance->Add(salmonKind);
  // No step lies between the fifth fish and this check: control goes inside the change callback,
  // while the return waits on the clock.
  EXPECT_FALSE(player->control());
  EXPECT_FALSE(player->returning);
  StepSeconds(0.98);
  EXPECT_FALSE(player->returning);
  StepSeconds(0.02);
  EXPECT_TRUE(player->returning);
  instance->Add(salmonKind);  // over capacity: heard again, ignored by the return
  StepSeconds(1.5);
  EXPECT_TRUE(player->returning);
}

// A dive may begin with the hold already full (brought back full, or filled from a scenario): no
// catch could ever change it, so the fisher looks at it once on its first frame.
struct HoldAtTheStart {
  const char* name;
  int fish;
  bool returns;
};

void PrintTo(const HoldAtTheStart& c, std::ostream* out) {
  *out << c.name;
}

class FisherStartingWith : public FisherTest,
                           public ::testing::WithParamInterface<HoldAtTheStart> {};

TEST_P(FisherStartingWith, AFullHoldTakesControlOnTheFirstFrameAndReturnsOneSecondLater) {
  // Filled on land, before the water scene's fisher hears the hold.
  fisher->setEnabled(false);
  for (int i = 0; i < GetParam().fish; ++i) instance->Add(salmonKind);  // capacity 5
  fisher->setEnabled(true);
  engine.Step();  // the first frame
  EXPECT_EQ(player->control(), !GetParam().returns);
  StepSeconds(0.98);
  EXPECT_FALSE(player->returning);
  StepSeconds(0.02);
  EXPECT_EQ(player->returning, GetParam().returns);
}

INSTANTIATE_TEST_SUITE_P(Holds, FisherStartingWith,
                         ::testing::Values(HoldAtTheStart{"OneShort", 4, false},
                                           HoldAtTheStart{"Full", 5, true},
                                           HoldAtTheStart{"AboveCapacity", 7, true}),
                         [](const ::testing::TestParamInfo<HoldAtTheStart>& param) {
                           return std::string(param.param.name);
                         });

// Five fish would fill the hold and take control if the fisher were still subscribed.
TEST_F(FisherTest, StopsHearingTheHoldWhileDisabled) {
  engine.Step();
  fisher->setEnabled(false);
  for (int i = 0; i < 5; ++i) instance->Add(salmonKind);
  EXPECT_TRUE(player->control());
}

TEST_F(FisherTest, TheTraceHearsEachGrabWithTheKind) {
  std::vector<std::string> lines;
  engine.events().SetSink(
      [&lines](std::string_view name, GameEvents::Fields fields) {
        lines.push_back(std::string(name) + " " + fields.dump());
      },
      nullptr);
  PutFish({1, 0, 0}, tuna);
  engine.Step();
  StepSeconds(1.4);  // sent at 1 s, not yet grabbed
  EXPECT_TRUE(lines.empty());
  // The grab falls between 1.4 s and 1.55 s, before the delivery at 1.8 s, so the single line must
  // come from the grab.
  StepSeconds(0.15);
  EXPECT_EQ(lines, (std::vector<std::string>{R"(catch {"kind":"Tuna"})"}));
}

}  // namespace
}  // namespace sushi
