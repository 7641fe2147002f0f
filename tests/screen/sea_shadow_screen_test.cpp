#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "content/looks/player_templates.h"
#include "content/scenes/scene_registry.h"
#include "fishing/underwater.h"
#include "platform/camera/camera.h"
#include "platform/engine.h"
#include "render/scene_draw_list.h"
#include "screen_run.h"
#include "shipped_game.h"

namespace sushi {
namespace {

using testing::Picture;

// The shipped "Water" scene of a later dive (no hint over the sea), the player floating still at
// the dive's start high above the sea floor.
class SeaShadowScreen : protected testing::ShippedGame, public testing::ScreenRun {
 protected:
  SeaShadowScreen() {
    store.SetInt("underwater_tutorial", 1);
    StartGame(engine, "Water");
  }

  float SeaFloorY() { return engine.FindObjectOfType<Underwater>()->field().y; }

  glm::ivec2 OnScreen(glm::vec3 world, const Picture& picture) {
    const glm::vec3 p = Camera::Main(engine)->WorldToScreenPoint(
        world, {static_cast<float>(picture.width), static_cast<float>(picture.height)});
    return {static_cast<int>(p.x), static_cast<int>(p.y)};
  }

  // The mean brightness of the box around `centre`.
  static float BrightnessNear(const Picture& picture, glm::ivec2 centre, int reach) {
    float sum = 0.0f;
    int count = 0;
    picture.CountNear(centre, reach, [&](glm::vec3 c) {
      sum += (c.r + c.g + c.b) / 3.0f;
      ++count;
      return true;
    });
    return count > 0 ? sum / static_cast<float>(count) : 0.0f;
  }
};

TEST_F(SeaShadowScreen, TheSwimmersShadowLiesOnTheSeaFloorBelowIt) {
  const Picture picture = Shoot(testing::kFadedIn);
  ASSERT_FALSE(picture.IsEmpty());
  const glm::vec3 swimmer = Find(kPlayerName)->transform().position();
  const float floorY = SeaFloorY();
  ASSERT_GT(swimmer.y - floorY, 3.0f) << "the swimmer floats well above the sea floor";

  // What the renderer drew: one shadow, on the floor's top right under the swimmer.
  SceneDrawList list;
  list.Collect(engine);
  ASSERT_EQ(list.shadows().size(), 1u);
  const glm::mat4& shadow = list.shadows()[0].model;
  EXPECT_NEAR(shadow[3].y, floorY + SceneDrawList::kShadowLift, 1e-3f);
  EXPECT_NEAR(shadow[3].x, swimmer.x, 0.05f);
  EXPECT_NEAR(shadow[3].z, swimmer.z, 0.05f);

  // On the screen the floor there is darker than the floor a little way off on every side.
  const glm::vec3 below(swimmer.x, floorY, swimmer.z);
  const float centre = BrightnessNear(picture, OnScreen(below, picture), 4);
  std::array<float, 4> around{};
  const std::array<glm::vec3, 4> offsets = {glm::vec3(1.6f, 0, 0), glm::vec3(-1.6f, 0, 0),
                                            glm::vec3(0, 0, 1.6f), glm::vec3(0, 0, -1.6f)};
  for (std::size_t i = 0; i < offsets.size(); ++i) {
    around[i] = BrightnessNear(picture, OnScreen(below + offsets[i], picture), 4);
  }
  std::sort(around.begin(), around.end());
  // The middle two: a fish or a rock passing one side does not decide it.
  const float floorBrightness = (around[1] + around[2]) * 0.5f;
  EXPECT_LT(centre, floorBrightness * 0.93f)
      << "no shadow on the sea floor: " << centre << " against " << floorBrightness;
}

}  // namespace
}  // namespace sushi
