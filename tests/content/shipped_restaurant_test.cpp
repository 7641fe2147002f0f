// The shipped restaurant's three counters played through the real land scene: the customers reach
// every seat, the counters hidden behind payment fields get customers only once bought, and the
// player reaches every counter's stack and pile.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "actors/player.h"
#include "content/kinds/economy.h"
#include "core/game_manager.h"
#include "economy/money_stack.h"
#include "economy/payment_field.h"
#include "logistics/stack.h"
#include "platform/engine.h"
#include "platform/nav/navigation_surface.h"
#include "restaurant/customer.h"
#include "restaurant/service.h"
#include "support/game_fixture.h"
#include "tutorial/money_goal.h"

namespace sushi {
namespace {

const std::vector<std::string> kCounters = {"Counter", "Second Counter", "Third Counter"};

class ShippedRestaurant : public testing::GameTest {
 protected:
  ShippedRestaurant() {
    // Past the tutorial: nothing but the restaurant itself moves the camera or the player.
    for (int step = 0; step < static_cast<int>(level.tutorial.steps.size()); ++step) {
      store.SetInt(MoneyGoal::GoalKey(step), 1);
    }
  }

  void BuyEveryField() {
    for (const LayoutEntry* field : level.layout.InScene("land", "paymentField")) {
      store.SetInt(PaymentField::PurchaseKey(field->Values<PaymentFieldValues>().saveId), 1);
    }
  }

  GameObject* Find(const std::string& name) const {
    for (const auto& object : engine->objects()) {
      if (object->name() == name && object->transform().parent() == nullptr) return object.get();
    }
    return nullptr;
  }
  Service& Counter(const std::string& name) const { return *Find(name)->GetComponent<Service>(); }

  int Seated(const std::string& counter) const {
    int n = 0;
    for (const Service::Place& place : Counter(counter).places) n += place.customer ? 1 : 0;
    return n;
  }
  int Reserved(const std::string& counter) const {
    int n = 0;
    for (const Service::Place& place : Counter(counter).places) n += place.taken ? 1 : 0;
    return n;
  }
  int Seats(const std::string& counter) const {
    return static_cast<int>(Counter(counter).places.size());
  }
};

TEST_F(ShippedRestaurant, CustomersReachEverySeatOfEveryCounterOnceAllIsBought) {
  BuyEveryField();
  StartIn("Game");
  // One customer a second, each walking in from the spawn line; nobody is served, so each stays.
  StepSeconds(30.0);
  for (const std::string& counter : kCounters) {
    EXPECT_EQ(Seated(counter), Seats(counter)) << counter;
  }
  for (const Customer* customer : engine->FindObjectsOfType<Customer>()) {
    EXPECT_FALSE(customer->move) << "every customer sent has sat down";
  }
}

TEST_F(ShippedRestaurant, AHiddenCounterGetsNoCustomerAndItsPurchaseSendsThemThere) {
  StartIn("Game");
  StepSeconds(15.0);
  EXPECT_EQ(Seated("Counter"), Seats("Counter"));
  for (const char* hidden : {"Second Counter", "Third Counter"}) {
    EXPECT_FALSE(Find(hidden)->activeSelf());
    EXPECT_EQ(Reserved(hidden), 0) << hidden << " has free seats, but is not bought yet";
  }

  Find("Second Counter Field")->GetComponent<PaymentField>()->Purchase(false);
  StepSeconds(15.0);
  EXPECT_EQ(Seated("Second Counter"), Seats("Second Counter"));
  EXPECT_EQ(Reserved("Third Counter"), 0);

  Find("Third Counter Field")->GetComponent<PaymentField>()->Purchase(false);
  StepSeconds(20.0);
  EXPECT_EQ(Seated("Third Counter"), Seats("Third Counter"));
}

TEST_F(ShippedRestaurant, ThePlayerReachesEveryCountersStackAndPile) {
  BuyEveryField();
  StartIn("Game");
  StepFrames(2);
  const NavGeometry& floor = *NavigationSurface::Find(*engine)->surface();
  const glm::vec3 start = GameManager::Singleton->player->transform().position();
  for (const std::string& name : kCounters) {
    SCOPED_TRACE(name);
    const Service& counter = Counter(name);
    // The stack's spot is where the player stands to serve it.
    const glm::vec3 spot = counter.stack->transform().position();
    const std::vector<glm::vec3> toStack = floor.FindPath(start, spot);
    ASSERT_FALSE(toStack.empty());
    EXPECT_LT(glm::distance(toStack.back(), glm::vec3(spot.x, 0, spot.z)), 0.01f);
    // Each cell of the pile's first layer lies within the player's pickup reach of where the
    // player can walk.
    const MoneyStack& pile = *counter.moneyStack;
    const float reach = std::sqrt(level.money.bundleRadius);
    for (int cell = 0; cell < pile.axes.x * pile.axes.y; ++cell) {
      const glm::vec3 at = pile.GetPoint(cell);
      const glm::vec3 end = floor.FindPath(start, at).back();
      EXPECT_LT(glm::distance(glm::vec2(end.x, end.z), glm::vec2(at.x, at.z)), reach)
          << "cell " << cell;
    }
  }
}

}  // namespace
}  // namespace sushi
