#include "tutorial/upgrades_tip.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "content/scenes/tutorial_content.h"
#include "core/game_manager.h"
#include "economy/money_manager.h"
#include "platform/engine.h"
#include "platform/ui/ui_text.h"
#include "shipped_level.h"
#include "tutorial/tutorial_trigger.h"

namespace sushi {
namespace {

using Json = nlohmann::json;

TEST(UpgradesTipData, TheTipIsReadWithItsDefaults) {
  Json json = testing::ShippedLevelJson();
  json["tutorial"] = Json::parse(R"({"steps": [{"target": "Counter"}]})");
  LevelData level;
  std::string error;
  ASSERT_TRUE(testing::ParseLevel(json, level, error)) << error;
  EXPECT_TRUE(level.tutorial.upgradesTip.isOn);
  EXPECT_EQ(level.tutorial.upgradesTip.afterStep, -1);
  EXPECT_FALSE(level.tutorial.upgradesTip.text.empty());

  json["tutorial"]["upgradesTip"] = Json::parse(R"({"text": "Shop", "afterStep": 0, "on": false})");
  ASSERT_TRUE(testing::ParseLevel(json, level, error)) << error;
  EXPECT_FALSE(level.tutorial.upgradesTip.isOn);
  EXPECT_EQ(level.tutorial.upgradesTip.afterStep, 0);
  EXPECT_EQ(level.tutorial.upgradesTip.text, "Shop");
}

TEST(UpgradesTipData, BrokenTipsNameThePlaceAndTheProblem) {
  const std::vector<testing::BrokenSection> cases = {
      {R"({"steps": [{"target": "Counter"}], "upgradesTip": {"afterStep": 1}})",
       "$.tutorial.upgradesTip.afterStep: no step 1: expected -1 (from the start) or a step from "
       "0 to 0"},
      {R"({"upgradesTip": {"afterStep": 0}})", "$.tutorial.upgradesTip.afterStep: no step 0"},
      {R"({"upgradesTip": {"afterStep": -2}})", "$.tutorial.upgradesTip.afterStep: "},
      {R"({"upgradesTip": {"text": 5}})", "$.tutorial.upgradesTip.text"},
      {R"({"upgradesTip": {"txt": "Shop"}})", "$.tutorial.upgradesTip.txt: unknown field"},
  };
  testing::ExpectSectionProblems("tutorial", cases);
}

// The real land scene of the shipped level with cards of its own (the cheapest open card costs
// 90; the dive card is cheaper but locked until speed and capacity reach level 1) and a tutorial
// of two steps on its obstacles, reported by hand. The store outlives each run.
class UpgradesTipTest : public testing::ChangedLevelTest {
 protected:
  static constexpr int kCheapest = 90;

  UpgradesTipTest() {
    json = testing::ShippedLevelJson();
    json["upgrades"] = Json::parse(R"({
      "speed": {"cost": [120, 900]},
      "capacity": {"cost": [90, 900]},
      "dive": {"cost": [40, 900],
               "requirements": [[{"card": "speed", "level": 1}, {"card": "capacity", "level": 1}],
                                [], []]}
    })");
    json["tutorial"] = Json::parse(R"({
      "steps": [{"target": "Counter"}, {"target": "Plant Back Left", "cost": 200}],
      "upgradesTip": {"text": "Go shopping", "afterStep": -1}
    })");
  }

  void Launch(int money) {
    store.SetInt(MoneyManager::kMoneyKey, money);
    LaunchLand(json);
  }
  GameObject* Find(const std::string& name) const {
    for (const auto& object : engine->objects()) {
      if (object->name() == name && !object->IsDestroyQueued()) return object.get();
    }
    return nullptr;
  }
  bool TipShown() const {
    const GameObject* tip = Find(kUpgradesTipName);
    return tip != nullptr && tip->transform().localScale() != glm::vec3(0.0f);
  }
  void Earn(int amount) { GameManager::Singleton->money->Add(amount); }

  Json json;
};

// Frame by frame from a new game: nothing while the balance is short of the cheapest open card,
// the tip the moment it covers it, and it stays while the money goes down again.
TEST_F(UpgradesTipTest, ThePointerShowsWhenTheFirstCardBecomesAffordable) {
  Launch(kCheapest - 1);
  ASSERT_NE(Find(kUpgradesTipName), nullptr);
  EXPECT_EQ(Find(kUpgradesTipTextName)->GetComponentInChildren<UiText>()->text, "Go shopping");
  StepSeconds(1.0);
  EXPECT_FALSE(TipShown()) << "the locked dive card at 40 does not count";
  Earn(1);
  EXPECT_TRUE(TipShown());
  Earn(-50);
  StepSeconds(0.5);
  EXPECT_TRUE(TipShown()) << "shown once, it waits for the panel";
  EXPECT_FALSE(store.HasKey(UpgradesTip::kDoneKey));
}

// A restart before the panel was opened points again; once it is opened, never again.
TEST_F(UpgradesTipTest, OpeningThePanelPutsThePointerAwayForGood) {
  Launch(kCheapest);
  ASSERT_TRUE(TipShown());
  Launch(kCheapest);
  ASSERT_TRUE(TipShown()) << "not yet opened: still pointing after a restart";
  GameManager::Singleton->OpenUpgrades();
  EXPECT_FALSE(TipShown());
  EXPECT_EQ(store.GetInt(UpgradesTip::kDoneKey), 1);
  GameManager::Singleton->CloseUpgrades();
  Earn(1000);
  StepSeconds(1.0);
  EXPECT_FALSE(TipShown());
  Launch(5000);
  StepSeconds(1.0);
  EXPECT_FALSE(TipShown()) << "the stored key keeps it away after a restart";
}

// A player who finds the panel before the tip could show needs no pointer later either.
TEST_F(UpgradesTipTest, APanelOpenedBeforeTheTipShowedKeepsItAway) {
  Launch(0);
  GameManager::Singleton->OpenUpgrades();
  EXPECT_EQ(store.GetInt(UpgradesTip::kDoneKey), 1);
  GameManager::Singleton->CloseUpgrades();
  Earn(kCheapest);
  EXPECT_FALSE(TipShown());
}

// With `afterStep`, the tip waits for the money goal after that step, whatever the balance; it
// shows as the goal is reached, and at once on a restart past it.
TEST_F(UpgradesTipTest, TheTipWaitsForTheGoalAfterItsStep) {
  json["tutorial"]["upgradesTip"]["afterStep"] = 0;
  Launch(500);
  StepSeconds(1.0);
  EXPECT_FALSE(TipShown()) << "step 0 is not done yet";
  Find("Counter")->GetComponent<TutorialTrigger>()->Execute(false);
  // The goal before step 1 (200) is met by the 500 in hand as it starts.
  EXPECT_EQ(store.GetInt("tutorial_goal0"), 1);
  EXPECT_TRUE(TipShown());
  Launch(500);
  EXPECT_TRUE(TipShown());
}

// A level may leave the tip out.
TEST_F(UpgradesTipTest, ALevelWithTheTipOffHasNone) {
  json["tutorial"]["upgradesTip"]["on"] = false;
  Launch(5000);
  EXPECT_EQ(Find(kUpgradesTipName), nullptr);
}

}  // namespace
}  // namespace sushi
