#include "economy/money_stack.h"

#include <gtest/gtest.h>

#include <limits>

#include <nlohmann/json.hpp>

#include "economy/economy_scene.h"

namespace sushi {
namespace {

using testing::EconomyScene;

class MoneyPile : public EconomyScene {
 protected:
  // Puts the player somewhere at once, as if it had walked there.
  void PlaceThePlayer(glm::vec3 at) {
    ThePlayer().agent->Warp(at);
    ThePlayer().transform().setPosition(at);
  }
  // The bundles on the pile, those in the air and those still to come, as the pile stores them.
  void ExpectStoredCountInStep(const char* when) {
    EXPECT_EQ(StoredBundles(), Pile().StoredCount()) << when;
  }
};

TEST_F(MoneyPile, CellsAreLaidLayerByLayerColumnByColumnRowByRow) {
  Launch();
  MoneyStack& pile = Pile();
  pile.transform().setPosition({0, 0, 0});
  pile.scale = {1, 1, 1};
  struct Case {
    int at;
    glm::vec3 expected;
  };
  const Case cases[] = {
      {0, {-0.5f, 0.5f, -1}}, {1, {-0.5f, 0.5f, 0}},     {5, {0.5f, 0.5f, 1}},
      {6, {-0.5f, 1.5f, -1}}, {5993, {0.5f, 998.5f, 1}},  // the last cell of layer 998
      {5994, {0, 0, 0}},      {-1, {0, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(pile.GetPoint(c.at), c.expected) << "cell " << c.at;

  pile.offset = {1, 2, 3};
  pile.transform().setPosition({10, 0, 0});
  EXPECT_EQ(pile.GetPoint(0), glm::vec3(10.5f, 2.5f, 2));
  pile.axes = {0, 3};
  EXPECT_EQ(pile.GetPoint(0), glm::vec3(0.0f)) << "a grid without columns";
}

TEST_F(MoneyPile, APaymentFliesInBundleByBundleAndIsStoredThroughout) {
  Launch();
  const glm::vec3 customer{4, 1, -3};
  Pile().Add(5, customer, true);  // 0 s: the first bundle takes off
  EXPECT_EQ(Balance().InFlight(), 1u);
  ExpectStoredCountInStep("at once");
  EXPECT_EQ(StoredBundles(), 5);
  StepSeconds(0.3);  // 0.3 s: four notes in the air
  EXPECT_EQ(Balance().InFlight(), 4u);
  EXPECT_EQ(Bundles(), 0);
  StepSeconds(0.1);  // 0.4 s: the first lands, the last takes off
  EXPECT_EQ(Bundles(), 1);
  EXPECT_EQ(Balance().InFlight(), 4u);
  StepSeconds(0.4);  // 0.8 s: all on the pile, stacked from the bottom
  ASSERT_EQ(Bundles(), 5);
  EXPECT_EQ(StoredBundles(), 5);
  for (int n = 0; n < 5; ++n) {
    EXPECT_EQ(Pile().list[n]->transform().position(), Pile().GetPoint(n)) << "bundle " << n;
  }
  EXPECT_EQ(Balance().money, 500) << "bundles are not money until picked up";
}

TEST_F(MoneyPile, BundlesOwedBeyondAnIntAreStoredAsTheMostAnIntHolds) {
  constexpr int kMost = std::numeric_limits<int>::max();
  Launch();
  const glm::vec3 customer{4, 1, -3};
  Pile().Add(kMost, std::nullopt, true);
  Pile().Add(kMost, customer, true);
  EXPECT_EQ(StoredBundles(), kMost) << "held at the top, not wrapped below 0";
  StepSeconds(0.5);
  EXPECT_EQ(Pile().StoredCount(), kMost);
  EXPECT_EQ(StoredBundles(), kMost);
  EXPECT_GT(Bundles(), 0) << "the bundles still come";
}

TEST_F(MoneyPile, WalkingCloseCollectsABundleWorthStackCashWhenItsNoteArrives) {
  Launch();
  RecordEvents();
  MoneyStack& pile = Pile();
  pile.scale = {0, 0.05f, 0};  // every bundle right at the pile's point
  struct Case {
    float distance;
    bool picked;
  };
  // The reach is the square root of 0.75 on the ground.
  const Case cases[] = {{0.85f, true}, {0.9f, false}};
  for (const Case& c : cases) {
    pile.transform().setPosition({c.distance, 0, 0});
    pile.Add(1, std::nullopt, true);
    StepFrames(2);
    EXPECT_EQ(Bundles(), c.picked ? 0 : 1) << c.distance;
    pile.list.clear();
  }
  ASSERT_EQ(sentEvents.size(), 1u);
  EXPECT_EQ(sentEvents[0].first, "money.pickup");
  EXPECT_EQ(sentEvents[0].second, (nlohmann::ordered_json{{"pile", "Pile A"}}));
  EXPECT_EQ(Balance().money, 500) << "the note is still on its way";
  StepSeconds(0.35);
  EXPECT_EQ(Balance().money, 505);
}

TEST_F(MoneyPile, ADiveWithBundlesInTheAirGivesBackExactlyWhatWasLeft) {
  Launch();
  const int paid = 5;
  Pile().Add(paid, glm::vec3(4, 1, -3), true);  // 0 s
  StepSeconds(0.55);  // 0.55 s: two bundles landed, three in the air or still to come
  ASSERT_EQ(Bundles(), 2);
  PlaceThePlayer(kPilePosition);
  StepFrames(1);  // both picked up, their notes on the way into the player
  EXPECT_EQ(Bundles(), 0);
  ExpectStoredCountInStep("after the pickup");
  PlaceThePlayer({-4, 0, 0});
  StepSeconds(0.1);  // a third landed; two still in the air
  EXPECT_EQ(Bundles(), 1);
  ExpectStoredCountInStep("after a landing");
  EXPECT_EQ(StoredBundles(), 3);

  DiveAndReturn();
  StepSeconds(0.5);
  EXPECT_EQ(Bundles(), 3) << "what was left, the bundles in the air included";
  EXPECT_EQ(StoredBundles(), 3);
  PlaceThePlayer(kPilePosition);
  StepSeconds(0.5);
  EXPECT_EQ(Bundles(), 0);
  EXPECT_EQ(StoredBundles(), 0);
  EXPECT_EQ(store.GetInt("money"), 500 + paid * Balance().stackCash)
      << "the player collected exactly what the customer paid";

  DiveAndReturn();
  StepSeconds(0.5);
  EXPECT_EQ(Bundles(), 0) << "nothing made out of nothing";
}

TEST_F(MoneyPile, AStoredPileIsRebuiltOneBundleEverySpaceSecondsIntoItsCells) {
  Launch();
  Instance::Singleton->Load("Water", 0.0);
  StepFrames(3);
  Instance::Singleton->interstitialSave->SetMoney(kPileId, 4);
  Instance::Singleton->Load("Game", 0.0);
  while (run->scenes().activeName() != "Game" || run->FindObjectOfType<MoneyStack>() == nullptr) {
    run->Step();
  }
  EXPECT_EQ(Bundles(), 1) << "the first on the pile's first frame";
  EXPECT_EQ(Balance().InFlight(), 0u) << "straight into the cells, without flights";
  for (int more = 2; more <= 4; ++more) {
    StepSeconds(0.1);
    EXPECT_EQ(Bundles(), more);
  }
  StepSeconds(0.3);
  ASSERT_EQ(Bundles(), 4);
  for (int n = 0; n < 4; ++n) {
    EXPECT_EQ(Pile().list[n]->transform().position(), Pile().GetPoint(n));
  }
  EXPECT_EQ(StoredBundles(), 4);
}

TEST_F(MoneyPile, APileAmongTheBuildsOfABoughtFieldStillRebuildsAllItsBundles) {
  // The pile wakes before the field, which switches its builds off and on again as it restores
  // its purchase.
  store.SetInt("purchase1", 1);
  fields = {{"A", {0, 0, 3}, 150, 1}};
  fields[0].revealsPile = true;
  Launch();
  Instance::Singleton->Load("Water", 0.0);
  StepFrames(3);
  Instance::Singleton->interstitialSave->SetMoney(kPileId, 4);
  Instance::Singleton->Load("Game", 0.0);
  StepSeconds(0.6);
  EXPECT_TRUE(Field("A").purchased());
  EXPECT_EQ(Bundles(), 4);
  EXPECT_EQ(StoredBundles(), 4);
}

TEST_F(MoneyPile, TheNextPaymentClosesTheGapOfAPickupFromTheMiddle) {
  Launch();
  Pile().Add(3, std::nullopt, true);
  StepSeconds(0.4);
  ASSERT_EQ(Bundles(), 3);
  Money& middle = *Pile().list[1];
  const glm::vec3 top = Pile().list[2]->transform().position();
  Pile().Remove(middle);
  middle.gameObject().SetActive(false);
  EXPECT_EQ(Pile().list[1]->transform().position(), top) << "nothing is re-laid yet";
  EXPECT_EQ(StoredBundles(), 2);
  Pile().Add(0, glm::vec3(0, 1, 0), true);  // launches nothing, re-lays at once
  EXPECT_EQ(Pile().list[1]->transform().position(), Pile().GetPoint(1));
  EXPECT_EQ(Balance().InFlight(), 0u);
  EXPECT_EQ(StoredBundles(), 2);
}

TEST_F(MoneyPile, APileWithoutABundleTemplateSaysSoByName) {
  Launch();
  Pile().prefab = nullptr;
  Pile().Add(1, std::nullopt, true);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Money pile \"Pile A\""), std::string::npos) << errors[0];
  EXPECT_EQ(Bundles(), 0);
}

}  // namespace
}  // namespace sushi
