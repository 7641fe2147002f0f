/*
 * Checks the store that keeps product lists and money amounts by id, plus one list of customers. A
 * list fetched from a set id is the stored one, so pushing to it changes the store, while one
 * fetched from an unset id is detached from it.
 */
#include <gtest/gtest.h>

#include "core/interstitial_saves.h"
#include "support/engine_fixture.h"

namespace sushi {
namespace {

using testing::EngineTest;

class Interstitial : public EngineTest {
 protected:
  InterstitialSaves& saves = engine.CreateObject("instance").AddComponent<InterstitialSaves>();
  ProductObject salmon{"salmon"};
  ProductObject nigiri{"nigiri"};
};

TEST_F(Interstitial, GetOfAnUnsetIdIsEmptyAndStoresNothing) {
  auto list = saves.Get(7);
  EXPECT_TRUE(list->empty());
  list->push_back(&salmon);
  EXPECT_FALSE(saves.HasProducts(7));
  EXPECT_TRUE(saves.Get(7)->empty());
}

TEST_F(Interstitial, StoredListIsSharedSoChangesShowAtOnce) {
  auto list = saves.Get(3);
  list->push_back(&salmon);
  saves.Set(3, list);
  saves.Get(3)->push_back(&nigiri);
  ASSERT_EQ(saves.Get(3)->size(), 2u);
  EXPECT_EQ((*saves.Get(3))[1], &nigiri);
}

TEST_F(Interstitial, MoneyAndProductsWithTheSameIdAreSeparate) {
  saves.SetMoney(3, 5);
  saves.SetMoney(3, 9);
  EXPECT_EQ(saves.GetMoney(3), 9);
  EXPECT_EQ(saves.GetMoney(4), 0);
  EXPECT_TRUE(saves.Get(3)->empty());
  // Repeats and order are kept: 1, 1, 2 comes back as it went in.
  saves.SetCustomers({1, 1, 2});
  EXPECT_EQ(saves.CustomersIn(), (std::vector<int>{1, 1, 2}));
}

}  // namespace
}  // namespace sushi
