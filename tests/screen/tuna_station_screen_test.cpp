#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "actors/player.h"
#include "content/kinds/economy.h"
#include "content/level_data.h"
#include "content/looks/fish_counter_panel.h"
#include "content/looks/money_panel.h"
#include "content/scenes/game_content.h"
#include "content/scenes/player_rig.h"
#include "content/scenes/scene_registry.h"
#include "economy/payment_field.h"
#include "logistics/stack.h"
#include "logistics/sushi_table.h"
#include "platform/anim/animator.h"
#include "platform/camera/camera.h"
#include "platform/engine.h"
#include "platform/ui/ui_rect.h"
#include "screen_run.h"
#include "shipped_game.h"
#include "support/finished_tutorial.h"

namespace sushi {
namespace {

using testing::Picture;

// Faded in, with the chef at work on the first tuna.
constexpr int kTunaShotFrame = 90;
// The field whose purchase unlocks tuna and raises its station.
constexpr const char* kTunaField = "Second Counter Field";

// The chef's white jacket and hat, lit or in shade.
bool IsTunaChefWhite(glm::vec3 c) {
  return c.r > 0.7f && c.g > 0.7f && c.b > 0.65f && c.r - c.b < 0.12f;
}
// A tuna's skin, lit or in shade: the hue of `skin` (the level's tuna, whose icon wears its
// model's colour) is what is compared, so the chef's apron and jacket do not count.
bool IsTunaSkin(glm::vec3 c, glm::vec3 skin) {
  const float length = glm::length(c);
  if (length < 0.2f) return false;
  return glm::length(c / length - glm::normalize(skin)) < 0.05f;
}

struct TunaView {
  const char* name;
  glm::ivec2 window;
  bool bought;
};

void PrintTo(const TunaView& view, std::ostream* out) {
  *out << view.name;
}

// The shipped kitchen past the tutorial in a real window, the player standing between the tuna
// station's two stacks, with or without the field that raises the station bought; with it, tuna
// lie on the drop-off for the chef.
class TunaStationScreen : protected testing::ShippedGame,
                          public testing::ScreenRun,
                          public ::testing::WithParamInterface<TunaView> {
 protected:
  TunaStationScreen() {
    windowSize = GetParam().window;
    testing::StoreTheTutorialFinished(store, level);
    const glm::vec3 at = Lookout();
    StorePlayerAt(at);
    if (GetParam().bought) {
      const LayoutEntry& field = *level.layout.Find(kTunaField);
      store.SetInt(PaymentField::PurchaseKey(field.Values<PaymentFieldValues>().saveId), 1);
    }
    StartGame(engine, "Game");
    // The scene is built and runs its first frame, then the stations its purchase shows theirs.
    engine.Step();
    engine.Step();
    if (GetParam().bought) {
      const ProductObject* tuna = level.kinds.FindProduct("tuna");
      for (int i = 0; i < 3; ++i) Station<Stack>("TunaDrop").Add(tuna, false);
    }
  }

  // Halfway between the two stacks' spots, in the reach of neither.
  glm::vec3 Lookout() const {
    const LayoutEntry* drop = level.layout.Find("TunaDrop");
    const LayoutEntry* sushi = level.layout.Find("TunaSushi");
    if (drop == nullptr || sushi == nullptr) return glm::vec3(0.0f);  // the test fails on them
    return (drop->position + sushi->position) * 0.5f;
  }

  template <class T>
  T& Station(const std::string& name) {
    GameObject* object = Find(name);
    EXPECT_NE(object, nullptr) << name;
    T* station = object != nullptr ? object->GetComponent<T>() : nullptr;
    if (station == nullptr) throw std::runtime_error("no station " + name);
    return *station;
  }

  glm::ivec2 OnScreen(glm::vec3 world, const Picture& picture) {
    const glm::vec3 p = Camera::Main(engine)->WorldToScreenPoint(
        world, glm::vec2(static_cast<float>(picture.width), static_cast<float>(picture.height)));
    return {static_cast<int>(p.x), static_cast<int>(p.y)};
  }

  // The screen's panels and controls that lie over the scene.
  std::vector<UiRect::Rect> Overlays() {
    std::vector<UiRect::Rect> rects;
    for (const char* name :
         {kMoneyPanelName, kFishCounterName, "Open Upgrades", kControlHintName}) {
      GameObject* object = Find(name);
      EXPECT_NE(object, nullptr) << name;
      if (object != nullptr) rects.push_back(object->GetComponent<UiRect>()->ScreenRect());
    }
    return rects;
  }
};

TEST_P(TunaStationScreen, TheTunaStationStandsInTheKitchenOnceItsFieldIsBought) {
  const Picture picture = Shoot(kTunaShotFrame);
  ASSERT_FALSE(picture.IsEmpty());
  const bool bought = GetParam().bought;

  for (const char* name : {"TunaDrop", "TunaTable", "TunaSushi"}) {
    ASSERT_NE(Find(name), nullptr) << name;
    EXPECT_EQ(Find(name)->activeInHierarchy(), bought) << name;
  }
  SushiTable& table = Station<SushiTable>("TunaTable");
  const glm::vec3 skin(level.kinds.FindProduct("tuna")->icon.color);
  const auto isTunaSkin = [skin](glm::vec3 c) { return IsTunaSkin(c, skin); };
  const glm::ivec2 chef = OnScreen(
      table.cheff.get()->gameObject().transform().position() + glm::vec3(0, 1.0f, 0), picture);
  const glm::ivec2 fish =
      OnScreen(Station<Stack>("TunaDrop").GetPoint(0, true) + glm::vec3(0, 0.1f, 0), picture);

  // Where the chef and the fish are, the screen shows the scene, not a panel over it.
  for (const glm::ivec2 point : {chef, fish}) {
    ASSERT_GT(point.x, 20);
    ASSERT_LT(point.x, picture.width - 20);
    ASSERT_GT(point.y, 20);
    ASSERT_LT(point.y, picture.height - 20);
    for (const UiRect::Rect& overlay : Overlays()) {
      EXPECT_FALSE(overlay.Contains(glm::vec2(point)))
          << point.x << ", " << point.y << " lies under a panel";
    }
  }

  if (bought) {
    EXPECT_TRUE(table.state()) << "tuna on the drop-off and room on the output";
    EXPECT_GT(picture.CountNear(chef, 25, IsTunaChefWhite), 150) << "the chef in white";
    EXPECT_GT(picture.CountNear(fish, 20, isTunaSkin), 60) << "tuna on the worktop";
  } else {
    EXPECT_LT(picture.CountNear(chef, 25, IsTunaChefWhite), 10) << "no chef before the purchase";
    EXPECT_LT(picture.CountNear(fish, 20, isTunaSkin), 10);
  }
}

INSTANTIATE_TEST_SUITE_P(BeforeAndAfterThePurchase, TunaStationScreen,
                         ::testing::Values(TunaView{"BoughtPortrait", {540, 960}, true},
                                           TunaView{"BoughtLandscape", {960, 540}, true},
                                           TunaView{"NotBoughtPortrait", {540, 960}, false},
                                           TunaView{"NotBoughtLandscape", {960, 540}, false}),
                         [](const ::testing::TestParamInfo<TunaView>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
}  // namespace sushi
