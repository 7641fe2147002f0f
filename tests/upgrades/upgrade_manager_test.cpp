/*
 * Drives the upgrades panel through the scene fixture: a test puts levels and money in the store,
 * launches, opens the panel and presses a card's control. Opening refreshes the cards from the
 * catcher's levels, and an accepted press raises a level, takes the price and refreshes again. The
 * tests then read the results from card texts, balance, store, trace events and publisher. Stored
 * values must be set before the launch that loads them, while limits and cost pairs are changed
 * after it, because building the scene assigns them.
 */
#include "upgrades/upgrade_manager.h"

#include <limits>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "upgrades/upgrades_scene.h"

namespace sushi {
namespace {

using ::testing::ElementsAre;
using testing::UpgradesScene;
using Notification = RecordingPublisher::Notification;

class UpgradePanel : public UpgradesScene {};

TEST_F(UpgradePanel, CardsShowWhatTheyWereBuiltWithUntilThePanelIsShown) {
  store.SetInt("speed_level", 2);
  Launch();
  StepSeconds(1.0);
  EXPECT_EQ(Texts(*speed), "built built");
  EXPECT_EQ(speed->max(), 0) << "never refreshed, so it sells nothing";
  // Called directly because a hidden panel takes no presses. The balance of 500 would cover the
  // price, so it is the card's maximum of 0 that stops the sale.
  manager->Purchase(UpgradeManager::Kind::Speed);
  EXPECT_EQ(instance->catcher().upgrades.speedLevel, 2);
  EXPECT_EQ(balance->money, 500);

  Open();
  EXPECT_EQ(Texts(*speed), "Level 3 $300");
  // Each showing refreshes again: a level raised meanwhile shows at once.
  hub->CloseUpgrades();
  // Written straight to the catcher, bypassing the purchase and its refresh, so only the next
  // showing can bring the new level to the card.
  instance->catcher().upgrades.speedLevel = 3;
  hub->OpenUpgrades();
  EXPECT_EQ(Texts(*speed), "Level 4 $400");
}

// The price is the pair's first value plus the span times level / maximum: level 2 of 5 on {100,
// 600} costs 100 + 500 * 0.4 = 300. The text shows the level plus one, and MAX replaces the price
// from maximum - 1 on, so level 4 of 5 sells nothing while level 4 of 6 still does.
TEST_F(UpgradePanel, TextsAndPricesFollowTheLevelsAndTheCostPairs) {
  struct Case {
    const char* name;
    int level;
    glm::ivec2 cost;
    int max;
    const char* texts;
  };
  const std::vector<Case> cases = {
      {"fresh install", 0, {100, 600}, 5, "Level 1 $100"},
      {"two of five", 2, {100, 600}, 5, "Level 3 $300"},
      {"the last level sells nothing", 4, {100, 600}, 5, "Level 5 MAX"},
      {"a stored level past the maximum", 7, {100, 600}, 5, "Level 8 MAX"},
      {"14.67 truncates to 14", 4, {10, 17}, 6, "Level 5 $14"},
      {"a falling price", 1, {600, 100}, 5, "Level 2 $500"},
  };
  Launch();
  for (const Case& c : cases) {
    instance->catcher().upgrades.speedLevel = c.level;
    instance->catcher().upgrades.speedMax = c.max;
    manager->speedCost = c.cost;
    // The panel is not closed between cases, so opening it has to refresh the cards even when it
    // is already showing.
    Open();
    EXPECT_EQ(Texts(*speed), c.texts) << c.name;
    EXPECT_EQ(speed->lockGroup->alpha(), 0.0f) << c.name << ": the speed card needs nothing";
  }
}

TEST_F(UpgradePanel, PressingSpeedBuysTheNextLevelForItsPrice) {
  Launch();
  EXPECT_FALSE(Press("UpgradeSpeed")) << "the panel is hidden";
  Open();
  const float before = instance->catcher().speed();
  ASSERT_TRUE(Press("UpgradeSpeed"));
  EXPECT_EQ(instance->catcher().upgrades.speedLevel, 1);
  EXPECT_EQ(store.GetInt("speed_level"), 1);
  EXPECT_EQ(store.GetInt("capacity_level"), 0) << "all three levels are saved";
  EXPECT_TRUE(store.HasKey("dive_level"));
  EXPECT_EQ(balance->money, 400);
  EXPECT_EQ(store.GetInt("money"), 400);
  EXPECT_EQ(Texts(*speed), "Level 2 $200");
  // The next dive swims faster: 4 + 4 * 0.2.
  EXPECT_FLOAT_EQ(before, 4.0f);
  EXPECT_FLOAT_EQ(instance->catcher().speed(), 4.8f);
  ASSERT_EQ(EventsNamed("upgrade").size(), 1u);
  // The event carries the level reached and the price paid for it, not the 200 that the card now
  // asks for the next one.
  EXPECT_EQ(EventsNamed("upgrade")[0].fields.dump(), R"({"kind":"speed","level":1,"cost":100})");
}

TEST_F(UpgradePanel, APurchaseNeedsTheWholePriceAndALevelBelowTheLast) {
  struct Case {
    const char* name;
    int money;
    int level;
    int levelAfter;
    int moneyAfter;
  };
  const std::vector<Case> cases = {
      {"exactly the price", 300, 2, 3, 0},
      {"one short", 299, 2, 2, 299},
      {"the last level", 5000, 4, 4, 5000},
  };
  Launch();
  for (const Case& c : cases) {
    balance->money = c.money;
    instance->catcher().upgrades.speedLevel = c.level;
    // Removes what an earlier case saved, so finding the key afterwards proves that this very
    // press wrote it.
    store.DeleteKey("speed_level");
    Open();
    Press("UpgradeSpeed");
    EXPECT_EQ(instance->catcher().upgrades.speedLevel, c.levelAfter) << c.name;
    EXPECT_EQ(balance->money, c.moneyAfter) << c.name;
    EXPECT_EQ(store.HasKey("speed_level"), c.level != c.levelAfter) << c.name;
  }
}

// The shown level is the level plus one, which would overflow at the largest int, so it is held
// there. The smallest int becomes -2147483647, and its price is that of level 0, the pair's first
// value of 50.
TEST_F(UpgradePanel, StoredLevelsAtTheEndsOfAnIntShowAndSellNothingWithoutWrapping) {
  // A hand-edited save or a scenario's store may hold any int as a level.
  constexpr int kMost = std::numeric_limits<int>::max();
  constexpr int kLeast = std::numeric_limits<int>::lowest();
  store.SetInt("speed_level", kMost);
  store.SetInt("capacity_level", kLeast);
  store.SetInt("dive_level", kMost);
  store.SetInt("money", 5000);
  Launch();
  // Set after the launch because the scene gives every kind a maximum of 5. Here level and maximum
  // are both the largest int, so the last-level check is exercised at the limit too.
  instance->catcher().upgrades.speedMax = kMost;
  Open();
  EXPECT_EQ(Texts(*speed), "Level 2147483647 MAX") << "the shown level stops at the top";
  EXPECT_EQ(Texts(*capacity), "Level -2147483647 $50");
  EXPECT_EQ(Texts(*dive), "Level 2147483647 MAX");
  Press("UpgradeSpeed");
  Press("UpgradeDive");
  EXPECT_EQ(instance->catcher().upgrades.speedLevel, kMost);
  EXPECT_EQ(instance->catcher().upgrades.diveLevel, kMost);
  EXPECT_TRUE(EventsNamed("upgrade").empty()) << "nothing is sold past the last level";
}

TEST(UpgradePrices, TheWidestCostPairsStayWithinAnInt) {
  constexpr int kMost = std::numeric_limits<int>::max();
  // The level file's dearest pair is exact; code may set more, and a float rounds an int's
  // largest up to 2^31: the price stops at the top instead.
  EXPECT_EQ(UpgradeManager::get({99999, 99999}, 0.5f), 99999);
  EXPECT_EQ(UpgradeManager::get({0, 99999}, 1.0f), 99999);
  EXPECT_EQ(UpgradeManager::get({kMost, kMost}, 1.0f), kMost);
  EXPECT_EQ(UpgradeManager::get({0, kMost}, 1.0f), kMost);
}

TEST_F(UpgradePanel, TheDiveCardStaysLockedUntilTheSpeedCardShowsLevelTwo) {
  store.SetInt("money", 5000);
  store.SetInt("speed_level", 1);
  Launch();
  Open();
  // A requirement is compared with the level itself, not with the shown number, which is one
  // higher. At speed level 1 the card already reads "Level 2", yet the requirement of 2 is unmet
  // until the next purchase.
  EXPECT_EQ(dive->lockGroup->alpha(), 1.0f);
  EXPECT_FALSE(dive->Available());
  Press("UpgradeDive");
  EXPECT_EQ(instance->catcher().upgrades.diveLevel, 0);

  // The speed card refreshes first, so the lock lifts in the refresh of this purchase.
  Press("UpgradeSpeed");
  EXPECT_TRUE(dive->Available());
  // Available() changes with the refresh, but the lock's alpha fades, so time must pass before it
  // reads 0.
  StepSeconds(0.25);
  EXPECT_EQ(dive->lockGroup->alpha(), 0.0f);
  Press("UpgradeDive");
  EXPECT_EQ(instance->catcher().upgrades.diveLevel, 1);
  EXPECT_EQ(balance->money, 5000 - 200 - 200) << "speed level 1 and dive level 0";
  StepSeconds(0.25);
  EXPECT_EQ(dive->lockGroup->alpha(), 1.0f) << "level 1 needs speed level 3";

  // The third list (speed 99) is never consulted: levels 2 and up need nothing.
  Press("UpgradeSpeed");
  Press("UpgradeDive");
  EXPECT_EQ(instance->catcher().upgrades.diveLevel, 2);
  EXPECT_TRUE(dive->Available());
}

TEST_F(UpgradePanel, ADivePurchaseFinishesTheGameAndStartsTheNextAtTheNewLevel) {
  store.SetInt("money", 5000);
  // Speed level 2 meets the dive card's first requirement, so the card is unlocked from the start.
  store.SetInt("speed_level", 2);
  Launch();
  StepSeconds(1.0);  // the game-started notification of the launch
  Open();
  // Clears what launching and opening recorded, leaving only the purchase's own messages and
  // notifications to compare.
  messages.clear();
  publisher.notifications.clear();
  ASSERT_TRUE(Press("UpgradeDive"));
  ASSERT_EQ(publisher.notifications.size(), 2u);
  EXPECT_EQ(publisher.notifications[0].kind, Notification::Kind::Finished);
  EXPECT_TRUE(publisher.notifications[0].complete);
  EXPECT_EQ(publisher.notifications[0].score, 0);
  EXPECT_EQ(publisher.notifications[1].kind, Notification::Kind::Started);
  // The level announced for the new game is the dive level just bought, and the second log message
  // repeats it.
  EXPECT_EQ(publisher.notifications[1].level, 1);
  EXPECT_THAT(messages, ElementsAre("finish", "1"));

  // Speed and capacity purchases tell the publisher nothing.
  Press("UpgradeSpeed");
  Press("UpgradeCapacity");
  EXPECT_EQ(publisher.notifications.size(), 2u);
}

TEST_F(UpgradePanel, TheFishCounterShowsTheCapacityOfTheLevelJustBought) {
  Launch();
  Open();
  EXPECT_EQ(counter->capacityText->text, "0/5");
  ASSERT_TRUE(Press("UpgradeCapacity"));
  // One level of five on {5, 25} gives 5 + 20 * 0.2 = 9, for the first capacity price of 50.
  EXPECT_EQ(counter->capacityText->text, "0/9");
  EXPECT_EQ(balance->money, 450);
}

TEST_F(UpgradePanel, TheCardsButtonDoesNothingButThePurchase) {
  // Build is used instead of Launch because Launch also runs the first frame, and the stray
  // listener has to be subscribed before that frame.
  Build();
  int stray = 0;
  speed->button()->onClick.Subscribe([&stray] { ++stray; });
  engine.Step();
  Open();
  ASSERT_TRUE(Press("UpgradeSpeed"));
  EXPECT_EQ(stray, 0) << "a listener put on the button before the panel's first frame is gone";
  EXPECT_EQ(instance->catcher().upgrades.speedLevel, 1);
}

}  // namespace
}  // namespace sushi
