#include <gtest/gtest.h>

#include <string>

#include "content/looks/fish_counter_panel.h"
#include "content/looks/money_panel.h"
#include "content/looks/player_templates.h"
#include "content/scenes/player_rig.h"
#include "content/scenes/scene_registry.h"
#include "content/scenes/tutorial_content.h"
#include "platform/camera/camera.h"
#include "platform/engine.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"
#include "screen_run.h"
#include "shipped_game.h"
#include "tutorial/money_goal.h"

namespace sushi {
namespace {

using testing::Picture;

bool IsBannerBox(glm::vec3 c) {
  return c.r < 0.3f && c.g < 0.25f && c.b < 0.25f;
}
bool IsBannerInk(glm::vec3 c) {
  return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f;
}

bool Overlap(const UiRect::Rect& a, const UiRect::Rect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

struct BannerView {
  const char* name;
  glm::ivec2 window;
};

void PrintTo(const BannerView& view, std::ostream* out) {
  *out << view.name;
}

// A new game of the shipped level with its first step shown, hint box and all, while a money goal
// runs: both boxes of the tutorial on the screen at once, with the rest of the HUD.
class MoneyGoalBannerScreen : protected testing::ShippedGame,
                              public testing::ScreenRun,
                              public ::testing::WithParamInterface<BannerView> {
 protected:
  MoneyGoalBannerScreen() {
    windowSize = GetParam().window;
    StartGame(engine, "Game");
  }

  glm::vec2 OnScreen(glm::vec3 world, const Picture& picture) {
    const glm::vec3 p = Camera::Main(engine)->WorldToScreenPoint(
        world, {static_cast<float>(picture.width), static_cast<float>(picture.height)});
    return {p.x, p.y};
  }
};

TEST_P(MoneyGoalBannerScreen, TheBannerSitsLowBesideTheHintBoxAndCoversNoOtherPartOfTheHud) {
  // 4 s in the first step is shown and the camera is back on the player; the goal asks for 900
  // with 500 in hand.
  const Picture picture = Shoot(240, [](Engine& e) {
    if (e.clock().frameCount() == 200) {
      if (MoneyGoal* goal = MoneyGoal::Instance.get()) goal->Set(0, 900, nullptr);
    }
  });
  ASSERT_FALSE(picture.IsEmpty());
  ASSERT_NE(Find(kBannerName)->transform().localScale(), glm::vec3(0.0f)) << "the goal runs";
  ASSERT_NE(Find(kHintBoxName)->transform().localScale(), glm::vec3(0.0f)) << "the step shows";
  EXPECT_EQ(Find(kBannerTextName)->GetComponent<UiText>()->text, "Earn $400");

  const UiRect::Rect banner = RectOf(kBannerName);
  const glm::vec2 screen(static_cast<float>(picture.width), static_cast<float>(picture.height));
  EXPECT_GE(banner.min.x, 0.0f);
  EXPECT_GE(banner.min.y, 0.0f);
  EXPECT_LE(banner.max.x, screen.x);
  EXPECT_LE(banner.max.y, screen.y);
  for (const char* other :
       {kMoneyPanelName, kFishCounterName, "Open Upgrades", kHintBoxName, kControlHintName}) {
    EXPECT_FALSE(Overlap(banner, RectOf(other))) << "the banner covers " << other;
  }
  // Low, with the hint box just under it: both of the tutorial's boxes read together, and the
  // counter with its customers at the top of the view stays clear.
  const UiRect::Rect hint = RectOf(kHintBoxName);
  EXPECT_GT(banner.min.y, screen.y * 0.5f) << "the banner sits in the upper half of the screen";
  EXPECT_LE(banner.max.y, hint.min.y);
  EXPECT_LT(hint.min.y - banner.max.y, screen.y * 0.05f) << "a gap between the two boxes";
  // Nor does it cover the player, from its feet to its head.
  const glm::vec3 player = Find(kPlayerName)->transform().position();
  for (const float height : {0.0f, 0.9f, 1.8f}) {
    const glm::vec2 p = OnScreen(player + glm::vec3(0.0f, height, 0.0f), picture);
    EXPECT_FALSE(p.x >= banner.min.x && p.x <= banner.max.x && p.y >= banner.min.y &&
                 p.y <= banner.max.y)
        << "the banner covers the player at height " << height;
  }
  // Drawn where it is laid out: its dark box with the white amount.
  const glm::ivec2 centre((banner.min + banner.max) * 0.5f);
  const int reach = static_cast<int>((banner.max.y - banner.min.y) * 0.4f);
  EXPECT_GT(picture.CountNear(centre, reach, IsBannerBox), reach * reach);
  EXPECT_GT(picture.CountNear(centre, reach, IsBannerInk), reach);
}

INSTANTIATE_TEST_SUITE_P(Windows, MoneyGoalBannerScreen,
                         ::testing::Values(BannerView{"portrait", {540, 960}},
                                           BannerView{"landscape", {960, 540}},
                                           BannerView{"desktop", {1280, 1024}}),
                         [](const ::testing::TestParamInfo<BannerView>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
}  // namespace sushi
