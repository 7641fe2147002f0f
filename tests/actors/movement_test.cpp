/*
 * Drives the player with an overridden stick and checks how it walks, turns, stops and affects the
 * rest of the scene. The stick is smoothed into a vector over several frames, and walking is on
 * while that vector is longer than 0.1, so starting and stopping lag behind the stick. Changes of
 * the walking state go out as events, which the player passes on before it updates its own flag
 * and the animator's. The parameterized suites cover walking speed and animation pace on land and
 * underwater.
 */
#include "actors/movement.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "actors/player_scene.h"

namespace sushi {
namespace {

using testing::PlayerScene;

// About 0.083, so a released stick keeps 11/12 of its smoothed length each frame. Starting from 1,
// it takes 27 frames to fall below 0.1, where walking ends.
constexpr float kSmoothing = 5.0f / 60.0f;  // lerp 5 at 60 frames a second

class MovementTest : public PlayerScene {
 protected:
  MovementTest() {
    // Subscribed before the first step, so an event raised on that frame would be recorded too and
    // would break the exact lists compared below.
    movement->onMoveChange.Subscribe([this](bool value) { events.push_back(value); });
    engine.Step();
  }

  std::vector<bool> events;
};

TEST_F(MovementTest, ReleasedStickFadesOutAndStopsTheWalkOnce) {
  Stick({1, 0});
  StepSeconds(1.0);
  ASSERT_TRUE(movement->move());
  Stick({0, 0});
  int frames = 0;
  // The limit of 120 frames ends the loop even if walking never stops, and the event list checked
  // afterwards would then lack its final false.
  while (movement->move() && frames < 120) {
    const glm::vec3 before = movement->lerped;
    engine.Step();
    ++frames;
    EXPECT_NEAR(glm::length(movement->lerped), glm::length(before) * (1.0f - kSmoothing), 1e-6f);
    EXPECT_EQ(movement->move(), glm::length(movement->lerped) > 0.1f) << "frame " << frames;
  }
  EXPECT_GT(frames, 20) << "it glides to a stop";
  const glm::vec3 stopped = Position();
  StepSeconds(1.0);
  EXPECT_EQ(events, (std::vector<bool>{true, false}));
  EXPECT_EQ(Position(), stopped) << "standing still moves nothing";
}

struct SpeedCase {
  std::string name;
  glm::vec2 stick;
  bool land;
  int speedLevel;
  float speed;
};

class MovementSpeed : public PlayerScene, public ::testing::WithParamInterface<SpeedCase> {
 protected:
  // GetParam is static in GoogleTest, so it can be read here although the WithParamInterface base
  // is constructed after PlayerScene.
  MovementSpeed() : PlayerScene(GetParam().land) {}
};

TEST_P(MovementSpeed, AnyDeflectionWalksAtFullSpeed) {
  instance->_catcher.upgrades.speedLevel = GetParam().speedLevel;
  engine.Step();
  Stick(GetParam().stick);
  StepSeconds(1.5);  // the smoothed stick has caught up
  // Measuring starts only after the run-up, so the distance covered in the next second equals the
  // speed in units per second.
  const glm::vec3 from = Position();
  StepSeconds(1.0);
  EXPECT_NEAR(glm::length(Position() - from), GetParam().speed, 0.01f);
  const glm::vec3 way = glm::normalize(glm::vec3(GetParam().stick.x, 0, GetParam().stick.y));
  EXPECT_NEAR(glm::dot(glm::normalize(Position() - from), way), 1.0f, 1e-4f);
  EXPECT_NEAR(glm::dot(player->transform().forward(), way), 1.0f, 1e-3f) << "facing the walk";
}

// On land the speed is 3 whatever the upgrade level. Underwater it runs from 4 to 8 over 4 levels,
// so level 2 gives 4 + 4 * 2 / 4 = 6. A stick of 0.05 is shorter than the 0.1 walking limit, so
// that case passes only if the deflection is scaled up before it is compared.
INSTANTIATE_TEST_SUITE_P(
    Sticks, MovementSpeed,
    ::testing::Values(SpeedCase{"FullTiltOnLand", {1, 0}, true, 0, 3.0f},
                      SpeedCase{"BarelyDeflected", {0.05f, 0}, true, 0, 3.0f},
                      SpeedCase{"HalfBackward", {0, -0.5f}, true, 0, 3.0f},
                      SpeedCase{"Diagonal", {0.6f, 0.8f}, true, 0, 3.0f},
                      SpeedCase{"LandIgnoresTheSpeedUpgrade", {1, 0}, true, 4, 3.0f},
                      SpeedCase{"UnderwaterAtLevelZero", {1, 0}, false, 0, 4.0f},
                      SpeedCase{"UnderwaterHalfUpgraded", {0, 0.2f}, false, 2, 6.0f}),
    [](const ::testing::TestParamInfo<SpeedCase>& param) { return param.param.name; });

TEST_F(MovementTest, StickRightAndUpFollowTheDirectionReference) {
  direction->transform().setEulerAngles({0, 90, 0});  // its right is world -z
  Stick({1, 0});
  StepSeconds(2.0);
  // Two seconds at 3 units a second come to nearly 6 units, which leaves ample room for the slow
  // start. An x that stays at 0 shows that the whole walk was turned with the reference.
  EXPECT_LT(Position().z, -3.0f);
  EXPECT_NEAR(Position().x, 0.0f, 1e-4f);
}

TEST_F(MovementTest, WithoutControlTheHeldStickNeitherWalksNorTurns) {
  Stick({1, 0});
  StepSeconds(1.0);
  player->setControl(false);
  Stick({0, 1});
  const glm::vec3 at = Position();
  const glm::quat facing = player->transform().rotation();
  StepSeconds(1.0);
  EXPECT_EQ(events, (std::vector<bool>{true, false}));
  EXPECT_EQ(Position(), at);
  EXPECT_EQ(player->transform().rotation(), facing);
  EXPECT_FALSE(agent->enabled()) << "the player's handler switched the agent off";
  // The stick's y feeds the z of the smoothed vector. Because it keeps following without control,
  // it is already past the walking limit when control returns, and one step is enough to walk
  // again.
  EXPECT_GT(movement->lerped.z, 0.9f) << "the smoothed stick still follows the stick";

  player->setControl(true);
  engine.Step();
  EXPECT_TRUE(movement->move()) << "walks again at once";
  EXPECT_GT(Position().z, at.z);
}

TEST_F(MovementTest, ControlHintHidesOnTheFirstWalkingFrame) {
  Stick({1, 0});
  while (!movement->move()) {
    // The hint is checked before each step, so the last check here sees the frame just before
    // walking begins.
    EXPECT_EQ(hint->transform().localScale(), glm::vec3(1.0f));
    engine.Step();
  }
  EXPECT_EQ(hint->transform().localScale(), glm::vec3(0.0f));
  Stick({0, 0});
  StepSeconds(1.0);
  EXPECT_EQ(hint->transform().localScale(), glm::vec3(0.0f)) << "never shown again here";
}

TEST_F(MovementTest, WalkingIsRelayedBeforeTheAnimationFlagIsSet) {
  std::vector<std::string> seen;
  // The handler reads both flags while the event is being delivered. The old values it finds show
  // that subscribers run before the player updates its state.
  player->onMoveChange.Subscribe([&](bool value) {
    seen.push_back(std::string(value ? "walk" : "stop") +
                   (animator->GetBool("Movement") ? " flag on" : " flag off") +
                   (player->move ? " move on" : " move off"));
  });
  Stick({1, 0});
  StepFrames(10);
  EXPECT_TRUE(player->move);
  EXPECT_TRUE(animator->GetBool("Movement"));
  Stick({0, 0});
  StepSeconds(1.0);
  EXPECT_FALSE(player->move);
  EXPECT_FALSE(animator->GetBool("Movement"));
  EXPECT_EQ(seen, (std::vector<std::string>{"walk flag off move off", "stop flag on move on"}));
}

TEST_F(MovementTest, StartingToWalkCompletesThePlayersTweensAndClosesTheUpgrades) {
  hub->OpenUpgrades();
  StepSeconds(0.5);
  ASSERT_TRUE(upgrades->isInteractable);
  // The slide would take 5 s, but the first walking frame finishes it at once and puts the player
  // on (2, 0, 2). The tolerance of 0.1 allows for that frame's own walking, 3 / 60 = 0.05.
  engine.tweens().Move(player->gameObject(), {2, 0, 2}, 5.0f);  // a slide onto a zone
  engine.Step();
  Stick({1, 0});
  while (!movement->move()) engine.Step();
  EXPECT_NEAR(glm::length(Position() - glm::vec3(2, 0, 2)), 0.0f, 0.1f);
  // The panel stops taking input on the frame the walk starts, while its alpha gets half a second
  // to fade out.
  EXPECT_FALSE(upgrades->isInteractable);
  StepSeconds(0.5);
  EXPECT_EQ(upgrades->alpha(), 0.0f);
}

struct PaceCase {
  std::string name;
  int speedLevel;
  glm::vec2 stick;
  float playback;
};

class UnderwaterPace : public PlayerScene, public ::testing::WithParamInterface<PaceCase> {
 protected:
  UnderwaterPace() : PlayerScene(false) {}
};

TEST_P(UnderwaterPace, WalkPlaysFasterWithTheSpeedUpgrade) {
  instance->_catcher.upgrades.speedLevel = GetParam().speedLevel;
  // A starting value that no case expects, so a pace that was never written would fail the
  // comparison, standing still included.
  animator->speed = 0.7f;
  engine.Step();
  Stick(GetParam().stick);
  StepSeconds(1.0);
  EXPECT_FLOAT_EQ(animator->speed, GetParam().playback);
}

// The pace runs from 1.5 to 3 over 4 speed levels, so level 2 gives 1.5 + 1.5 * 2 / 4 = 2.25.
// Level 9 is held at 3, and standing still plays at 1 even when fully upgraded.
INSTANTIATE_TEST_SUITE_P(Levels, UnderwaterPace,
                         ::testing::Values(PaceCase{"LevelZero", 0, {1, 0}, 1.5f},
                                           PaceCase{"Halfway", 2, {1, 0}, 2.25f},
                                           PaceCase{"Maximum", 4, {1, 0}, 3.0f},
                                           PaceCase{"AboveTheMaximum", 9, {1, 0}, 3.0f},
                                           PaceCase{"StandingStill", 4, {0, 0}, 1.0f}),
                         [](const ::testing::TestParamInfo<PaceCase>& param) {
                           return param.param.name;
                         });

TEST_F(MovementTest, OnLandThePlaybackSpeedIsLeftAlone) {
  // 0.7 lies outside the walking range of 1.5 to 3 and differs from the standing pace of 1, so
  // either being applied on land would show.
  animator->speed = 0.7f;
  Stick({1, 0});
  StepSeconds(1.0);
  Stick({0, 0});
  StepSeconds(1.0);
  EXPECT_FLOAT_EQ(animator->speed, 0.7f);
}

}  // namespace
}  // namespace sushi
