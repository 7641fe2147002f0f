#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/level_data.h"
#include "content/looks/money_panel.h"
#include "content/looks/player_templates.h"
#include "content/scenes/game_content.h"
#include "content/scenes/scene_registry.h"
#include "economy/payment_field.h"
#include "platform/camera/camera.h"
#include "platform/engine.h"
#include "platform/store/memory_store.h"
#include "platform/ui/ui_rect.h"
#include "screen_run.h"
#include "shipped_game.h"
#include "support/finished_tutorial.h"

namespace sushi {
namespace {

using testing::kFadedIn;
using testing::Picture;

constexpr const char* kFirstField = "Second Counter Field";
constexpr glm::vec3 kFirstFieldCentre{0.0f, 0.0f, -3.6f};

// The shipped "Game" scene on a fresh save past the tutorial (the camera stays on the player), in
// a real window: the balance at the top, the fields on the floor.
class MoneyScreen : protected testing::ShippedGame, public testing::ScreenRun {
 protected:
  MoneyScreen() {
    testing::StoreTheTutorialFinished(store, level);
    StartGame(engine, "Game");
  }

  glm::ivec2 OnScreen(const Picture& picture, glm::vec3 world) {
    const glm::vec3 p = Camera::Main(engine)->WorldToScreenPoint(
        world, glm::vec2(static_cast<float>(picture.width), static_cast<float>(picture.height)));
    return {static_cast<int>(p.x), static_cast<int>(p.y)};
  }
  glm::ivec2 CentreOf(const std::string& name) {
    return glm::ivec2(Find(name)->GetComponent<UiRect>()->ScreenRect().center());
  }
};

bool IsMoneyWhiteInk(glm::vec3 c) {
  return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f;
}
bool IsCoinGold(glm::vec3 c) {
  return c.r > 0.8f && c.g > 0.6f && c.b < 0.4f;
}
// The price's dark brown letters on the pale patch.
bool IsPriceInk(glm::vec3 c) {
  return c.r < 0.35f && c.g < 0.3f && c.b < 0.25f;
}

TEST_F(MoneyScreen, TheBalanceShowsAtTheTopBesideItsIcon) {
  const Picture picture = Shoot(kFadedIn);
  ASSERT_FALSE(picture.IsEmpty());
  const glm::ivec2 digits = CentreOf(kMoneyTextName);
  EXPECT_LT(digits.y, picture.height / 8) << "at the top of the screen";
  EXPECT_NEAR(digits.x, picture.width / 2, picture.width / 6);
  EXPECT_GT(picture.CountNear(digits, 20, IsMoneyWhiteInk), 60) << "the digits are drawn";
  EXPECT_GT(picture.CountNear(CentreOf(kMoneyIconName), 12, IsCoinGold), 100)
      << "the coin is drawn";
}

TEST_F(MoneyScreen, TheFirstFieldShowsItsPriceOnTheFloor) {
  const Picture picture = Shoot(kFadedIn);
  ASSERT_FALSE(picture.IsEmpty());
  const glm::ivec2 field = OnScreen(picture, kFirstFieldCentre);
  ASSERT_GT(field.y, picture.height / 2) << "in front of the player";
  EXPECT_GT(picture.CountNear(field, 40, IsPriceInk), 150) << "\"$150\" is drawn";
  // The fields that wait for it are hidden: no price beside it.
  const glm::ivec2 next = OnScreen(picture, kFirstFieldCentre + glm::vec3(2.1f, 0, 0));
  EXPECT_LT(picture.CountNear(next, 30, IsPriceInk), 20);
}

TEST_F(MoneyScreen, StandingOnTheFirstFieldRaisesTheSecondCounter) {
  // Walks down onto the field, stands there until it is bought, then looks on.
  const Picture picture = Shoot(320, [this](Engine& e) {
    GameObject* player = Find(kPlayerName);
    if (player == nullptr) return;
    const glm::vec3 to = kFirstFieldCentre - player->transform().position();
    const bool there = glm::length(glm::vec2(to.x, to.z)) < 0.15f;
    e.input().SetStickOverride(true,
                               there ? glm::vec2(0.0f) : glm::normalize(glm::vec2(to.x, to.z)));
  });
  ASSERT_FALSE(picture.IsEmpty());
  const PaymentField& field = *Find(kFirstField)->GetComponent<PaymentField>();
  ASSERT_TRUE(field.purchased());
  // The counter stands ahead on the right where only floor was (its foot shows below the hint
  // box); the third counter, beyond it, is not bought.
  const glm::ivec2 counter = OnScreen(picture, {2.8f, 0.45f, -1.39f});
  const glm::ivec2 twin = OnScreen(picture, {2.8f, 0.45f, 2.2f});
  ASSERT_GT(counter.x, 12);
  ASSERT_LT(twin.x, picture.width - 12);
  const glm::vec3 floor = picture.At(twin.x, twin.y);
  const auto isCounter = [floor](glm::vec3 c) {
    return c.r < 0.85f * floor.r && c.r > 0.25f * floor.r && c.r > c.g && c.g > c.b;
  };
  EXPECT_GT(picture.CountNear(counter, 10, isCounter), 300);
  EXPECT_LT(picture.CountNear(twin, 10, isCounter), 30);
}

}  // namespace
}  // namespace sushi
