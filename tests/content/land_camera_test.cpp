#include <gtest/gtest.h>

#include "actors/game_camera.h"
#include "actors/player.h"
#include "content/scenes/land_scene.h"
#include "content/scenes/player_rig.h"
#include "platform/anim/animator.h"
#include "platform/camera/camera.h"
#include "platform/camera/camera_rig.h"
#include "platform/camera/follow_camera.h"
#include "support/finished_tutorial.h"
#include "support/game_fixture.h"

namespace sushi {
namespace {

// The camera of the shipped land scene: a rig whose "Player" view is the player's follow camera
// and whose "Spot" view the game camera turns to. The save is past the tutorial, whose flights
// would take the camera off the player.
class LandCameraTest : public testing::GameTest {
 protected:
  LandCameraTest() { testing::StoreTheTutorialFinished(store, level); }
  glm::vec3 CameraPosition() const { return Camera::Main(*engine)->transform().position(); }
  const FollowCamera& SpotView() const {
    for (const auto& object : engine->objects()) {
      if (object->name() == kSpotViewName) return *object->GetComponent<FollowCamera>();
    }
    ADD_FAILURE() << "no spot view";
    return *Camera::Main(*engine)->gameObject().GetComponent<FollowCamera>();
  }
};

TEST_F(LandCameraTest, TheRigFollowsThePlayerAndTheGameCameraShowsASpotAndComesBack) {
  StartIn("Game");
  StepSeconds(1.0);
  GameCamera* gameCamera = engine->FindObjectOfType<GameCamera>();
  ASSERT_NE(gameCamera, nullptr);
  const CameraRig& rig = *gameCamera->gameObject().GetComponent<CameraRig>();
  EXPECT_EQ(rig.activeView(), "Player");
  EXPECT_EQ(rig.blendSeconds, level.cameraRig.blendSeconds);
  Player& player = *engine->FindObjectOfType<Player>();
  ASSERT_TRUE(player.cam);
  EXPECT_EQ(player.cam->gameObject().name(), kPlayerViewName);
  EXPECT_EQ(player.cam->target(), &player.gameObject()) << "the player view follows the player";
  const glm::vec3 onPlayer = CameraPosition();
  EXPECT_LT(glm::length(onPlayer - player.cam->DesiredPosition()), 1e-3f);

  const glm::vec3 spot{4, 0, 8};
  gameCamera->FocusOn(spot, 2.0f);
  StepSeconds(0.3);
  EXPECT_TRUE(rig.IsBlending()) << "a visible blend, not a cut";
  EXPECT_GT(glm::length(CameraPosition() - onPlayer), 0.5f);
  StepSeconds(1.0);
  // The spot's offset, backed off along its line for the portrait screen as the player's is.
  const glm::vec3 fitted = SpotView().FittedOffset();
  EXPECT_GT(glm::length(fitted), glm::length(level.cameraRig.spotOffset) + 0.5f);
  EXPECT_NEAR(glm::dot(glm::normalize(fitted), glm::normalize(level.cameraRig.spotOffset)), 1.0f,
              1e-5f);
  EXPECT_LT(glm::length(CameraPosition() - (spot + fitted)), 1e-3f);
  StepSeconds(0.8);  // 2.1 s: back on its way to the player
  EXPECT_EQ(rig.activeView(), "Player");
  StepSeconds(1.0);
  EXPECT_LT(glm::length(CameraPosition() - player.cam->DesiredPosition()), 1e-3f);
}

}  // namespace
}  // namespace sushi
