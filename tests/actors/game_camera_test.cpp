/*
 * Checks that focusing the game camera on a point shows that point for a given time and then hands
 * the view back to the player. A focus moves the spot object and switches the animator state
 * inside the call, while the rig takes up the view named by that state over the following frames
 * and blends the main camera towards it. The tests therefore read the animator straight after a
 * call, but step the engine before reading the rig or the camera position.
 */
#include "actors/game_camera.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/anim/animator.h"
#include "platform/camera/camera.h"
#include "platform/camera/camera_rig.h"
#include "platform/camera/follow_camera.h"
#include "support/engine_fixture.h"

namespace sushi {
namespace {

using testing::EngineTest;

// The camera rig of a scene: a "Player" view following the player, a "Spot" view on the spot
// object, and the game camera that moves the spot and picks the view.
class GameCameraTest : public EngineTest {
 protected:
  GameCameraTest() {
    auto controller = std::make_shared<AnimatorController>();
    // With "Spot" at the head of the list, finding "Player" after the first step cannot be a
    // result of list order.
    controller->layers = {{"Base", {{"Spot"}, {"Player"}}, {}}};  // "Spot" first on purpose
    animator = &rigObject.AddComponent<Animator>(controller);
    rig.AddView({.name = "Player", .source = Handle<GameObject>(playerView.gameObject())});
    rig.AddView({.name = "Spot", .source = Handle<GameObject>(spotView.gameObject())});
    playerView.SetTarget(player);
    spotView.SetTarget(spot);
    spotView.sharpnessPerSecond = 0.0f;
    gameCamera.animator = Handle<Animator>(*animator);
    gameCamera.spot = Handle<GameObject>(spot);
  }

  glm::vec3 CameraPosition() const { return camera.transform().position(); }

  // Members are initialized from top to bottom, so rigObject has to be declared before the rig and
  // the game camera that are added to it. The animator is added later, in the constructor body,
  // because it needs the controller built there.
  GameObject& player = engine.CreateObject("player");
  GameObject& spot = engine.CreateObject("spot");
  Camera& camera = engine.CreateObject("main camera").AddComponent<Camera>();
  GameObject& rigObject = engine.CreateObject("camera rig");
  Animator* animator = nullptr;
  CameraRig& rig = rigObject.AddComponent<CameraRig>();
  GameCamera& gameCamera = rigObject.AddComponent<GameCamera>();
  FollowCamera& playerView = engine.CreateObject("player view").AddComponent<FollowCamera>();
  FollowCamera& spotView = engine.CreateObject("spot view").AddComponent<FollowCamera>();
};

TEST_F(GameCameraTest, StartsOnThePlayerView) {
  engine.Step();
  EXPECT_TRUE(animator->IsInState("Player"));
  EXPECT_EQ(rig.activeView(), "Player");
}

TEST_F(GameCameraTest, ShowsTheSpotWithAVisibleBlendAndComesBack) {
  engine.Step();
  const glm::vec3 onPlayer = CameraPosition();
  gameCamera.FocusOn({20, 0, 30}, 2.0f);
  EXPECT_EQ(spot.transform().position(), glm::vec3(20, 0, 30));
  EXPECT_TRUE(animator->IsInState("Spot"));
  StepSeconds(0.3);
  EXPECT_EQ(rig.activeView(), "Spot");
  EXPECT_TRUE(rig.IsBlending());
  const glm::vec3 between = CameraPosition();
  EXPECT_GT(glm::length(between - onPlayer), 1.0f);
  EXPECT_GT(glm::length(spotView.DesiredPosition() - between), 1.0f) << "still on its way";
  StepSeconds(1.0);
  EXPECT_FALSE(rig.IsBlending());
  EXPECT_LT(glm::length(CameraPosition() - spotView.DesiredPosition()), 1e-3f);
  // The waits add up to 0.3 + 1.0 + 0.75 = 2.05 s, just past the 2 s focus.
  StepSeconds(0.75);  // 2.05 s
  EXPECT_TRUE(animator->IsInState("Player"));
  EXPECT_EQ(rig.activeView(), "Player");
}

TEST_F(GameCameraTest, ANewFocusMovesTheSpotAndRestartsTheWait) {
  engine.Step();
  gameCamera.FocusOn({10, 0, 0}, 2.0f);
  StepSeconds(1.0);
  // This focus runs out at 1.0 + 2.0 = 3.0 s, so the checks at 2.5 s and 3.05 s fall on either
  // side of its end.
  gameCamera.FocusOn({0, 0, 10}, 2.0f);
  EXPECT_EQ(spot.transform().position(), glm::vec3(0, 0, 10));
  StepSeconds(1.5);  // 2.5 s after the first: the first one's switch back is gone
  EXPECT_TRUE(animator->IsInState("Spot"));
  StepSeconds(0.55);  // 3.05 s
  EXPECT_TRUE(animator->IsInState("Player"));
}

TEST_F(GameCameraTest, AFocusOfNoTimeSwitchesBackOnTheNextFrame) {
  engine.Step();
  // Even with no time to wait, the return is not made inside the call, so the "Spot" state can
  // still be seen until the next step.
  gameCamera.FocusOn({5, 0, 5}, 0.0f);
  EXPECT_TRUE(animator->IsInState("Spot"));
  engine.Step();
  EXPECT_TRUE(animator->IsInState("Player"));
}

}  // namespace
}  // namespace sushi
