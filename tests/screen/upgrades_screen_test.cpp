#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/game_content.h"
#include "content/level_data.h"
#include "content/scene_registry.h"
#include "platform/engine.h"
#include "platform/store/memory_store.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_rect.h"
#include "screen_run.h"
#include "shipped_game.h"

namespace sushi {
namespace {

using testing::Picture;

// The shipped "Game" scene with the upgrades panel opened early: the speed card at its last level,
// the dive card locked (capacity below what it needs).
class UpgradesScreen : protected testing::ShippedGame, public testing::ScreenRun {
 protected:
  UpgradesScreen() {
    store.SetInt("speed_level", 9);
    store.SetInt("capacity_level", 1);
    StartGame(engine, "Game");
  }

  Picture ShootOpenPanel() {
    return Shoot(90, [](Engine& e) {
      if (e.clock().frameCount() == 30) ClickControl(e, kOpenUpgradesControl);
    });
  }

  UiRect::Rect RectOf(const std::string& name) {
    GameObject* object = Find(name);
    EXPECT_NE(object, nullptr) << name;
    return object != nullptr ? object->GetComponent<UiRect>()->ScreenRect() : UiRect::Rect{};
  }
  // The share of the rectangle's pixels that pass `test`.
  static float Share(const Picture& picture, const UiRect::Rect& rect,
                     const std::function<bool(glm::vec3)>& test) {
    const glm::ivec2 centre(rect.center());
    const int reach = static_cast<int>(std::min(rect.size().x, rect.size().y) / 2) - 2;
    const int side = 2 * reach + 1;
    return static_cast<float>(picture.CountNear(centre, reach, test)) /
           static_cast<float>(side * side);
  }
};

bool IsVeil(glm::vec3 c) {
  return c.r < 0.3f && c.g < 0.3f && c.b < 0.3f;
}
bool IsPaper(glm::vec3 c) {
  return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f;
}
bool IsPriceGreen(glm::vec3 c) {
  return c.g > 0.55f && c.g > c.r + 0.2f && c.g > c.b + 0.2f;
}
bool IsWhiteInk(glm::vec3 c) {
  return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f;
}

TEST_F(UpgradesScreen, ThePanelShowsThreeCardsOneLockedOneAtMax) {
  const Picture picture = ShootOpenPanel();
  ASSERT_FALSE(picture.IsEmpty());
  // The cards are large on a phone: each takes most of the screen's width.
  const UiRect::Rect speed = RectOf("Speed Card");
  EXPECT_GT(speed.size().x, 0.8f * static_cast<float>(picture.width));
  EXPECT_GT(speed.size().y, 0.15f * static_cast<float>(picture.height));

  EXPECT_GT(Share(picture, RectOf("Dive Lock"), IsVeil), 0.6f) << "the dive card is veiled";
  EXPECT_GT(Share(picture, RectOf("Capacity Card"), IsPaper), 0.3f) << "capacity is open";
  EXPECT_LT(Share(picture, RectOf("Capacity Card"), IsVeil), 0.05f);
  // "MAX" in white letters on the speed card's green price.
  const UiRect::Rect price = RectOf("Speed Price");
  EXPECT_GT(Share(picture, price, IsPriceGreen), 0.5f);
  EXPECT_GT(picture.CountNear(glm::ivec2(price.center()), 20, IsWhiteInk), 40);
}

TEST_F(UpgradesScreen, AClosedPanelDrawsNothingOfTheCards) {
  const Picture picture = Shoot(90);
  ASSERT_FALSE(picture.IsEmpty());
  // Only the scene shows there (a field's price sign may).
  EXPECT_LT(Share(picture, RectOf("Dive Lock"), IsVeil), 0.25f);
  EXPECT_LT(Share(picture, RectOf("Speed Price"), IsPriceGreen), 0.05f);
}

}  // namespace
}  // namespace sushi
