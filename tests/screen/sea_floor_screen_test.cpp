/*
 * Films a bare floor from above in a real window and judges the water and land looks by pixel
 * statistics. The floor is one flat colour, so unevenness along a row has to come from the scene's
 * look. ShootFloor loads the scene and takes the first picture; BarePixels and RowSpread then
 * measure holes and brightness differences. A test that needs a later moment goes on with the same
 * engine.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/camera/camera.h"
#include "platform/mesh_renderer.h"
#include "render/scene_look.h"
#include "screen_run.h"

namespace sushi {
namespace {

using testing::Picture;

// The dive's view of a wide sandy floor five units below the swimmers, and nothing else.
void BuildFloor(Engine& engine) {
  GameObject& camera = engine.CreateObject("Camera");
  camera.AddComponent<Camera>();
  camera.transform().setPosition({0, 12, -10});
  camera.transform().setEulerAngles({50, 0, 0});
  GameObject& floor = engine.CreateObject("Floor");
  // The slab's top lies at -5.1 + 0.2 / 2 = -5.
  floor.transform().setPosition({0, -5.1f, 0});
  floor.transform().setLocalScale({120, 0.2f, 120});
  floor.AddComponent<MeshRenderer>().color = {0.79f, 0.73f, 0.54f, 1.0f};
}

float Brightness(glm::vec3 c) {
  return (c.r + c.g + c.b) / 3.0f;
}

class SeaFloorScreen : public testing::ScreenRun {
 protected:
  Picture ShootFloor(const char* sceneName) {
    Use(sceneName, BuildFloor);
    const Picture picture = Shoot(2);
    EXPECT_FALSE(picture.IsEmpty());
    return picture;
  }

  // How many pixels show the bare clear colour: none where the floor covers the view.
  static int BarePixels(const Picture& picture, glm::vec3 clear) {
    // A reach of the full height from the middle goes past the edges of the portrait frame, so the
    // whole picture is counted.
    return picture.CountNear({picture.width / 2, picture.height / 2}, picture.height,
                             [&](glm::vec3 c) { return glm::length(c - clear) < 0.02f; });
  }

  // The spread of brightness along a row of the picture.
  static float RowSpread(const Picture& picture, int y) {
    // The two start at opposite ends of the brightness range, so the first pixel replaces both.
    float least = 1.0f;
    float most = 0.0f;
    for (int x = 0; x < picture.width; ++x) {
      least = std::min(least, Brightness(picture.At(x, y)));
      most = std::max(most, Brightness(picture.At(x, y)));
    }
    return most - least;
  }
};

TEST_F(SeaFloorScreen, TheFloorFillsTheViewAndFadesIntoTheWaterTowardTheTop) {
  const Picture picture = ShootFloor("Water");
  // ShootFloor has already recorded the failure, so returning here does not hide it.
  if (picture.IsEmpty()) return;
  const SceneLook look = SceneLook::ForScene("Water");
  EXPECT_EQ(BarePixels(picture, look.clearColor), 0) << "holes in the floor";
  // Rows count from the top: with the camera pitched down, the bottom rows show the nearest floor
  // and the top rows the farthest.
  const glm::vec3 near = picture.At(picture.width / 2, picture.height - 10);
  const glm::vec3 far = picture.At(picture.width / 2, 10);
  EXPECT_LT(glm::length(far - look.fogColor), glm::length(near - look.fogColor) * 0.75f)
      << "no fog toward depth";
  EXPECT_GT(near.r, look.fogColor.r + 0.1f) << "the sand does not show near by";
}

TEST_F(SeaFloorScreen, CausticLightPlaysOverTheSeaFloorAndMoves) {
  const Picture first = ShootFloor("Water");
  if (first.IsEmpty()) return;
  EXPECT_GT(RowSpread(first, first.height - 100), 0.04f) << "no bright lines of caustic light";
  for (int frame = 0; frame < 45; ++frame) engine.Step();  // three quarters of a second later
  // Shoot rather than ShootFloor, which would register and load the scene again instead of
  // continuing from the steps above.
  const Picture later = Shoot(2);
  ASSERT_FALSE(later.IsEmpty());
  int changed = 0;
  for (int x = 0; x < first.width; x += 4) {
    for (int y = first.height / 2; y < first.height; y += 4) {
      if (std::abs(Brightness(first.At(x, y)) - Brightness(later.At(x, y))) > 0.015f) ++changed;
    }
  }
  // In a 540 x 960 frame the grid has 135 x 120 = 16200 samples, so more than 3240 of them must
  // change.
  EXPECT_GT(changed, (first.width / 4) * (first.height / 8) / 5) << "the caustics stand still";
}

TEST_F(SeaFloorScreen, LandFloorsAreEvenAndWhole) {
  const Picture picture = ShootFloor("Game");
  if (picture.IsEmpty()) return;
  EXPECT_EQ(BarePixels(picture, SceneLook::ForScene("Game").clearColor), 0) << "holes in the floor";
  // The same row as in the caustics test, held to a quarter of the spread that test demands.
  EXPECT_LT(RowSpread(picture, picture.height - 100), 0.01f) << "caustics on land";
}

}  // namespace
}  // namespace sushi
