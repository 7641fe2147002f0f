/*
 * Checks what an upgrade card shows by setting the balance and upgrade levels, opening the panel
 * and reading back its price colour, lock text, refusal reason and flash. Starting values go
 * either into the store before Launch or straight into the live balance and catcher once the scene
 * runs. The table-driven tests use the second way, so one launch serves all their cases, and they
 * close the panel after each case so that the next Open starts afresh.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "upgrades/upgrades_scene.h"

namespace sushi {
namespace {

using testing::UpgradesScene;

// What a card tells a player before and after a press: whether it can be bought now, what its
// lock waits for, and why a press bought nothing.
class CardFeedback : public UpgradesScene {};

TEST_F(CardFeedback, ThePriceWearsTheBuyColourOnlyWhileTheBalanceCoversIt) {
  struct Case {
    const char* name;
    int money;
    int speedLevel;
    bool isBuyColour;
  };
  // Speed level 2 costs 300.
  const std::vector<Case> cases = {
      {"exactly the price", 300, 2, true},
      {"one short", 299, 2, false},
      {"nothing", 0, 2, false},
      {"the last level shows MAX in the buy colour", 0, 4, true},
  };
  Launch();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both values are set while the panel is closed, so the colour checked below is the one the
    // card has on opening.
    balance->money = c.money;
    instance->catcher().upgrades.speedLevel = c.speedLevel;
    Open();
    EXPECT_EQ(speed->_price->color, c.isBuyColour ? speed->buyColor : speed->dimColor);
    hub->CloseUpgrades();
    StepSeconds(0.25);
  }
}

// The panel stays open throughout: 250 + 50 is exactly the 300 needed, and taking 300 away leaves
// 0, too little even for the capacity card's 50.
TEST_F(CardFeedback, MoneyEarnedWhileThePanelIsOpenLightsThePriceUp) {
  store.SetInt("money", 250);
  store.SetInt("speed_level", 2);  // 300
  Launch();
  Open();
  EXPECT_EQ(speed->_price->color, speed->dimColor);
  EXPECT_EQ(capacity->_price->color, capacity->buyColor) << "capacity level 0 costs 50";
  balance->Add(50);
  EXPECT_EQ(speed->_price->color, speed->buyColor);
  balance->Add(-300);
  EXPECT_EQ(speed->_price->color, speed->dimColor);
  EXPECT_EQ(capacity->_price->color, capacity->dimColor);
}

TEST_F(CardFeedback, ALockNamesTheLevelsStillMissing) {
  store.SetInt("money", 5000);
  store.SetInt("speed_level", 0);
  Launch();
  Open();
  // Dive level 0 needs speed level 2 as stored, which the card shows as "Level 3".
  EXPECT_EQ(dive->_lockHint->text, "Needs Speed level 3");
  // Speed goes from stored level 0 to 1, still short of 2, so the text stays; the next press
  // reaches 2 and clears it.
  Press("UpgradeSpeed");
  EXPECT_EQ(dive->_lockHint->text, "Needs Speed level 3");
  Press("UpgradeSpeed");
  EXPECT_EQ(dive->_lockHint->text, "") << "met";
  Press("UpgradeDive");
  EXPECT_EQ(dive->_lockHint->text, "Needs Speed level 4");
  EXPECT_EQ(speed->_lockHint->text, "") << "a card without requirements";
}

TEST_F(CardFeedback, ARefusedPressShakesTheCardAndSaysWhatTheBalanceLacks) {
  struct Case {
    const char* name;
    int money;
    int speedLevel;
    const char* reason;
  };
  // The reason is the price less the balance: 300 - 120 = 180 at level 2, and 100 - 0 = 100 at
  // level 0. The last level has nothing left to buy, so the card shakes without a reason.
  const std::vector<Case> cases = {
      {"short of the price", 120, 2, "Need $180"},
      {"with nothing", 0, 0, "Need $100"},
      {"at the last level", 0, 4, ""},
  };
  Launch();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    balance->money = c.money;
    instance->catcher().upgrades.speedLevel = c.speedLevel;
    Open();
    // Position and colour are taken before the press, since the resting colour differs between
    // cases.
    const glm::vec2 rest = speed->gameObject().GetComponent<UiRect>()->anchoredPosition();
    const glm::vec4 colour = speed->_price->color;
    Press("UpgradeSpeed");
    EXPECT_EQ(instance->catcher().upgrades.speedLevel, c.speedLevel) << "nothing bought";
    EXPECT_EQ(speed->reason(), c.reason);
    ASSERT_TRUE(speed->flash->IsPlaying());
    StepSeconds(0.05);
    EXPECT_NE(speed->gameObject().GetComponent<UiRect>()->anchoredPosition(), rest) << "shaking";
    EXPECT_GT(speed->_price->color.r, colour.r + 0.1f) << "flashing red";
    // With the 0.05 s already stepped, this passes the end of the flash.
    StepSeconds(RefusalFlash::kSeconds);
    EXPECT_FALSE(speed->flash->IsPlaying());
    EXPECT_EQ(speed->gameObject().GetComponent<UiRect>()->anchoredPosition(), rest) << "at rest";
    EXPECT_EQ(speed->_price->color, colour);
    StepSeconds(Card::kReasonSeconds);
    EXPECT_EQ(speed->reason(), "") << "the reason goes away";
    hub->CloseUpgrades();
    StepSeconds(0.25);
  }
}

TEST_F(CardFeedback, ALockedCardShakesWithoutWordsOfItsOwn) {
  // Ample money leaves the lock as the only cause of the refusal.
  store.SetInt("money", 5000);
  Launch();
  Open();
  Press("UpgradeDive");
  EXPECT_TRUE(dive->flash->IsPlaying());
  EXPECT_EQ(dive->reason(), "") << "the lock says what is missing";
  EXPECT_EQ(dive->_lockHint->text, "Needs Speed level 3");
}

}  // namespace
}  // namespace sushi
