#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "content/kinds/staff.h"
#include "content/level_data.h"
#include "content/scenes/game_content.h"
#include "content/scenes/scene_registry.h"
#include "logistics/carrier.h"
#include "logistics/stack.h"
#include "logistics/tray_stack.h"
#include "platform/camera/camera.h"
#include "platform/engine.h"
#include "platform/store/memory_store.h"
#include "screen_run.h"
#include "staff/helper.h"
#include "support/level_text.h"

namespace sushi {
namespace {

using testing::Picture;

// A small restaurant seen from the player's camera: a sushi table with its chef on the left, a
// counter on the right, and a helper between them who fetches the sushi lying on the table's
// output and carries it across on its trays.
std::string HelperLevel() {
  testing::LevelText text;
  text.products = {R"("sushi": { "icon": {"shape": "sushi", "color": "#f79d65"}, "cost": 4,
      "model": [{"mesh": "box", "color": "#fbf7ef", "scale": [0.36, 0.14, 0.22]},
                {"mesh": "box", "color": "#f79d65", "position": [0, 0.1, 0],
                 "scale": [0.4, 0.06, 0.26]}] })"};
  text.sections = {
      R"("camera": {"offset": [0, 12, -10], "eulerAngles": [50.19, 0, 0], "sharpness": 6})",
      R"("customers": { "offset": 6, "width": 4 })"};
  text.layout = {
      R"({ "kind": "spawn", "name": "Start", "position": [0, 0, -4.5] })",
      R"({ "kind": "stack", "name": "In", "position": [-2.2, 0, 0.4], "saveId": 1 })",
      R"({ "kind": "table", "name": "Kitchen", "position": [-2.2, 0, -1], "heading": 180,
           "input": "In", "output": "Out", "size": [1.8, 0.9, 0.9] })",
      R"({ "kind": "stack", "name": "Out", "position": [-2.2, 0, -2.2], "heading": 180,
           "saveId": 2, "take": true, "limit": 12, "pile": [0, 0.9, -1.2] })",
      R"({ "kind": "counter", "name": "Bar", "position": [2.2, 0, -1], "saveId": 3,
           "stack": "Bar Sushi", "pile": "Bar Money",
           "seats": [ { "offset": [0, 0, 1], "heading": 180 } ] })",
      R"({ "kind": "stack", "name": "Bar Sushi", "position": [2.2, 0, -2.2], "heading": 180,
           "saveId": 4, "type": "sushi", "limit": 12, "pile": [0, 0.8, -1.2] })",
      R"({ "kind": "moneyPile", "name": "Bar Money", "position": [3.4, 0, -2.2], "saveId": 5 })",
      R"({ "kind": "helper", "name": "Waiter", "position": [0, 0, -2.6], "heading": 180,
           "saveId": 6, "sources": ["Out"], "targets": ["Bar Sushi"], "capacity": 6 })",
  };
  return testing::Replace(text.Text(), R"("area": [-8, -8, 8, 8] })",
                          R"("area": [-8, -8, 8, 8], "color": "#d69e6b" })");
}

// Faded in, with the helper loaded at the table and on its way to the counter.
constexpr int kHelperShotFrame = 150;

class HelperScreen : public testing::ScreenRun {
 protected:
  HelperScreen() {
    std::string error;
    EXPECT_TRUE(ParseLevelData(HelperLevel(), "level.json", level, error)) << error;
    content = std::make_unique<GameContent>(level);
    engine.SetStore(&store);
    RegisterScenes(engine, *content);
    engine.log().SetEchoToStderr(false);
    engine.scenes().Load("Game");
    engine.Step();  // builds the scene and runs its first frame
    for (int i = 0; i < 6; ++i) Out().Add(level.kinds.FindProduct("sushi"), true);
  }

  Stack& Out() { return *Find("Out")->GetComponent<Stack>(); }
  Helper& Waiter() { return *Find("Waiter")->GetComponent<Helper>(); }
  glm::ivec2 OnScreen(glm::vec3 world, const Picture& picture) {
    const glm::vec3 p = Camera::Main(engine)->WorldToScreenPoint(
        world, glm::vec2(static_cast<float>(picture.width), static_cast<float>(picture.height)));
    return {static_cast<int>(p.x), static_cast<int>(p.y)};
  }

  LevelData level;
  std::unique_ptr<GameContent> content;
  MemoryStore store;
};

// Whether a colour is the helper's shirt (its default colour), lit or in shade: the hue counts.
bool IsHelperShirt(glm::vec3 c) {
  const float length = glm::length(c);
  if (length < 0.15f) return false;
  return glm::length(c / length - glm::normalize(glm::vec3(HelperValues{}.color))) < 0.08f;
}
// The trays' black lacquer.
bool IsHelperTrayLacquer(glm::vec3 c) {
  return c.r < 0.2f && c.g < 0.2f && c.b < 0.2f && std::abs(c.r - c.b) < 0.06f;
}

TEST_F(HelperScreen, AHelperCarriesSushiFromTheTableToTheCounterOnItsTrays) {
  const Picture picture = Shoot(kHelperShotFrame);
  ASSERT_FALSE(picture.IsEmpty());
  ASSERT_EQ(Waiter().task(), Helper::Task::ToTarget);
  EXPECT_EQ(Find("Waiter")->GetComponent<Carrier>()->count(), 6);

  const glm::vec3 at = Find("Waiter")->transform().position();
  // Its shirt at chest height, and the trays held out in front of it.
  const glm::ivec2 chest = OnScreen(at + glm::vec3(0, 0.75f, 0), picture);
  EXPECT_GT(picture.CountNear(chest, 18, IsHelperShirt), 40) << chest.x << ", " << chest.y;
  const glm::ivec2 hands =
      OnScreen(Find("Waiter")->GetComponent<Carrier>()->trayStack->transform().position(), picture);
  EXPECT_GT(picture.CountNear(hands, 24, IsHelperTrayLacquer), 20) << hands.x << ", " << hands.y;
}

}  // namespace
}  // namespace sushi
