/*
 * Tests a rig that drives the main camera from the view named like the animator's current state,
 * and blends when that state changes. The fixture builds the whole scene, then a test plays a
 * state or moves an object, steps the engine and reads where the camera ended up. The expected
 * pose is worked out from the target's position and the follow offset, not read back from the rig.
 */
#include "platform/camera/camera_rig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "platform/anim/animator.h"
#include "platform/camera/camera.h"
#include "platform/camera/follow_camera.h"
#include "support/engine_fixture.h"

namespace sushi {
namespace {

using testing::EngineTest;

// For unit quaternions q and -q are the same rotation, so the sign of the dot product is dropped.
// The dot is the cosine of half the angle between the two, so this tolerance lets through a
// difference of about half a degree.
bool SameRotation(glm::quat a, glm::quat b) {
  return std::abs(glm::dot(a, b)) > 1.0f - 1e-5f;
}

// State names have to equal view names for the rig to pair them. The fixture adds no view for
// "Cutscene", so a test can play a state that has none, or add the view itself.
std::shared_ptr<AnimatorController> RigController() {
  auto controller = std::make_shared<AnimatorController>();
  AnimatorController::Layer layer;
  layer.states = {{.name = "Player"}, {.name = "Spot"}, {.name = "Cutscene"}};
  controller->layers = {layer};
  return controller;
}

// The game's camera set-up: a main camera driven by a rig whose animator picks the view, a
// "Player" view that follows the player and a "Spot" view that sticks to a spot object which is
// moved to whatever the player should be shown. The views are made after the rig, so their own
// late updates run after the rig's: the rig has to bring them up to date before it reads them.
class CameraRigTest : public EngineTest {
 protected:
  CameraRigTest() {
    player.transform().setPosition({0, 0, 0});
    spot.transform().setPosition({20, 0, 30});
    playerView.SetTarget(player);
    // With zero sharpness this view sticks to the spot with no easing, so a moved spot shows in
    // the same frame. The player view keeps its default easing unless a test turns it off.
    spotView.sharpnessPerSecond = 0.0f;
    spotView.SetTarget(spot);
    rig.AddView({.name = "Player", .source = Handle<GameObject>(playerView.gameObject())});
    rig.AddView({.name = "Spot", .source = Handle<GameObject>(spotView.gameObject())});
  }

  glm::vec3 CameraPosition() const { return camera.transform().position(); }
  glm::vec3 ViewOf(const GameObject& target) const {
    return target.transform().position() + playerView.offset;
  }
  // Steps frame by frame and returns the largest move the camera made in one frame.
  float StepTrackingMoves(int frames) {
    float largest = 0.0f;
    for (int i = 0; i < frames; ++i) {
      const glm::vec3 before = CameraPosition();
      engine.Step();
      largest = std::max(largest, glm::distance(before, CameraPosition()));
    }
    return largest;
  }

  // Members are initialised in this order, before the constructor body wires them together. Moving
  // the view objects above the rig would lose the late update order that the fixture is meant to
  // exercise.
  GameObject& player = engine.CreateObject("player");
  GameObject& spot = engine.CreateObject("spot");
  Camera& camera = engine.CreateObject("main camera").AddComponent<Camera>();
  GameObject& rigObject = engine.CreateObject("camera rig");
  Animator& animator = rigObject.AddComponent<Animator>(RigController());
  CameraRig& rig = rigObject.AddComponent<CameraRig>();
  FollowCamera& playerView = engine.CreateObject("player view").AddComponent<FollowCamera>();
  FollowCamera& spotView = engine.CreateObject("spot view").AddComponent<FollowCamera>();
  // Frames of a whole blend, and one more to be sure it has ended.
  const int blendFrames = static_cast<int>(std::ceil(rig.blendSeconds / Engine::kFixedStep)) + 1;
};

TEST_F(CameraRigTest, OpensOnTheFirstViewAtOnce) {
  engine.Step();
  EXPECT_EQ(rig.activeView(), "Player");
  EXPECT_FALSE(rig.IsBlending());
  EXPECT_LT(glm::distance(CameraPosition(), ViewOf(player)), 1e-4f);
  EXPECT_TRUE(SameRotation(camera.transform().rotation(), QuatFromEuler(playerView.eulerAngles)));
}

TEST_F(CameraRigTest, FollowsTheViewInTheSameFrame) {
  // Without easing, any gap left must come from the rig reading the view too early. The player
  // moves 0.5 units a frame, so a lag of one frame would miss by far more than 1e-4.
  playerView.sharpnessPerSecond = 0.0f;
  for (int i = 1; i <= 5; ++i) {
    player.transform().setPosition({0.5f * static_cast<float>(i), 0, 0});
    engine.Step();
    EXPECT_LT(glm::distance(CameraPosition(), ViewOf(player)), 1e-4f) << "frame " << i;
  }
}

TEST_F(CameraRigTest, BlendsFromPlayerToSpotAndBack) {
  engine.Step();
  const glm::vec3 playerPose = CameraPosition();
  const glm::vec3 spotPose = ViewOf(spot);
  const float span = glm::distance(playerPose, spotPose);

  animator.Play("Spot");
  engine.Step();
  EXPECT_TRUE(rig.IsBlending());
  EXPECT_LT(glm::distance(CameraPosition(), playerPose), 0.05f * span)
      << "it sets off, it does not cut";
  // One frame of the blend has already run, so this brings it to blendFrames / 2, about the
  // middle. The wide limits of 0.35 and 0.65 leave room for the shape of the curve and for
  // rounding.
  StepFrames(blendFrames / 2 - 1);
  const float covered = glm::distance(CameraPosition(), playerPose) / span;
  EXPECT_GT(covered, 0.35f);
  EXPECT_LT(covered, 0.65f);
  // The frames since Play now add up to exactly blendFrames: 1, then blendFrames / 2 - 1, then the
  // rest.
  StepFrames(blendFrames - blendFrames / 2);
  EXPECT_FALSE(rig.IsBlending());
  EXPECT_LT(glm::distance(CameraPosition(), spotPose), 1e-4f);
  EXPECT_TRUE(SameRotation(camera.transform().rotation(), spotView.transform().rotation()));

  animator.Play("Player");
  StepFrames(blendFrames);
  EXPECT_EQ(rig.activeView(), "Player");
  EXPECT_LT(glm::distance(CameraPosition(), ViewOf(player)), 1e-3f);
}

TEST_F(CameraRigTest, MovingTheSpotDuringAFocusMovesTheView) {
  engine.Step();
  animator.Play("Spot");
  StepFrames(blendFrames);
  // The blend is over by now, so a single step must carry the camera all the way to the spot's new
  // place, with no new blend.
  spot.transform().setPosition({-10, 0, 12});
  engine.Step();
  EXPECT_LT(glm::distance(CameraPosition(), ViewOf(spot)), 1e-4f);
}

TEST_F(CameraRigTest, TurningBackDuringABlendStaysSmooth) {
  // The rounds share one engine. Each ends with a full blend back to the player, which is the
  // starting pose of the next.
  for (const int framesOnSpot : {1, 10, 30}) {
    engine.Step();
    animator.Play("Spot");
    const float toSpot = StepTrackingMoves(framesOnSpot);
    animator.Play("Player");
    const float back = StepTrackingMoves(blendFrames);
    // The steepest frame of a blend over the whole distance moves about 1.5 x span / frames.
    const float bound =
        2.0f * glm::distance(ViewOf(player), ViewOf(spot)) / static_cast<float>(blendFrames);
    // The factor of 2 leaves some room above the 1.5 of a smooth blend, while a cut across the
    // whole distance would move the camera by the full span in one frame and fail.
    EXPECT_LT(std::max(toSpot, back), bound) << framesOnSpot << " frames on the spot";
    EXPECT_LT(glm::distance(CameraPosition(), ViewOf(player)), 1e-3f);
  }
}

TEST_F(CameraRigTest, AStateWithoutAViewKeepsTheCurrentView) {
  // With easing off, the camera has to reach the moved player within one step, which shows that
  // the kept view is still followed and not just frozen.
  playerView.sharpnessPerSecond = 0.0f;
  engine.Step();
  animator.Play("Cutscene");
  player.transform().setPosition({3, 0, 3});
  engine.Step();
  EXPECT_EQ(rig.activeView(), "Player");
  EXPECT_LT(glm::distance(CameraPosition(), ViewOf(player)), 1e-4f);
  animator.Play("Player");
  engine.Step();
  EXPECT_FALSE(rig.IsBlending()) << "back on the view it never left";
}

TEST_F(CameraRigTest, ViewsRelativeToTheRigCarryTheirFieldOfView) {
  // The rig is moved and turned so that the view's position and angles only come out right when
  // taken through the rig's transform. With a yaw of 90 degrees the local -5 along z ends up along
  // world x.
  rigObject.transform().setPosition({10, 0, 0});
  rigObject.transform().setEulerAngles({0, 90, 0});
  rig.AddView({.name = "Cutscene",
               .position = {0, 30, -5},
               .eulerAngles = {80, 0, 0},
               .fieldOfView = 60.0f});
  engine.Step();
  const float ownFieldOfView = camera.fieldOfView;
  animator.Play("Cutscene");
  StepFrames(blendFrames / 2);
  EXPECT_GT(camera.fieldOfView, ownFieldOfView);
  EXPECT_LT(camera.fieldOfView, 60.0f);
  // Runs well past the end of the blend, so the field of view must be exactly 60, with no
  // remainder of the blend left in it.
  StepFrames(blendFrames);
  EXPECT_EQ(camera.fieldOfView, 60.0f);
  EXPECT_LT(glm::distance(CameraPosition(), rigObject.transform().TransformPoint({0, 30, -5})),
            1e-4f);
  EXPECT_TRUE(SameRotation(camera.transform().rotation(),
                           rigObject.transform().rotation() * QuatFromEuler({80, 0, 0})));
}

TEST_F(CameraRigTest, WithoutACameraOrAnAnimatorItDrivesNothing) {
  GameObject& bare = engine.CreateObject("bare rig");
  CameraRig& lonely = bare.AddComponent<CameraRig>();
  lonely.AddView({.name = "Player", .position = {0, 100, 0}});
  // Switched off before the first step, so the fixture's rig, which does have an animator, finds
  // no main camera and leaves this one where it was placed. The bare rig has no animator either,
  // so its active view stays empty.
  camera.isMain = false;
  const glm::vec3 placed = CameraPosition();
  StepFrames(3);
  EXPECT_EQ(CameraPosition(), placed);
  EXPECT_EQ(lonely.activeView(), "");
}

}  // namespace
}  // namespace sushi
