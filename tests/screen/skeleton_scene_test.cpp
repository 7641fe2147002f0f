/*
 * Runs the skeleton scene in a real window and checks that what the engine holds also reaches the
 * screen. The tests take a position from the live objects, turn it into pixels and count pixels of
 * a telltale colour around it. Two tests change the scene before each frame and expect that colour
 * to be gone, which shows that the counts really come from the jacket and the title.
 */
#include <gtest/gtest.h>

#include "content/skeleton_scene.h"
#include "platform/camera/camera.h"
#include "platform/engine.h"
#include "platform/mesh_renderer.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"
#include "screen_run.h"

namespace sushi {
namespace {

using testing::Picture;

// The player's coral jacket, lit or in shade; nothing else in the room is this red.
bool IsJacket(glm::vec3 c) {
  // Ratios hold when shade dims all channels alike: (0.8, 0.3, 0.3) passes as 0.8 > 0.66, and at
  // half the light 0.4 > 0.33 still does.
  return c.r > 0.35f && c.r > 2.2f * c.g && c.r > 2.2f * c.b;
}

// The skeleton scene in a real window.
class SkeletonScreen : public testing::ScreenRun {
 protected:
  // This only loads the scene; its objects appear with the first step, so Find returns null until
  // then.
  SkeletonScreen() { Use("Game", BuildSkeletonScene); }

  glm::vec3 PlayerPosition() {
    GameObject* player = Find(kSkeletonPlayerName);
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

TEST_F(SkeletonScreen, FrameShowsARoomNotAnEmptyScreen) {
  const Picture picture = Shoot(5);
  ASSERT_FALSE(picture.IsEmpty());
  EXPECT_EQ(picture.width, 540);
  EXPECT_EQ(picture.height, 960);
  const auto histogram = picture.Histogram();
  int largest = 0;
  for (const auto& [color, count] : histogram) largest = std::max(largest, count);
  EXPECT_GT(histogram.size(), 200u) << "too few colours: flat or blank frame";
  // In a 540 x 960 frame, no single colour may reach 259200 pixels.
  EXPECT_LT(static_cast<float>(largest) / static_cast<float>(picture.width * picture.height), 0.5f)
      << "one colour fills most of the frame";
}

TEST_F(SkeletonScreen, PlayerIsDrawnWhereTheFollowCameraLooks) {
  const Picture picture = Shoot(5);
  ASSERT_FALSE(picture.IsEmpty());
  const glm::ivec2 player = PlayerOnScreen(picture);
  EXPECT_NEAR(player.x, picture.width / 2, picture.width / 10);
  EXPECT_NEAR(player.y, picture.height / 2, picture.height / 8);
  EXPECT_GT(picture.CountNear(player, 30, IsJacket), 150);
}

TEST_F(SkeletonScreen, ParkedFigureIsNotDrawn) {
  // The game parks visuals far below the floor instead of destroying them.
  const Picture picture = Shoot(5, [this](Engine&) {
    // Find gives null until the scene is built, hence the check.
    if (GameObject* pivot = Find("Pivot")) pivot->transform().setPosition({0.0f, -999.0f, 0.0f});
  });
  ASSERT_FALSE(picture.IsEmpty());
  // A reach of 480 from the middle takes in the whole 540 x 960 frame, so the jacket may not show
  // up anywhere.
  EXPECT_EQ(
      picture.CountNear({picture.width / 2, picture.height / 2}, picture.height / 2, IsJacket), 0);
}

TEST_F(SkeletonScreen, StickWalksThePlayerAndTheCameraFollows) {
  // Without this step there is no player yet: PlayerPosition would record a failure and return the
  // origin as the start.
  engine.Step();  // builds the scene
  const glm::vec3 start = PlayerPosition();
  const Picture picture = Shoot(90, [](Engine& e) {
    e.input().SetStickOverride(true, {0.0f, 1.0f});
  });
  ASSERT_FALSE(picture.IsEmpty());
  const glm::vec3 end = PlayerPosition();
  EXPECT_GT(end.z - start.z, 2.0f) << "the stick did not walk the player forward";
  // Projected with the camera as it stands after the walk, so a camera that had not followed would
  // put the player off the middle.
  const glm::ivec2 player = PlayerOnScreen(picture);
  EXPECT_NEAR(player.y, picture.height / 2, picture.height / 6) << "the camera stayed behind";
  EXPECT_GT(picture.CountNear(player, 30, IsJacket), 150);
}

// Indigo letters on the paper banner.
bool IsTitleInk(glm::vec3 c) {
  // The test is on blue's lead over the other channels, so white and grey fail at any brightness.
  return c.b > c.r + 0.15f && c.b > c.g + 0.1f;
}

TEST_F(SkeletonScreen, TitleTextIsDrawnWhereItIsLaidOut) {
  const Picture picture = Shoot(3);
  ASSERT_FALSE(picture.IsEmpty());
  const UiRect::Rect rect = Find(kSkeletonTitleName)->GetComponent<UiRect>()->ScreenRect();
  const glm::ivec2 centre(rect.center());
  // Half the title's height. For a height of 100 the reach is 50, and the blank check below looks
  // 150 under the centre with a reach of 25, clear of the title.
  const int reach = static_cast<int>(rect.size().y / 2);
  EXPECT_GT(picture.CountNear(centre, reach, IsTitleInk), 300);
  // Beside the banner there is no ink.
  EXPECT_EQ(picture.CountNear({centre.x, centre.y + 3 * reach}, reach / 2, IsTitleInk), 0);
}

TEST_F(SkeletonScreen, EmptiedTitleLeavesTheBannerBlank) {
  const Picture picture = Shoot(3, [this](Engine&) {
    // Only the text is emptied; the object stays, so its rectangle can still be read after the
    // run.
    if (GameObject* title = Find(kSkeletonTitleName)) title->GetComponent<UiText>()->text.clear();
  });
  ASSERT_FALSE(picture.IsEmpty());
  const UiRect::Rect rect = Find(kSkeletonTitleName)->GetComponent<UiRect>()->ScreenRect();
  // Zero here means the banner has no ink-coloured pixels of its own in this area.
  EXPECT_EQ(
      picture.CountNear(glm::ivec2(rect.center()), static_cast<int>(rect.size().y / 2), IsTitleInk),
      0);
}

}  // namespace
}  // namespace sushi
