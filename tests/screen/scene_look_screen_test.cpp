/*
 * Draws the same two white boxes under the scene names "Game" and "Water" and compares the colours
 * that reach the screen. The geometry and the camera are shared, so a difference comes from the
 * look tied to the scene name. Each test runs two frames through the fixture, which projects one
 * point of each box to a pixel and hands back both colours.
 */
#include <gtest/gtest.h>

#include "platform/camera/camera.h"
#include "platform/mesh_renderer.h"
#include "render/scene_look.h"
#include "screen_run.h"

namespace sushi {
namespace {

using testing::Picture;

// Two white boxes, one near the camera and one far off to the side, seen from the same place.
void BuildBoxes(Engine& engine) {
  GameObject& camera = engine.CreateObject("Camera");
  camera.AddComponent<Camera>();
  camera.transform().setPosition({0, 1, -6});
  for (glm::vec4 box : {glm::vec4(0, 1, 0, 1), glm::vec4(5, 1, 40, 4)}) {
    GameObject& object = engine.CreateObject("Box");
    object.transform().setPosition(glm::vec3(box));
    object.transform().setLocalScale(glm::vec3(box.w));
    object.AddComponent<MeshRenderer>().color = glm::vec4(1.0f);
  }
}

class SceneLookScreen : public testing::ScreenRun {
 protected:
  // The middles of the near box's and the far box's faces toward the camera.
  struct Samples {
    glm::vec3 near{0.0f};
    glm::vec3 far{0.0f};
  };

  Samples Shoot(const char* sceneName) {
    Use(sceneName, BuildBoxes);
    // The base is named because this class's own Shoot hides it. It must run before Camera::Main,
    // since the scene is built in the first frame.
    const Picture picture = ScreenRun::Shoot(2);
    EXPECT_FALSE(picture.IsEmpty());
    if (picture.IsEmpty()) return {};
    const Camera* camera = Camera::Main(engine);
    const auto at = [&](glm::vec3 world) {
      // The size has to match the fixture's default window, or the samples miss the boxes.
      const glm::vec3 p = camera->WorldToScreenPoint(world, {540, 960});
      return picture.At(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    // Face depth is the box's z less half its scale: 0 - 0.5 = -0.5, and 40 - 2 = 38. Move these
    // along with BuildBoxes.
    return {at({0, 1, -0.5f}), at({5, 1, 38})};
  }
};

float Distance(glm::vec3 a, glm::vec3 b) {
  return glm::length(a - b);
}

TEST_F(SceneLookScreen, LandIsClearAndNeutral) {
  const Samples s = Shoot("Game");
  EXPECT_LT(std::abs(s.near.r - s.near.b), 0.15f);
  EXPECT_LT(std::abs(s.far.r - s.far.b), 0.15f) << "fog on land";
}

TEST_F(SceneLookScreen, UnderwaterIsTintedAndFarThingsFadeIntoTheWater) {
  const Samples s = Shoot("Water");
  const glm::vec3 water = SceneLook::ForScene("Water").fogColor;
  EXPECT_GT(s.near.b, s.near.r + 0.1f) << "no underwater tint";
  EXPECT_LT(Distance(s.far, water), Distance(s.near, water)) << "no fog with distance";
  EXPECT_LT(Distance(s.far, water), 0.25f);
}

}  // namespace
}  // namespace sushi
