/*
 * Checks the store of product lists, money counts and customers that are kept by id, plus two
 * helpers from Tools. The fixture puts one InterstitialSaves on a new engine object, and its tests
 * compare product pointers rather than contents. The timer test also steps the engine, because its
 * routines run on that component's object.
 */
#include <gtest/gtest.h>

#include "core/interstitial_saves.h"
#include "core/tools.h"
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
  // The list pushed to above was a fresh one; without a Set it has no tie to id 7.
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
  saves.SetCustomers({1, 1, 2});
  EXPECT_EQ(saves.CustomersIn(), (std::vector<int>{1, 1, 2}));
}

TEST(ToolsTest, PercentageIsAHundredthTimesThePercentage) {
  // 0.4 times 20 is 8, and a hundredth of that is 0.08.
  EXPECT_FLOAT_EQ(Tools::Percentage(0.4f, 20.0f), 0.08f);
  EXPECT_FLOAT_EQ(Tools::Percentage(50.0f, 0.0f), 0.0f);
}

TEST_F(Interstitial, WaitAndInvokeCallsAfterTheTimeUnlessTheOwnerDies) {
  engine.Step();
  int calls = 0;
  saves.StartRoutine(Tools::WaitAndInvokeCoroutine([&] { ++calls; }, 0.5));
  saves.StartRoutine(Tools::WaitAndInvokeCoroutine(nullptr, 0.5));  // no action: just waits
  StepSeconds(0.4);
  EXPECT_EQ(calls, 0);
  StepSeconds(0.2);
  EXPECT_EQ(calls, 1);
  saves.StartRoutine(Tools::WaitAndInvokeCoroutine([&] { ++calls; }, 0.5));
  // Switching the owner off is enough to end the routine: 1.0 s later, twice its delay, the count
  // is still 1.
  saves.gameObject().SetActive(false);
  StepSeconds(1.0);
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace sushi
