// The upgrades panel's word on each card it sells, which the effects show on the card.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "upgrades/upgrades_scene.h"

namespace sushi {
namespace {

using testing::UpgradesScene;

class UpgradeSold : public UpgradesScene {};

TEST_F(UpgradeSold, EachPurchaseTellsItsKindAndPriceAndARefusalTellsNothing) {
  Launch();
  std::vector<std::pair<UpgradeManager::Kind, int>> sold;
  manager->onUpgrade.Subscribe(
      [&sold](UpgradeManager::Kind kind, int price) { sold.emplace_back(kind, price); });
  Open();
  ASSERT_TRUE(Press("UpgradeSpeed"));
  ASSERT_EQ(sold.size(), 1u);
  EXPECT_EQ(sold[0].first, UpgradeManager::Kind::Speed);
  EXPECT_EQ(sold[0].second, 100);
  EXPECT_EQ(balance->money, 400) << "told once the price is taken";
  balance->money = 10;
  Press("UpgradeSpeed");
  EXPECT_EQ(sold.size(), 1u) << "the money short: nothing sold";
}

}  // namespace
}  // namespace sushi
