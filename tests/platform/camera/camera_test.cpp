/*
 * Checks how a camera projects world points to screen pixels, over several poses, and which camera
 * counts as the main one. The points are built from the camera's own axes and field of view, which
 * pins down the conventions: x grows to the right, y grows downward from the top edge, and z is
 * the distance in front of the camera.
 */
#include "platform/camera/camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/engine_fixture.h"

namespace sushi {
namespace {

using testing::EngineTest;

constexpr glm::vec2 kScreen{1080.0f, 1920.0f};  // a phone held upright

struct Pose {
  glm::vec3 position;
  glm::vec3 eulerAngles;
};

class CameraTest : public EngineTest {
 protected:
  Camera& MakeCamera(const Pose& pose) {
    GameObject& object = engine.CreateObject("camera");
    object.transform().setPosition(pose.position);
    object.transform().setEulerAngles(pose.eulerAngles);
    return object.AddComponent<Camera>();
  }
};

class CameraPoses : public CameraTest, public ::testing::WithParamInterface<Pose> {};

TEST_P(CameraPoses, TheLookedAtPointIsInTheCentreAndTheAxesKeepTheirSides) {
  Camera& camera = MakeCamera(GetParam());
  const Transform& t = camera.transform();
  const float distance = 12.0f;
  const glm::vec3 looked = t.position() + t.forward() * distance;

  const glm::vec3 centre = camera.WorldToScreenPoint(looked, kScreen);
  EXPECT_NEAR(centre.x, kScreen.x / 2, 0.5f);
  EXPECT_NEAR(centre.y, kScreen.y / 2, 0.5f);
  EXPECT_NEAR(centre.z, distance, 1e-3f);

  const glm::vec3 right = camera.WorldToScreenPoint(looked + t.right(), kScreen);
  EXPECT_GT(right.x, centre.x + 10.0f) << "the camera's right is the screen's right";
  EXPECT_NEAR(right.y, centre.y, 0.5f);
  const glm::vec3 up = camera.WorldToScreenPoint(looked + t.up(), kScreen);
  EXPECT_LT(up.y, centre.y - 10.0f) << "up is toward the top of the screen";
  EXPECT_NEAR(up.x, centre.x, 0.5f);

  const glm::vec3 behind =
      camera.WorldToScreenPoint(t.position() - t.forward() * distance, kScreen);
  // The sign of z is what tells a point behind the camera from one in front, whatever x and y come
  // out as.
  EXPECT_LE(behind.z, 0.0f);
}

// At yaws of 135 and 250 degrees the camera's right points toward negative world x, so a
// projection that used world axes for the sides would fail there.
INSTANTIATE_TEST_SUITE_P(Cases, CameraPoses,
                         ::testing::Values(Pose{{0, 0, 0}, {0, 0, 0}},
                                           Pose{{0, 15, -10.5f}, {55, 0, 0}},
                                           Pose{{3, 2, 1}, {10, 135, 0}},
                                           Pose{{-4, 8, 6}, {70, 250, 0}}));

TEST_F(CameraTest, TheFieldOfViewSpansTheScreenHeight) {
  Camera& camera = MakeCamera({{0, 0, 0}, {0, 0, 0}});
  const float distance = 10.0f;
  // The field of view is the full vertical angle, so its half gives the half height. The width
  // follows from the aspect ratio, 1080 / 1920 = 0.5625.
  const float halfHeight = distance * std::tan(glm::radians(camera.fieldOfView / 2));
  const float halfWidth = halfHeight * kScreen.x / kScreen.y;
  const glm::vec3 topRight = camera.WorldToScreenPoint({halfWidth, halfHeight, distance}, kScreen);
  EXPECT_NEAR(topRight.x, kScreen.x, 0.5f);
  EXPECT_NEAR(topRight.y, 0.0f, 0.5f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledMainCamera) {
  EXPECT_EQ(Camera::Main(engine), nullptr);
  Camera& minimap = MakeCamera({});
  minimap.isMain = false;
  Camera& off = MakeCamera({});
  // This one is older than the camera found below and still a main camera, so only its being
  // disabled rules it out.
  off.setEnabled(false);
  EXPECT_EQ(Camera::Main(engine), nullptr);
  Camera& main = MakeCamera({});
  EXPECT_EQ(Camera::Main(engine), &main);
}

}  // namespace
}  // namespace sushi
