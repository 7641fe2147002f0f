/*
 * Checks how a camera component follows a target: it eases toward the target's position plus an
 * offset, and holds its own set angle. The tests place a player, hand it over as the target, step
 * an engine and compare the follower's position with the goal. Some read the result with no frame
 * in between, which pins down what must happen inside the call itself. The last two cover backing
 * off along the offset so that a wanted width fits, which depends on the window's shape and the
 * main camera's field of view.
 */
#include "platform/camera/follow_camera.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "platform/camera/camera.h"
#include "support/engine_fixture.h"

namespace sushi {
namespace {

using testing::EngineTest;

class FollowCameraTest : public EngineTest {
 protected:
  // The engine is a parameter because one test runs a second engine beside the fixture's. The flag
  // is set before any target is given, since it decides what the first SetTarget does.
  FollowCamera& MakeFollower(Engine& in, bool snapsToFirstTarget) {
    FollowCamera& follower = in.CreateObject("camera").AddComponent<FollowCamera>();
    follower.snapsToFirstTarget = snapsToFirstTarget;
    return follower;
  }

  // Initialised from the base fixture's engine, which is constructed before this member.
  GameObject& player = engine.CreateObject("player");
};

TEST_F(FollowCameraTest, ConvergesSmoothlyToTargetPlusOffsetAtItsAngle) {
  FollowCamera& follower = MakeFollower(engine, false);
  player.transform().setPosition({3, 0, 4});
  follower.SetTarget(player);
  const glm::vec3 goal = glm::vec3(3, 0, 4) + follower.offset;
  engine.Step();
  const float afterOneFrame = glm::distance(follower.transform().position(), goal);
  EXPECT_GT(afterOneFrame, 1.0f) << "it catches up, it does not jump";
  // The follower was never placed, so the goal's distance from the origin stands for the distance
  // at the start: the frame must have brought it closer.
  EXPECT_LT(afterOneFrame, glm::length(goal));
  StepSeconds(2.0);
  EXPECT_LT(glm::distance(follower.transform().position(), goal), 1e-3f);
  const glm::quat expected = QuatFromEuler(follower.eulerAngles);
  // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1.
  EXPECT_NEAR(std::abs(glm::dot(follower.transform().rotation(), expected)), 1.0f, 1e-5f);
}

// A fixed fraction per frame would fail here: closing 10% each frame leaves 0.9^30, about 4% of
// the way, after 30 frames, but 0.9^10, about 35%, after 10.
TEST_F(FollowCameraTest, SmoothingIsTheSameAtAnyFrameRate) {
  Engine slow;
  FollowCamera& fast = MakeFollower(engine, false);
  FollowCamera& choppy = MakeFollower(slow, false);
  GameObject& slowPlayer = slow.CreateObject("player");
  player.transform().setPosition({10, 0, 0});
  slowPlayer.transform().setPosition({10, 0, 0});
  fast.SetTarget(player);
  choppy.SetTarget(slowPlayer);
  StepFrames(30);                                 // 0.5 s at 60 frames a second
  for (int i = 0; i < 10; ++i) slow.Step(0.05f);  // 0.5 s at 20
  EXPECT_LT(glm::distance(fast.transform().position(), choppy.transform().position()), 1e-3f);
  EXPECT_GT(glm::distance(fast.transform().position(), player.transform().position() + fast.offset),
            0.1f)
      << "still on its way, so the comparison means something";
}

TEST_F(FollowCameraTest, ClearedOrOrphanedItStaysWhereItIs) {
  GameObject& other = engine.CreateObject("other");
  FollowCamera& follower = MakeFollower(engine, true);
  follower.SetTarget(player);
  StepFrames(3);
  EXPECT_NE(follower.target(), nullptr);
  const glm::vec3 kept = follower.transform().position();

  follower.ClearTarget();
  // Moved far off so that a follower still holding the player would visibly leave the kept
  // position.
  player.transform().setPosition({0, 10, 50});
  StepFrames(30);
  EXPECT_EQ(follower.transform().position(), kept);
  EXPECT_EQ(follower.target(), nullptr);

  other.transform().setPosition({30, 0, 0});
  follower.SetTarget(other);
  engine.Destroy(other);
  engine.Step();  // still followed in this frame's late update, gone at its end
  // Read after the step in which the target was destroyed, because that step may still move the
  // camera.
  const glm::vec3 orphaned = follower.transform().position();
  StepFrames(30);
  EXPECT_EQ(follower.transform().position(), orphaned);
}

TEST_F(FollowCameraTest, OnlyTheFirstTargetIsTakenAtOnce) {
  FollowCamera& follower = MakeFollower(engine, true);
  player.transform().setPosition({-20, 0, 5});
  follower.SetTarget(player);
  // No frame has run yet, so SetTarget itself must have placed the camera.
  EXPECT_LT(glm::distance(follower.transform().position(), glm::vec3(-20, 0, 5) + follower.offset),
            1e-4f);

  GameObject& spot = engine.CreateObject("spot");
  spot.transform().setPosition({20, 0, 5});
  follower.SetTarget(spot);
  engine.Step();
  // The second target is 40 units from the first; after one frame the camera must still be on its
  // way.
  EXPECT_GT(glm::distance(follower.transform().position(), glm::vec3(20, 0, 5) + follower.offset),
            1.0f);
}

TEST_F(FollowCameraTest, WithoutSharpnessItSticksToTheTarget) {
  FollowCamera& follower = MakeFollower(engine, false);
  // Zero sharpness means no smoothing, not a camera that never moves. Snapping is off, so the
  // first pass cannot owe its result to that.
  follower.sharpnessPerSecond = 0.0f;
  follower.SetTarget(player);
  for (int i = 0; i < 5; ++i) {
    player.transform().setPosition({static_cast<float>(i), 0, 0});
    engine.Step();
    EXPECT_EQ(follower.transform().position(), player.transform().position() + follower.offset);
  }
}

TEST_F(FollowCameraTest, TheDefaultViewFramesTheTargetInTheScreenCentre) {
  GameObject& cameraObject = engine.CreateObject("main camera");
  Camera& camera = cameraObject.AddComponent<Camera>();
  FollowCamera& follower = cameraObject.AddComponent<FollowCamera>();
  player.transform().setPosition({4, 0, -2});
  follower.SetTarget(player);
  const glm::vec2 screen(1080, 1920);
  const glm::vec3 onScreen = camera.WorldToScreenPoint(player.transform().position(), screen);
  EXPECT_NEAR(onScreen.x, screen.x / 2, 2.0f);
  EXPECT_NEAR(onScreen.y, screen.y / 2, 2.0f);
  // A point straight behind the camera would project to the centre too, so the depth must be
  // checked as well.
  EXPECT_GT(onScreen.z, 0.0f);
}

// Asked for a width, the view backs off along its offset in a narrow window until that width fits
// at the target, and stays as given where it already fits.
TEST_F(FollowCameraTest, ANarrowWindowBacksTheViewOffUntilTheWidthAskedForFits) {
  Camera& camera = engine.CreateObject("main").AddComponent<Camera>();
  camera.fieldOfView = 40.0f;
  FollowCamera& follower = MakeFollower(engine, true);
  follower.offset = {0.0f, 12.0f, -10.0f};
  // The pitch matches the offset: atan(12 / 10) is 50.19 degrees, so the view line runs through
  // the target at whatever distance along the offset.
  follower.eulerAngles = {50.19f, 0.0f, 0.0f};
  player.transform().setPosition({2, 0, 3});
  struct Case {
    const char* name;
    glm::vec2 screen;
    float viewWidth;
    bool backsOff;
  };
  // The offset is 15.62 long, so a 40 degree view is 2 * 15.62 * tan(20) = 11.37 high at the
  // target. In portrait that is 6.40 wide, short of 11, and the distance must grow to about 26.86.
  // In landscape it is 20.2 wide and already fits.
  const std::vector<Case> cases = {
      {"portrait", {540, 960}, 11.0f, true},
      {"landscape", {960, 540}, 11.0f, false},
      {"no width asked", {540, 960}, 0.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.input().SetScreenSize(c.screen);
    follower.viewWidth = c.viewWidth;
    const glm::vec3 fitted = follower.FittedOffset();
    EXPECT_NEAR(glm::dot(glm::normalize(fitted), glm::normalize(follower.offset)), 1.0f, 1e-5f)
        << "along the same line, so it still looks at the target";
    if (!c.backsOff) {
      // Exact equality: an offset that needs no fitting must come back untouched, not rescaled
      // with rounding.
      EXPECT_EQ(fitted, follower.offset);
      continue;
    }
    // The view's width at the target, from the fitted distance.
    const float width =
        2.0f * glm::length(fitted) * std::tan(glm::radians(20.0f)) * c.screen.x / c.screen.y;
    EXPECT_NEAR(width, c.viewWidth, 1e-3f);
    follower.SetTarget(player);
    follower.Snap();
    EXPECT_LT(
        glm::distance(follower.transform().position(), player.transform().position() + fitted),
        1e-4f);
  }
}

// The fitted view follows whichever camera is main now: one switched off or no longer main gives
// way to the next.
TEST_F(FollowCameraTest, TheFittedViewFollowsTheCameraThatIsMainNow) {
  Camera& wide = engine.CreateObject("wide").AddComponent<Camera>();
  wide.fieldOfView = 60.0f;
  Camera& narrow = engine.CreateObject("narrow").AddComponent<Camera>();
  narrow.fieldOfView = 30.0f;
  narrow.isMain = false;
  FollowCamera& follower = MakeFollower(engine, true);
  // At an aspect of 540 / 960, a width of 20 needs a distance of about 30.8 at 60 degrees and 66.3
  // at 30 degrees, so the two cameras give clearly different answers.
  follower.viewWidth = 20.0f;
  engine.input().SetScreenSize({540, 960});
  const float byWide = glm::length(follower.FittedOffset());
  // No frame is stepped between the switch and the next reading, so a camera remembered from the
  // earlier call would give the wrong length.
  wide.isMain = false;
  narrow.isMain = true;
  const float byNarrow = glm::length(follower.FittedOffset());
  EXPECT_GT(byNarrow, byWide) << "a narrower field of view backs off further";
  wide.isMain = true;
  // Both cameras are now flagged as main, so the inactive object alone must rule the narrow one
  // out.
  narrow.gameObject().SetActive(false);
  EXPECT_FLOAT_EQ(glm::length(follower.FittedOffset()), byWide);
}

}  // namespace
}  // namespace sushi
