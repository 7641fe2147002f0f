#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/level_data.h"
#include "content/looks/player_templates.h"
#include "content/scenes/game_content.h"
#include "content/scenes/player_rig.h"
#include "content/scenes/scene_registry.h"
#include "platform/camera/camera.h"
#include "platform/engine.h"
#include "platform/mesh_renderer.h"
#include "platform/store/memory_store.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"
#include "screen_run.h"
#include "shipped_game.h"
#include "support/finished_tutorial.h"

namespace sushi {
namespace {

using testing::kFadedIn;
using testing::Picture;

// The player's coral jacket, lit or in shade; nothing else in the room is this red.
bool IsJacket(glm::vec3 c) {
  return c.r > 0.35f && c.r > 2.2f * c.g && c.r > 2.2f * c.b;
}

// The real "Game" scene of the shipped level, on a save past the tutorial (the camera stays on
// the player), in a real window.
class GameSceneScreen : protected testing::ShippedGame, public testing::ScreenRun {
 protected:
  GameSceneScreen() {
    testing::StoreTheTutorialFinished(store, level);
    StartGame(engine, "Game");
  }

  glm::vec3 PlayerPosition() {
    GameObject* player = Find(kPlayerName);
    EXPECT_NE(player, nullptr);
    return player != nullptr ? player->transform().position() : glm::vec3(0.0f);
  }

  // Where the player's body is on the screen, in pixels from the top left.
  glm::ivec2 PlayerOnScreen(const Picture& picture) {
    const glm::vec3 body = PlayerPosition() + glm::vec3(0, 0.8f, 0);
    const glm::vec3 p = Camera::Main(engine)->WorldToScreenPoint(
        body, glm::vec2(static_cast<float>(picture.width), static_cast<float>(picture.height)));
    return {static_cast<int>(p.x), static_cast<int>(p.y)};
  }
};

TEST_F(GameSceneScreen, FrameShowsARoomNotAnEmptyScreen) {
  const Picture picture = Shoot(kFadedIn);
  ASSERT_FALSE(picture.IsEmpty());
  EXPECT_EQ(picture.width, 540);
  EXPECT_EQ(picture.height, 960);
  const auto histogram = picture.Histogram();
  int largest = 0;
  for (const auto& [color, count] : histogram) largest = std::max(largest, count);
  EXPECT_GT(histogram.size(), 200u) << "too few colours: flat or blank frame";
  // The restaurant's floor is one flat colour filling most of the view; the counter, the player
  // and the controls must still show.
  EXPECT_LT(static_cast<float>(largest) / static_cast<float>(picture.width * picture.height), 0.95f)
      << "one colour fills most of the frame";
}

TEST_F(GameSceneScreen, PlayerIsDrawnWhereTheFollowCameraLooks) {
  const Picture picture = Shoot(kFadedIn);
  ASSERT_FALSE(picture.IsEmpty());
  const glm::ivec2 player = PlayerOnScreen(picture);
  EXPECT_NEAR(player.x, picture.width / 2, picture.width / 10);
  EXPECT_NEAR(player.y, picture.height / 2, picture.height / 8);
  EXPECT_GT(picture.CountNear(player, 30, IsJacket), 150);
}

TEST_F(GameSceneScreen, ParkedFigureIsNotDrawn) {
  // The game parks visuals far below the floor instead of destroying them.
  const Picture picture = Shoot(kFadedIn, [this](Engine&) {
    GameObject* player = Find(kPlayerName);
    if (GameObject* pivot = player != nullptr ? FindIn("Pivot", *player) : nullptr) {
      pivot->transform().setPosition({0.0f, -999.0f, 0.0f});
    }
  });
  ASSERT_FALSE(picture.IsEmpty());
  EXPECT_EQ(
      picture.CountNear({picture.width / 2, picture.height / 2}, picture.height / 2, IsJacket), 0);
}

TEST_F(GameSceneScreen, StickWalksThePlayerAndTheCameraFollows) {
  engine.Step();  // builds the scene
  const glm::vec3 start = PlayerPosition();
  const Picture picture = Shoot(90, [](Engine& e) {
    e.input().SetStickOverride(true, {0.0f, 1.0f});
  });
  ASSERT_FALSE(picture.IsEmpty());
  const glm::vec3 end = PlayerPosition();
  EXPECT_GT(end.z - start.z, 2.0f) << "the stick did not walk the player forward";
  const glm::ivec2 player = PlayerOnScreen(picture);
  EXPECT_NEAR(player.y, picture.height / 2, picture.height / 6) << "the camera stayed behind";
  EXPECT_GT(picture.CountNear(player, 30, IsJacket), 150);
}

// The white letters of the stick's hint.
bool IsHintInk(glm::vec3 c) {
  return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f;
}

TEST_F(GameSceneScreen, HintTextIsDrawnWhereItIsLaidOut) {
  const Picture picture = Shoot(kFadedIn);
  ASSERT_FALSE(picture.IsEmpty());
  const UiRect::Rect rect = Find(kControlHintName)->GetComponent<UiRect>()->ScreenRect();
  const glm::ivec2 centre(rect.center());
  const int reach = static_cast<int>(rect.size().y / 2);
  EXPECT_GT(picture.CountNear(centre, reach, IsHintInk), 150);
  // Above the hint there is no ink.
  EXPECT_EQ(picture.CountNear({centre.x, centre.y - 3 * reach}, reach / 2, IsHintInk), 0);
}

TEST_F(GameSceneScreen, EmptiedHintLeavesNoInk) {
  const Picture picture = Shoot(kFadedIn, [this](Engine&) {
    if (GameObject* hint = Find(kControlHintName)) hint->GetComponent<UiText>()->text.clear();
  });
  ASSERT_FALSE(picture.IsEmpty());
  const UiRect::Rect rect = Find(kControlHintName)->GetComponent<UiRect>()->ScreenRect();
  EXPECT_EQ(
      picture.CountNear(glm::ivec2(rect.center()), static_cast<int>(rect.size().y / 2), IsHintInk),
      0);
}

}  // namespace
}  // namespace sushi
