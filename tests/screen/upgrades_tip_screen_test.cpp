#include <gtest/gtest.h>

#include <string>

#include "content/looks/fish_counter_panel.h"
#include "content/looks/money_panel.h"
#include "content/scenes/tutorial_content.h"
#include "core/game_manager.h"
#include "platform/engine.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"
#include "screen_run.h"
#include "shipped_game.h"
#include "tutorial/money_goal.h"
#include "tutorial/upgrades_tip.h"

namespace sushi {
namespace {

using testing::Picture;

// The tip's gold arrow, the box's dark panel and its white text.
bool IsTipArrow(glm::vec3 c) {
  return c.r > 0.85f && c.g > 0.6f && c.g < 0.9f && c.b < 0.35f;
}
bool IsTipBox(glm::vec3 c) {
  return c.r < 0.3f && c.g < 0.25f && c.b < 0.25f;
}
bool IsTipInk(glm::vec3 c) {
  return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f;
}

bool Overlap(const UiRect::Rect& a, const UiRect::Rect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

struct TipView {
  const char* name;
  glm::ivec2 window;
};

void PrintTo(const TipView& view, std::ostream* out) {
  *out << view.name;
}

// The shipped level as a player who has bought the first counter finds it: the goal after the
// first step is met (where the shipped tip waits) and there is money for any card.
class UpgradesTipScreen : protected testing::ShippedGame,
                          public testing::ScreenRun,
                          public ::testing::WithParamInterface<TipView> {
 protected:
  UpgradesTipScreen() {
    windowSize = GetParam().window;
    store.SetInt(MoneyGoal::GoalKey(level.tutorial.upgradesTip.afterStep), 1);
    store.SetInt("money", 5000);
    StartGame(engine, "Game");
  }
};

TEST_P(UpgradesTipScreen, AnArrowAndItsTextPointAtTheUpgradesButton) {
  const Picture picture = Shoot(testing::kFadedIn);
  ASSERT_FALSE(picture.IsEmpty());
  const UpgradesTip* tip = engine.FindObjectOfType<UpgradesTip>();
  ASSERT_NE(tip, nullptr);
  ASSERT_TRUE(tip->isShown());
  EXPECT_EQ(Find(kUpgradesTipTextName)->GetComponentInChildren<UiText>()->text,
            level.tutorial.upgradesTip.text);

  // The arrow stands just left of the button, at its height, and points at it.
  const UiRect::Rect button = RectOf("Open Upgrades");
  const UiRect::Rect arrow = RectOf("Upgrades Tip Arrow");
  EXPECT_LE(arrow.max.x, button.min.x);
  EXPECT_LT(button.min.x - arrow.max.x, button.size().x * 0.3f) << "close to the button";
  EXPECT_NEAR(arrow.center().y, button.center().y, button.size().y * 0.1f);
  // Its head (the gold reaching farthest right) lies on the button's side of its middle.
  const glm::ivec2 middle(arrow.center());
  const int reach = static_cast<int>(arrow.size().x * 0.45f);
  const int right = picture.CountNear(middle + glm::ivec2(reach / 2, 0), reach / 2, IsTipArrow);
  const int left = picture.CountNear(middle - glm::ivec2(reach / 2, 0), reach / 2, IsTipArrow);
  EXPECT_GT(right + left, reach * reach / 2) << "the arrow is drawn";
  EXPECT_GT(right, left) << "it points right, at the button";

  // The text under it reads on its dark box and hides nothing else of the heads-up display.
  const UiRect::Rect box = RectOf(kUpgradesTipTextName);
  const glm::vec2 screen(static_cast<float>(picture.width), static_cast<float>(picture.height));
  EXPECT_GE(box.min.x, 0.0f);
  EXPECT_LE(box.max.x, screen.x);
  for (const char* other : {kMoneyPanelName, kFishCounterName, "Open Upgrades", "Mute Button",
                            kHintBoxName, kBannerName}) {
    EXPECT_FALSE(Overlap(box, RectOf(other))) << "the tip covers " << other;
    EXPECT_FALSE(Overlap(arrow, RectOf(other))) << "the arrow covers " << other;
  }
  const glm::ivec2 centre(box.center());
  const int half = static_cast<int>(box.size().y * 0.4f);
  EXPECT_GT(picture.CountNear(centre, half, IsTipBox), half * half);
  EXPECT_GT(picture.CountNear(centre, half, IsTipInk), half);
}

// Opened once, the panel takes the tip away: the next frames show no arrow there.
TEST_P(UpgradesTipScreen, OpeningThePanelTakesTheTipAway) {
  const Picture picture = Shoot(testing::kFadedIn + 30, [](Engine& e) {
    if (e.clock().frameCount() == 60) GameManager::Singleton->OpenUpgrades();
    if (e.clock().frameCount() == 70) GameManager::Singleton->CloseUpgrades();
  });
  ASSERT_FALSE(picture.IsEmpty());
  EXPECT_FALSE(engine.FindObjectOfType<UpgradesTip>()->isShown());
  // Where the arrow stood, half a button's width left of the button.
  const UiRect::Rect button = RectOf("Open Upgrades");
  const glm::ivec2 stood(static_cast<int>(button.min.x - button.size().x * 0.5f),
                         static_cast<int>(button.center().y));
  EXPECT_LT(picture.CountNear(stood, static_cast<int>(button.size().x * 0.25f), IsTipArrow), 20);
}

INSTANTIATE_TEST_SUITE_P(Windows, UpgradesTipScreen,
                         ::testing::Values(TipView{"portrait", {540, 960}},
                                           TipView{"landscape", {960, 540}}),
                         [](const ::testing::TestParamInfo<TipView>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
}  // namespace sushi
