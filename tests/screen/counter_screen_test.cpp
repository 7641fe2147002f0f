#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "actors/player.h"
#include "content/kinds/economy.h"
#include "content/level_data.h"
#include "content/scenes/game_content.h"
#include "content/scenes/scene_registry.h"
#include "economy/money_stack.h"
#include "economy/payment_field.h"
#include "logistics/stack.h"
#include "platform/camera/camera.h"
#include "platform/engine.h"
#include "platform/store/memory_store.h"
#include "restaurant/customer.h"
#include "restaurant/service.h"
#include "screen_run.h"
#include "shipped_game.h"
#include "tutorial/money_goal.h"

namespace sushi {
namespace {

using testing::Picture;

// Long enough for the first customers to walk in from the spawn line and sit down.
constexpr int kCustomersIn = 540;

// The shipped restaurant in a real window, for a player past the tutorial (no hint box over the
// counters): the customers walking in, sitting down at the counters and eating the nigiri on their
// stacks.
class CounterScreen : protected testing::ShippedGame, public testing::ScreenRun {
 protected:
  CounterScreen() {
    for (int step = 0; step < static_cast<int>(level.tutorial.steps.size()); ++step) {
      store.SetInt(MoneyGoal::GoalKey(step), 1);
    }
  }

  // Starts "Game" with the player standing at `at` and `nigiri` on every counter's stack; with
  // `bought`, every payment field's purchase is in the save, so the whole restaurant stands.
  void Open(glm::vec3 at, int nigiri, bool bought) {
    StorePlayerAt(at);
    if (bought) {
      for (const LayoutEntry* field : level.layout.InScene("land", "paymentField")) {
        store.SetInt(PaymentField::PurchaseKey(field->Values<PaymentFieldValues>().saveId), 1);
      }
    }
    StartGame(engine, "Game");
    // The scene is built and runs its first frame, then the counters its purchases show theirs.
    engine.Step();
    engine.Step();
    const ProductObject* kind = level.kinds.FindProduct("salmon_nigiri");
    for (Service* counter : engine.FindObjectsOfType<Service>()) {
      for (int i = 0; i < nigiri; ++i) counter->stack->Add(kind, false);
    }
  }

  glm::ivec2 OnScreen(glm::vec3 world, const Picture& picture) {
    const glm::vec3 p = Camera::Main(engine)->WorldToScreenPoint(
        world, glm::vec2(static_cast<float>(picture.width), static_cast<float>(picture.height)));
    return {static_cast<int>(p.x), static_cast<int>(p.y)};
  }

  // Whether a colour is one of the customers' shirts, lit or in shade: the hue is what is
  // compared.
  bool IsShirt(glm::vec3 c) const {
    const float length = glm::length(c);
    if (length < 0.2f) return false;
    for (const glm::vec4& shirt : level.customers.bodyColors) {
      if (glm::length(c / length - glm::normalize(glm::vec3(shirt))) < 0.06f) return true;
    }
    return false;
  }

  // The customers seated at the counter named `name`.
  std::vector<const Customer*> SeatedAt(const std::string& name) {
    std::vector<const Customer*> seated;
    for (const Service::Place& place : Find(name)->GetComponent<Service>()->places) {
      if (const Customer* customer = place.customer.get()) seated.push_back(customer);
    }
    return seated;
  }
};

TEST_F(CounterScreen, CustomersSitAtTheCounterInTheirShirts) {
  Open({-1.0f, 0.0f, 4.2f}, 9, false);
  const Picture picture = Shoot(kCustomersIn);
  ASSERT_FALSE(picture.IsEmpty());

  const std::vector<const Customer*> seated = SeatedAt("Counter");
  ASSERT_FALSE(seated.empty()) << "customers at the counter";
  // Each seated customer's shirt shows above the counter's top.
  for (const Customer* customer : seated) {
    const glm::ivec2 body =
        OnScreen(customer->transform().position() + glm::vec3(0, 1.0f, 0), picture);
    EXPECT_GT(picture.CountNear(body, 20, [this](glm::vec3 c) { return IsShirt(c); }), 40)
        << "a shirt at " << body.x << ", " << body.y;
  }
}

// Long enough for customers to fill every seat of the three counters: each counter's first two
// eat and pay, the next wait at an empty stack.
constexpr int kRestaurantFull = 1500;

TEST_F(CounterScreen, TheBoughtRestaurantSeatsCustomersAtEveryCounterAndTheyPayOntoTheirPiles) {
  // In the aisle behind the two counters on the right, where the gap between them opens.
  Open({4.1f, 0.0f, 1.4f}, 2, true);
  const Picture picture = Shoot(kRestaurantFull);
  ASSERT_FALSE(picture.IsEmpty());
  // Clear of the panels at the top and the hint at the bottom.
  const auto isInView = [&picture](glm::ivec2 p) {
    return p.x > 20 && p.x < picture.width - 20 && p.y > 140 && p.y < picture.height - 100;
  };

  for (const char* name : {"Counter", "Second Counter", "Third Counter"}) {
    EXPECT_FALSE(SeatedAt(name).empty()) << "customers at " << name;
  }
  for (const char* name : {"Second Counter", "Third Counter"}) {
    SCOPED_TRACE(name);
    int shown = 0;
    for (const Customer* customer : SeatedAt(name)) {
      const glm::ivec2 body =
          OnScreen(customer->transform().position() + glm::vec3(0, 1.0f, 0), picture);
      ASSERT_TRUE(isInView(body)) << body.x << ", " << body.y;
      ++shown;
      EXPECT_GT(picture.CountNear(body, 16, [this](glm::vec3 c) { return IsShirt(c); }), 30)
          << "a shirt at " << body.x << ", " << body.y;
    }
    EXPECT_GT(shown, 0);
  }

  // The bundles paid lie on each pile, green on the floor.
  const auto isBundle = [](glm::vec3 c) { return c.g > 0.3f && c.g > 1.3f * c.r && c.g > c.b; };
  for (const char* name : {"Second Counter Money", "Third Counter Money"}) {
    SCOPED_TRACE(name);
    const MoneyStack& pile = *Find(name)->GetComponent<MoneyStack>();
    ASSERT_FALSE(pile.list.empty()) << "customers paid onto it";
    const glm::ivec2 point = OnScreen(pile.GetPoint(0), picture);
    ASSERT_TRUE(isInView(point)) << point.x << ", " << point.y;
    EXPECT_GT(picture.CountNear(point, 12, isBundle), 40);
  }
}

}  // namespace
}  // namespace sushi
