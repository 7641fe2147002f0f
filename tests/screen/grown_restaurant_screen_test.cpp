#include <gtest/gtest.h>

#include <map>
#include <string>

#include "actors/game_camera.h"
#include "content/kinds/logistics.h"
#include "content/kinds/staff.h"
#include "content/level/layout.h"
#include "economy/money.h"
#include "economy/money_stack.h"
#include "logistics/stack.h"
#include "platform/camera/camera.h"
#include "platform/camera/camera_rig.h"
#include "platform/camera/follow_camera.h"
#include "screen_run.h"
#include "shipped_game.h"
#include "staff/helper.h"

namespace sushi {
namespace {

using testing::Picture;

// The shipped restaurant with every field bought, after a minute of play: six counters, the four
// kitchens and the three helpers at work, seen from high above the middle of the grown room (the
// test's own view: the game's camera follows the player).
class GrownRestaurantScreen : protected testing::ShippedGame, public testing::ScreenRun {
 protected:
  GrownRestaurantScreen() {
    windowSize = {960, 720};
    for (const LayoutEntry* field : level.layout.InScene("land", "paymentField")) {
      for (const auto& [key, id] : field->kind->saveIds(*field)) {
        if (key == "saveId") store.SetInt("purchase" + std::to_string(id), 1);
      }
    }
    engine.events().SetSink(
        [this](std::string_view name, GameEvents::Fields fields) {
          if (name == "helper.pickup") ++pickups[fields["name"].get<std::string>()];
        },
        nullptr);
    StartGame(engine, "Game");
    engine.Step();  // builds the scene and runs its first frame
    FillTheKitchens();
    for (int frame = 0; frame < 60 * 60; ++frame) engine.Step();
  }

  // Fills every table's output with sushi, as a busy kitchen would: what the helpers carry.
  void FillTheKitchens() {
    for (const LayoutEntry* table : level.layout.InScene("land", "table")) {
      const TableValues& values = table->Values<TableValues>();
      const StackValues& input = level.layout.Find(values.input)->Values<StackValues>();
      const ProductObject* sushi = input.product != nullptr ? input.product->convert : nullptr;
      ASSERT_NE(sushi, nullptr) << table->name << " makes nothing";
      Stack& output = *Find(values.output)->GetComponent<Stack>();
      while (!output.IsFull(0)) output.Add(sushi, true);
    }
  }

  // Turns the follow camera off and looks down on the room from above its middle. The money piles
  // are hidden: a minute of pay with no one to pick it up stacks them tall enough to hide a helper
  // standing behind one, wherever the helper happens to be at the shot.
  void LookDownOnTheRoom() {
    for (MoneyStack* pile : engine.FindObjectsOfType<MoneyStack>()) {
      for (const Handle<Money>& bundle : pile->list) {
        if (Money* money = bundle.get()) money->gameObject().SetActive(false);
      }
    }
    for (CameraRig* rig : engine.FindObjectsOfType<CameraRig>()) rig->setEnabled(false);
    for (FollowCamera* follow : engine.FindObjectsOfType<FollowCamera>()) follow->setEnabled(false);
    for (GameCamera* game : engine.FindObjectsOfType<GameCamera>()) game->setEnabled(false);
    Transform& view = Camera::Main(engine)->transform();
    view.setPosition({1.5f, 27.0f, -13.0f});
    view.setEulerAngles({62.0f, 0.0f, 0.0f});
  }

  glm::ivec2 OnScreen(glm::vec3 world, const Picture& picture) {
    const glm::vec3 p = Camera::Main(engine)->WorldToScreenPoint(
        world, {static_cast<float>(picture.width), static_cast<float>(picture.height)});
    return {static_cast<int>(p.x), static_cast<int>(p.y)};
  }
  bool Inside(glm::ivec2 at, const Picture& picture) {
    return at.x >= 0 && at.y >= 0 && at.x < picture.width && at.y < picture.height;
  }

  std::map<std::string, int> pickups;
};

// Whether a colour has the hue of `shirt`, lit or in shade.
bool HasShirtHue(glm::vec3 c, glm::vec3 shirt) {
  const float length = glm::length(c);
  if (length < 0.15f) return false;
  return glm::length(c / length - glm::normalize(shirt)) < 0.08f;
}

TEST_F(GrownRestaurantScreen, ShowsEveryCounterKitchenAndHelperAtWork) {
  const std::vector<const LayoutEntry*> helpers = level.layout.InScene("land", "helper");
  ASSERT_GE(helpers.size(), 3u);
  for (const LayoutEntry* helper : helpers) {
    EXPECT_GT(pickups[helper->name], 0) << helper->name << " has carried nothing in a minute";
  }
  LookDownOnTheRoom();
  const Picture picture = Shoot(testing::kFadedIn, [this](Engine&) { LookDownOnTheRoom(); });
  ASSERT_FALSE(picture.IsEmpty());

  for (const char* kind : {"counter", "table"}) {
    for (const LayoutEntry* entry : level.layout.InScene("land", kind)) {
      EXPECT_TRUE(Inside(OnScreen(entry->position, picture), picture))
          << entry->name << " is out of the view";
    }
  }
  for (const LayoutEntry* entry : helpers) {
    const glm::vec3 shirt(entry->Values<HelperValues>().color);
    const glm::ivec2 at = OnScreen(Find(entry->name)->transform().position(), picture);
    ASSERT_TRUE(Inside(at, picture)) << entry->name << " is out of the view";
    EXPECT_GT(picture.CountNear(at, 20, [shirt](glm::vec3 c) { return HasShirtHue(c, shirt); }), 6)
        << entry->name << " at " << at.x << ", " << at.y;
  }
}

}  // namespace
}  // namespace sushi
