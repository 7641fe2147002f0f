#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "actors/player.h"
#include "content/looks/player_templates.h"
#include "content/scenes/scene_registry.h"
#include "platform/engine.h"
#include "render/scene_look.h"
#include "screen_run.h"
#include "shipped_game.h"
#include "support/finished_tutorial.h"

namespace sushi {
namespace {

using testing::Picture;

struct SurroundingsView {
  const char* name;
  glm::vec3 position;  // where the save puts the player
  glm::ivec2 window;
};

void PrintTo(const SurroundingsView& view, std::ostream* out) {
  *out << view.name;
}

// The shipped restaurant past its tutorial, the player standing by a wall of the room: whatever
// the camera shows around the room is the level's own, never the empty clear colour.
class RestaurantSurroundingsScreen : protected testing::ShippedGame,
                                     public testing::ScreenRun,
                                     public ::testing::WithParamInterface<SurroundingsView> {
 protected:
  RestaurantSurroundingsScreen() {
    const SurroundingsView& view = GetParam();
    windowSize = view.window;
    testing::StoreTheTutorialFinished(store, level);
    StorePlayerAt(view.position);
    StartGame(engine, "Game");
  }

  // The share of the picture left in the clear colour: nothing drawn there.
  static float EmptyShare(const Picture& picture) {
    const glm::vec3 clear = SceneLook::ForScene("Game").clearColor;
    int empty = 0;
    for (int y = 0; y < picture.height; ++y) {
      for (int x = 0; x < picture.width; ++x) {
        const glm::vec3 c = picture.At(x, y);
        if (std::abs(c.r - clear.r) < 0.01f && std::abs(c.g - clear.g) < 0.01f &&
            std::abs(c.b - clear.b) < 0.01f) {
          ++empty;
        }
      }
    }
    return static_cast<float>(empty) / static_cast<float>(picture.width * picture.height);
  }
};

TEST_P(RestaurantSurroundingsScreen, TheViewShowsTheRestaurantAndItsSurroundingsNotEmptySpace) {
  const Picture picture = Shoot(testing::kFadedIn);
  ASSERT_FALSE(picture.IsEmpty());
  const glm::vec3 player = Find(kPlayerName)->transform().position();
  ASSERT_LT(glm::distance(player, GetParam().position), 0.3f) << "the save put the player there";
  // Without surroundings a third or more of the view is empty; with them only the narrow gap at
  // the foot of a wall, kept clear of the floor's edge, shows the clear colour, like a shadow.
  EXPECT_LT(EmptyShare(picture), 0.02f);
}

INSTANTIATE_TEST_SUITE_P(
    ByTheWalls, RestaurantSurroundingsScreen,
    ::testing::Values(SurroundingsView{"RightAislePortrait", {4.8f, 0.0f, 2.0f}, {540, 960}},
                      SurroundingsView{"RightAisleLandscape", {4.8f, 0.0f, 2.0f}, {960, 540}},
                      SurroundingsView{"LeftAisleLandscape", {-4.8f, 0.0f, -3.5f}, {960, 540}},
                      SurroundingsView{"BackCornerLandscape", {4.8f, 0.0f, 8.0f}, {960, 540}},
                      SurroundingsView{"FrontCornerLandscape", {-4.8f, 0.0f, -7.0f}, {960, 540}}),
    [](const ::testing::TestParamInfo<SurroundingsView>& param) {
      return std::string(param.param.name);
    });

}  // namespace
}  // namespace sushi
