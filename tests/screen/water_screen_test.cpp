#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/level_data.h"
#include "content/scenes/game_content.h"
#include "content/scenes/scene_registry.h"
#include "content/scenes/water_scene.h"
#include "fishing/fish.h"
#include "fishing/fisher.h"
#include "fishing/tentacle.h"
#include "platform/camera/camera.h"
#include "platform/engine.h"
#include "platform/store/memory_store.h"
#include "screen_run.h"
#include "shipped_game.h"

namespace sushi {
namespace {

using testing::Picture;

// The tentacle's pink arm (purple under the water's tint) and the salmon's orange body; the water
// itself is greener than red.
bool IsTentacle(glm::vec3 c) {
  return c.r > c.g * 1.1f && c.b > c.g * 1.5f;
}
bool IsSalmon(glm::vec3 c) {
  return c.r > 0.4f && c.r > c.b * 1.15f && c.g < c.r * 0.85f && c.b < c.g * 1.1f;
}

// The shipped "Water" scene, as a first dive enters it, in a real window.
class WaterScreen : protected testing::ShippedGame, public testing::ScreenRun {
 protected:
  WaterScreen() { StartGame(engine, "Water"); }

  // Steps headless until the first tentacle has been reaching for `seconds` toward one fish that
  // was at least 2.5 units away when the reach began, so that the arm shows its length. A reach
  // that ends sooner (the catch cycle picks again) does not count: the search goes on.
  bool StepIntoACatch(double seconds) {
    const Fish* reachedFor = nullptr;
    int reaching = 0;
    for (int frame = 0; frame < 60 * 60; ++frame) {
      engine.Step();
      const Fisher* fisher = engine.FindObjectOfType<Fisher>();
      const Fish* caught = fisher != nullptr && !fisher->tentacles.empty()
                               ? fisher->tentacles[0]->current()
                               : nullptr;
      if (caught != nullptr && caught == reachedFor) {
        if (++reaching >= static_cast<int>(seconds * 60)) return true;
        continue;
      }
      reachedFor = nullptr;
      reaching = 0;
      if (caught != nullptr &&
          glm::distance(caught->transform().position(), fisher->transform().position()) > 2.5f) {
        reachedFor = caught;
      }
      if (frame == 60) engine.input().SetStickOverride(true, {0.3f, 1.0f});  // swim to the fish
    }
    return false;
  }

  glm::ivec2 OnScreen(glm::vec3 world, const Picture& picture) {
    const glm::vec3 p = Camera::Main(engine)->WorldToScreenPoint(
        world, {static_cast<float>(picture.width), static_cast<float>(picture.height)});
    return {static_cast<int>(p.x), static_cast<int>(p.y)};
  }
};

TEST_F(WaterScreen, TheSeaShowsFishSceneryAndATentacleReachingForAFish) {
  store.SetInt("underwater_tutorial", 1);  // a later dive: no hint over the sea
  ASSERT_TRUE(StepIntoACatch(0.3)) << "no catch in 30 s";
  engine.input().SetStickOverride(true, {0.0f, 0.0f});
  const Fisher& fisher = *engine.FindObjectOfType<Fisher>();
  const Fish* caught = fisher.tentacles[0]->current();
  ASSERT_NE(caught, nullptr);
  const Picture picture = Shoot(2);
  ASSERT_FALSE(picture.IsEmpty());
  const auto histogram = picture.Histogram();
  EXPECT_GT(histogram.size(), 300u) << "too few colours: an empty sea";
  // The arm reaches out of the figure toward the fish: its colour far beyond the player.
  const glm::ivec2 player =
      OnScreen(fisher.transform().position() + glm::vec3(0, 0.9f, 0), picture);
  const int beyond =
      picture.CountNear(player, 400, IsTentacle) - picture.CountNear(player, 60, IsTentacle);
  EXPECT_GT(beyond, 150) << "no arm reaching out";
  // Other fish swim about the screen.
  EXPECT_GT(
      picture.CountNear({picture.width / 2, picture.height / 2}, picture.height / 2, IsSalmon),
      300);
}

// The hint's white text on its dark blue box, high on the screen.
bool IsHintBox(glm::vec3 c) {
  return c.b > 0.2f && c.b < 0.45f && c.r < 0.15f && c.g > 0.1f && c.g < 0.3f;
}

TEST_F(WaterScreen, TheFirstDiveShowsTheHint) {
  for (int frame = 0; frame < 80; ++frame) engine.Step();  // 1.3 s: the hint is up
  const Picture picture = Shoot(2);
  ASSERT_FALSE(picture.IsEmpty());
  GameObject* box = Find(kUnderwaterHintName);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->transform().localScale(), glm::vec3(1.0f));
  EXPECT_GT(picture.CountNear({picture.width / 2, 310}, 120, IsHintBox), 5000);
}

// A person's first drag to swim puts the hint away: it never stays up for the whole dive.
TEST_F(WaterScreen, TheFirstDragToSwimPutsTheHintAway) {
  for (int frame = 0; frame < 80; ++frame) engine.Step();  // 1.3 s: the hint is up
  ASSERT_EQ(Find(kUnderwaterHintName)->transform().localScale(), glm::vec3(1.0f));
  engine.input().SetStickOverride(true, {0.7f, 0.7f});
  const Picture picture = Shoot(20);
  engine.input().SetStickOverride(false);
  ASSERT_FALSE(picture.IsEmpty());
  EXPECT_EQ(Find(kUnderwaterHintName)->transform().localScale(), glm::vec3(0.0f));
  // The sea's own blue stones pass for the box here and there; the box gave over 5000.
  EXPECT_LT(picture.CountNear({picture.width / 2, 310}, 120, IsHintBox), 1500);
}

}  // namespace
}  // namespace sushi
