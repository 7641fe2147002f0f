/*
 * Tests the countdown banner by driving it through the scene: the store is filled before Launch so
 * that the run starts with a known balance, Set starts a goal, and changes of the balance or
 * payments into a field then move the text. Reaching a goal hides the banner and writes the step's
 * key to the store.
 */
#include "tutorial/money_goal.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tutorial/tutorial_scene.h"

namespace sushi {
namespace {

using ::testing::ElementsAre;
using testing::TutorialScene;

// The banner on its own: no tutorial in the scene.
class MoneyGoalTest : public TutorialScene {
 protected:
  // Set in the constructor because Launch reads the flag while it builds the scene.
  MoneyGoalTest() { withTutorial = false; }
};

TEST_F(MoneyGoalTest, CountsDownAsMoneyComesInAndStoresItsStepWhenReached) {
  store.SetInt("money", 120);
  Launch();
  Banner().Set(2, 300, nullptr);
  EXPECT_EQ(BannerText(), "Earn $180");
  EXPECT_EQ(Object("Banner").transform().localScale(), glm::vec3(1, 1, 0));
  EXPECT_TRUE(Banner().active);
  // 120 + 150 = 270 held, so 30 of the 300 are still missing.
  Balance().Add(150);
  EXPECT_EQ(BannerText(), "Earn $30");
  EXPECT_EQ(Banner().goalProgress, 30);
  EXPECT_FALSE(store.HasKey("tutorial_goal2"));

  // 270 + 50 = 320 passes the target, which ends the goal instead of showing a negative amount.
  Balance().Add(50);
  EXPECT_FALSE(BannerShown());
  EXPECT_FALSE(Banner().active);
  EXPECT_EQ(store.GetInt("tutorial_goal2"), 1);
  EXPECT_THAT(EventLines("goal."),
              ElementsAre(R"(goal.set {"step":2,"missing":180})", R"(goal.done {"step":2})"));
  // Once reached, changes of the balance leave it alone.
  Balance().Add(-400);
  EXPECT_FALSE(BannerShown());
  EXPECT_EQ(Banner().goalProgress, 0);
}

TEST_F(MoneyGoalTest, TheMissingMoneyComesFromTheAmountOrTheFieldsRestAndStaysWithin9999) {
  struct Case {
    const char* name;
    int balance;
    int targetMoney;
    bool withField;
    int fieldPaid;
    const char* label;
    bool reached;
  };
  // Field C costs 300.
  const std::vector<Case> cases = {
      {"an amount", 120, 300, false, 0, "Earn $180", false},
      {"the rest of the field's price", 50, 0, true, 100, "Earn $150", false},
      {"an amount wins over a field", 50, 80, true, 100, "Earn $30", false},
      {"far above the balance", 500, 20000, false, 0, "Earn $9999", false},
      {"the money is there already", 500, 300, false, 0, "Earn $0", true},
      {"no amount, no field: the last goal again", 120, 0, false, 0, "Earn $0", true},
  };
  for (const Case& c : cases) {
    // Launch keeps the store, so goal keys and payments of the case before would otherwise carry
    // over.
    store.DeleteAll();
    // Pay takes its amount out of the balance, so both sums go in: 50 + 100 = 150 leaves 50 after
    // paying 100.
    store.SetInt("money", c.balance + c.fieldPaid);
    Launch();
    if (c.fieldPaid > 0) Field("Field C").Pay(c.fieldPaid);
    ASSERT_EQ(Balance().money, c.balance) << c.name;
    // The second case gives 300 - 100 paid - 50 held = 150; the fourth gives 20000 - 500 = 19500,
    // which is cut to 9999.
    Banner().Set(4, c.targetMoney, c.withField ? &Field("Field C") : nullptr);
    EXPECT_EQ(BannerText(), c.label) << c.name;
    EXPECT_EQ(BannerShown(), !c.reached) << c.name;
    EXPECT_EQ(store.HasKey("tutorial_goal4"), c.reached) << c.name;
  }
}

TEST_F(MoneyGoalTest, SpendingWhileAGoalRunsRaisesTheMissingMoneyAgain) {
  store.SetInt("money", 250);
  Launch();
  Banner().Set(0, 300, nullptr);
  EXPECT_EQ(BannerText(), "Earn $50");
  Balance().Add(-100);  // an upgrade bought meanwhile
  EXPECT_EQ(BannerText(), "Earn $150");
  // A later goal with neither amount nor field keeps the one before.
  Banner().Set(1, 0, nullptr);
  // The target of 300 stays against 150 held; only the step number changes.
  EXPECT_EQ(BannerText(), "Earn $150");
  EXPECT_EQ(Banner().goalStep, 1);
}

TEST_F(MoneyGoalTest, MoneyPaidIntoTheTargetFieldCountsAsMoneyHeld) {
  store.SetInt("money", 100);
  Launch();
  Banner().Set(5, 0, &Field("Field C"));
  EXPECT_EQ(BannerText(), "Earn $200");
  Field("Field C").Pay(60);
  // Paying 60 left 40 of the first 100, so this makes the balance 140.
  Balance().Add(100);
  EXPECT_EQ(BannerText(), "Earn $100") << "300 - 60 paid - 140 held";
  // 60 paid and 240 held make exactly 300, and an exact match already counts as reached.
  Balance().Add(100);
  EXPECT_FALSE(BannerShown());
  EXPECT_TRUE(store.HasKey("tutorial_goal5"));
}

}  // namespace
}  // namespace sushi
