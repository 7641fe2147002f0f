#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "actors/player.h"
#include "content/level_data.h"
#include "content/looks/player_templates.h"
#include "content/scenes/game_content.h"
#include "content/scenes/scene_registry.h"
#include "logistics/carrier.h"
#include "logistics/stack.h"
#include "logistics/sushi_table.h"
#include "logistics/tray.h"
#include "platform/anim/animator.h"
#include "platform/camera/camera.h"
#include "platform/engine.h"
#include "platform/store/memory_store.h"
#include "screen_run.h"
#include "shipped_game.h"
#include "support/finished_tutorial.h"

namespace sushi {
namespace {

using testing::Picture;

// Faded in, with the chef at work on the first sushi.
constexpr int kKitchenShotFrame = 90;

// The chef's white jacket and hat, lit or in shade.
bool IsChefWhite(glm::vec3 c) {
  return c.r > 0.7f && c.g > 0.7f && c.b > 0.65f && c.r - c.b < 0.12f;
}
// The trays' black lacquer.
bool IsTrayLacquer(glm::vec3 c) {
  return c.r < 0.2f && c.g < 0.2f && c.b < 0.2f && std::abs(c.r - c.b) < 0.06f;
}

// The shipped kitchen in a real window: the player beside the salmon drop-off with sushi on its
// trays, fish on the drop-off and the chef at work.
class KitchenScreen : protected testing::ShippedGame, public testing::ScreenRun {
 protected:
  KitchenScreen() {
    // The player starts between the drop-off and the table's output.
    StorePlayerAt({-1.6f, 0.0f, 2.0f});
    // Past the tutorial: the camera stays on the player.
    testing::StoreTheTutorialFinished(store, level);
    StartGame(engine, "Game");
    engine.Step();  // builds the scene and runs its first frame
    const ProductObject* salmon = level.kinds.FindProduct("salmon");
    const ProductObject* nigiri = level.kinds.FindProduct("salmon_nigiri");
    for (int i = 0; i < 4; ++i) Station<Stack>("SalmonDrop").Add(salmon, false);
    for (int i = 0; i < 5; ++i) ThePlayer().carrier.get()->Add(nigiri);
  }

  template <class T>
  T& Station(const std::string& name) {
    GameObject* object = Find(name);
    EXPECT_NE(object, nullptr) << name;
    return *object->GetComponent<T>();
  }
  Player& ThePlayer() { return *engine.FindObjectOfType<Player>(); }

  glm::ivec2 OnScreen(glm::vec3 world, const Picture& picture) {
    const glm::vec3 p = Camera::Main(engine)->WorldToScreenPoint(
        world, glm::vec2(static_cast<float>(picture.width), static_cast<float>(picture.height)));
    return {static_cast<int>(p.x), static_cast<int>(p.y)};
  }
};

TEST_F(KitchenScreen, ChefWorksBehindTheTableAndThePlayerCarriesAPileOfTrays) {
  const Picture picture = Shoot(kKitchenShotFrame);
  ASSERT_FALSE(picture.IsEmpty());

  SushiTable& table = Station<SushiTable>("SalmonTable");
  EXPECT_TRUE(table.state()) << "fish on the input and room on the output";
  EXPECT_TRUE(table.cheff.get()->GetBool("Sushi Preparation"));
  GameObject* chef = Find("Chef");
  ASSERT_NE(chef, nullptr);
  const glm::ivec2 chefBody =
      OnScreen(chef->transform().position() + glm::vec3(0, 1.0f, 0), picture);
  EXPECT_GT(picture.CountNear(chefBody, 25, IsChefWhite), 150) << "the chef in white";

  const Carrier& hands = *ThePlayer().carrier.get();
  EXPECT_EQ(hands.count(), 5);
  EXPECT_TRUE(ThePlayer().animator.get()->GetBool("Carry"));
  GameObject* pile = FindIn(kHandsName, ThePlayer().gameObject());
  ASSERT_NE(pile, nullptr);
  EXPECT_EQ(pile->GetComponentsInChildren<Tray>().size(), 3u) << "two products a tray";
  const glm::ivec2 trays = OnScreen(pile->transform().position() + glm::vec3(0, 0.25f, 0), picture);
  EXPECT_GT(picture.CountNear(trays, 30, IsTrayLacquer), 60) << "the trays in the hands";
}

}  // namespace
}  // namespace sushi
