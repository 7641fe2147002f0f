/*
 * Checks when the player docks at product stacks while walking into, stopping in and leaving their
 * trigger volumes. The tests place stacks, drive the stick and step the engine, then compare the
 * put side's list of stacks in reach, its current stack and the stack's own state. Products
 * reaching the carrier show that docking took effect.
 */
#include "interaction/put.h"

#include <gtest/gtest.h>

#include "interaction/walking_scene.h"

namespace sushi {
namespace {

// The base fixture has already stepped past the start grace, so stacks made in these tests react
// to the first entry.
class Docking : public testing::WalkingScene {
 protected:
  // A take-mode stack across the player's way forward, full of rolls.
  Stack& Shelf(const std::string& name, glm::vec3 at, glm::vec3 size = {3, 1, 1}) {
    Stack& shelf = MakeStack(name, at);
    shelf.gameObject().GetComponent<TriggerVolume>()->setSize(size);
    shelf.take = true;
    shelf.limit = 20;
    for (int i = 0; i < 20; ++i) shelf.Add(&salmonRoll, false);
    return shelf;
  }
};

TEST_F(Docking, WalkingThroughAStacksVolumeDocksItUntilThePlayerLeavesIt) {
  Stack& shelf = Shelf("Shelf", {0, 0, 2}, {3, 1, 1.5f});
  player->capacity = 20;
  engine.Step();
  Stick({0, 1});
  int docked = 0;
  int inReachAndWalking = 0;
  for (int i = 0; i < 120; ++i) {
    engine.Step();
    if (put->current() == &shelf) {
      ++docked;
      // The stick is held throughout, so these frames show docking without a stop.
      if (player->move) ++inReachAndWalking;
    }
  }
  EXPECT_GT(inReachAndWalking, 10) << "docked on entry, while walking";
  EXPECT_GT(carrier->count(), 0) << "and products came";
  EXPECT_EQ(put->current(), nullptr) << "left behind";
  EXPECT_FALSE(shelf.state());
  EXPECT_TRUE(put->stacks.empty());
}

TEST_F(Docking, WalkingUndocksAndStoppingDocksAgain) {
  Stack& shelf = Shelf("Shelf", {0, 0, 1}, {3, 1, 3});
  engine.Step();
  Walk({0, 1}, 0.1);
  Stop();
  ASSERT_EQ(put->current(), &shelf);
  StepSeconds(0.5);
  const int carried = carrier->count();
  EXPECT_GT(carried, 0);
  // Stepping only until the move flag rises lets the checks see the first walking frame, with the
  // shelf still current.
  Stick({1, 0});
  while (!player->move) engine.Step();
  EXPECT_FALSE(shelf.state()) << "undocked at once";
  EXPECT_EQ(put->current(), &shelf) << "current stays";
  Stop();
  EXPECT_TRUE(shelf.state());
  EXPECT_EQ(shelf.carrier(), carrier);
}

TEST_F(Docking, StoppingByTwoStacksDocksTheOneEnteredLast) {
  Stack& near = Shelf("Near", {0, 0, 1}, {3, 1, 2});
  // Centres one apart with depth 2 make the volumes overlap, so the player can stand in both,
  // having entered Near first.
  Stack& far = Shelf("Far", {0, 0, 2}, {3, 1, 2});
  engine.Step();
  Walk({0, 1}, 0.8);
  ASSERT_EQ(put->stacks.size(), 2u);
  EXPECT_TRUE(put->stacks[0].Is(&near));
  Stop();
  EXPECT_EQ(put->current(), &far);
  EXPECT_TRUE(far.state());
  EXPECT_FALSE(near.state());
}

TEST_F(Docking, AStackWithTwoCollidersIsListedOnceAndLeftThroughEither) {
  Stack& shelf = Shelf("Shelf", {0, 0, 1}, {3, 1, 1});
  // The box is local to the shelf at z 1, so its centre lies at z 2.
  shelf.gameObject().AddComponent<TriggerVolume>(TriggerVolume::Box{{0, 0.5f, 1}, {3, 1, 1}});
  engine.Step();
  Walk({0, 1}, 0.5);
  EXPECT_EQ(put->stacks.size(), 1u);
  Walk({0, 1}, 1.5);
  EXPECT_TRUE(put->stacks.empty());
  EXPECT_EQ(put->current(), nullptr);
}

// Built on the plain station scene, which skips the walking fixture's 0.2 seconds, so the stack
// appears during the start grace.
class DockingAtTheStart : public testing::StationScene {};

TEST_F(DockingAtTheStart, AStackThePlayerStandsByWhenTheSceneStartsIsIgnoredUntilEnteredAgain) {
  Stack& shelf = MakeStack("Shelf", {0, 0, 0});
  shelf.take = true;
  shelf.Add(&salmonRoll, false);
  StepSeconds(0.5);
  EXPECT_TRUE(put->stacks.empty());
  EXPECT_TRUE(carrier->IsEmpty());
  // One second out and one back gives the volume a fresh entry.
  Stick({0, 1});
  StepSeconds(1.0);
  Stick({0, -1});
  StepSeconds(1.0);
  Stick({0, 0});
  StepSeconds(0.5);
  EXPECT_EQ(put->current(), &shelf);
  EXPECT_EQ(carrier->count(), 1);
}

}  // namespace
}  // namespace sushi
