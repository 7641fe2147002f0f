// The balance's word on where money changes hands, which the effects show: a bundle picked up
// tells what it gives at the bundle, a payment into a field tells what it takes at the field.

#include <gtest/gtest.h>

#include <vector>

#include "economy/economy_scene.h"

namespace sushi {
namespace {

using testing::EconomyScene;

class MoneyAt : public EconomyScene {
 protected:
  MoneyAt() { fields = {{"A", {0, 0, 3}, 20, 1}}; }

  struct Told {
    int amount = 0;
    glm::vec3 at{0.0f};
  };

  void HearTheBalance() {
    Balance().onMoneyAt.Subscribe([this](int amount, glm::vec3 at) {
      told.push_back({amount, at});
    });
  }

  std::vector<Told> told;
};

TEST_F(MoneyAt, APickedUpBundleTellsWhatItGivesWhereItLay) {
  Launch();
  HearTheBalance();
  MoneyStack& pile = Pile();
  pile.scale = {0, 0.05f, 0};
  pile.transform().setPosition({0.5f, 0, 0});
  pile.Add(2, std::nullopt, true);
  StepFrames(1);  // the first bundle placed and picked up
  ASSERT_EQ(told.size(), 1u) << "told at the pickup, before its note lands";
  EXPECT_EQ(told[0].amount, Balance().stackCash);
  EXPECT_FLOAT_EQ(told[0].at.x, 0.5f);
  EXPECT_EQ(Balance().money, 500) << "the balance itself waits for the note";
  StepSeconds(0.5);
  EXPECT_EQ(told.size(), 2u) << "one word for each bundle";
  EXPECT_EQ(Balance().money, 510);
}

TEST_F(MoneyAt, EachPaymentTellsWhatItTakesAtItsFieldAndTheStopTellsNothing) {
  store.SetInt("money", 13);
  Launch();
  HearTheBalance();
  Field("A").setPayState(true);
  StepSeconds(2.0);
  ASSERT_FALSE(told.empty());
  int taken = 0;
  for (const Told& word : told) {
    EXPECT_LT(word.amount, 0);
    EXPECT_EQ(word.at, glm::vec3(0, 0, 3));
    taken -= word.amount;
  }
  EXPECT_EQ(taken, 13) << "all of the balance, and no word for the empty payment that stopped it";
  EXPECT_FALSE(Field("A").payState());
}

TEST_F(MoneyAt, ThePaymentThatBuysTheFieldTellsToo) {
  Launch();
  HearTheBalance();
  Field("A").setPayState(true);
  StepSeconds(3.0);
  ASSERT_TRUE(Field("A").purchased());
  int taken = 0;
  for (const Told& word : told) taken -= word.amount;
  EXPECT_EQ(taken, 20);
}

}  // namespace
}  // namespace sushi
