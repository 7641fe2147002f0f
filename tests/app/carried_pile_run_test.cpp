// The shipped player's carried pile, filled at the shipped sushi output: two products a tray, so
// the fifth product brings a third tray, one level above the second, and the sixth (the player's
// capacity) fills it.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "actors/player.h"
#include "app/application.h"
#include "content/level_data.h"
#include "logistics/carrier.h"
#include "logistics/stack.h"
#include "logistics/tray.h"
#include "logistics/tray_stack.h"
#include "platform/engine.h"
#include "support/quiet_app.h"

namespace sushi {
namespace {

constexpr const char* kOutput = "SalmonSushi";

// What the pile shows: per tray, bottom first, its level and the heights of its products.
struct PileView {
  std::vector<float> levels;
  std::vector<std::vector<float>> productHeights;
};

PileView Look(const TrayStack& pile) {
  PileView view;
  for (const Handle<Tray>& each : pile.trayList) {
    const Tray* tray = each.get();
    if (tray == nullptr || !tray->gameObject().activeInHierarchy()) continue;
    view.levels.push_back((tray->transform().localPosition().y - pile.offset.y) / pile.space);
    std::vector<float> heights;
    for (const auto& shown : tray->trayProducts) {
      heights.push_back(shown.transform->transform().position().y);
    }
    view.productHeights.push_back(heights);
  }
  return view;
}

// Steps a second on: every flight has landed and the player stands still with its load.
void StepAWhile(Application& app) {
  for (int frame = 0; frame < 60; ++frame) app.Step();
}

class CarriedPileRun : public ::testing::Test {
 protected:
  CarriedPileRun() {
    std::string error;
    EXPECT_TRUE(LoadLevelData(std::string(SUSHI_TESTS_DIR) + "/../assets/level.json", level, error))
        << error;
  }
  LevelData level;
};

TEST_F(CarriedPileRun, TheFifthProductShowsAThirdTrayAboveTheSecondAndTheSixthFillsIt) {
  Scenario scenario;
  scenario.seed = 7;
  scenario.input.push_back({0.5, std::nullopt, "", kOutput, "$.input[0]"});
  Application app;
  ASSERT_TRUE(testing::StartQuiet(app, scenario, level, 7));
  Engine& engine = app.engine();
  app.Step();
  app.Step();
  Stack* output = nullptr;
  for (const auto& object : engine.objects()) {
    if (object->name() == kOutput) output = object->GetComponent<Stack>();
  }
  ASSERT_NE(output, nullptr);
  const ProductObject* nigiri = level.kinds.FindProduct("salmon_nigiri");
  ASSERT_NE(nigiri, nullptr);
  for (int i = 0; i < level.player.capacity; ++i) output->Add(nigiri, true);

  // Docked at the output, the player takes the sushi one by one; each count is looked at once
  // its product has landed (the pile shows it when the list changes).
  Player* player = engine.FindObjectOfType<Player>();
  ASSERT_NE(player, nullptr);
  const Carrier& hands = *player->carrier.get();
  const TrayStack& pile = *hands.trayStack.get();
  std::map<int, PileView> seen;
  for (int frame = 0; frame < 60 * 15 && hands.count() < level.player.capacity; ++frame) {
    app.Step();
    if (seen.count(hands.count()) == 0) seen[hands.count()] = Look(pile);
  }
  ASSERT_EQ(hands.count(), 6) << "the shipped player carries six";
  StepAWhile(app);
  const PileView six = Look(pile);
  app.Finish();

  ASSERT_EQ(seen[4].levels, (std::vector<float>{0, 1})) << "two full trays";
  const PileView& five = seen[5];
  ASSERT_EQ(five.levels, (std::vector<float>{0, 1, 2})) << "a third tray, one level up";
  EXPECT_EQ(five.productHeights[2].size(), 1u) << "the fifth product on it";
  ASSERT_EQ(six.levels, (std::vector<float>{0, 1, 2}));
  const std::vector<std::size_t> loads = {
      six.productHeights[0].size(), six.productHeights[1].size(), six.productHeights[2].size()};
  EXPECT_EQ(loads, (std::vector<std::size_t>{2, 2, 2}));
  // Each tray's products sit above those of the tray under it: nothing hides inside the pile.
  for (std::size_t t = 1; t < six.productHeights.size(); ++t) {
    for (const float y : six.productHeights[t]) {
      for (const float below : six.productHeights[t - 1]) {
        EXPECT_GT(y, below + pile.space * 0.5f) << "tray " << t;
      }
    }
  }
  // The top of the pile, where the next product would land, is above the third tray.
  const float top = pile.GetTrayPoint(false, -1).y;
  EXPECT_FLOAT_EQ((top - pile.offset.y) / pile.space, 3.0f);
}

}  // namespace
}  // namespace sushi
