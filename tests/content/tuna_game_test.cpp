// The shipped kitchen's tuna station played through the real land scene: hidden until the field
// that unlocks tuna is bought, then the way a caught tuna goes from the hold to a customer's
// money.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "actors/player.h"
#include "content/kinds/economy.h"
#include "core/game_manager.h"
#include "core/instance.h"
#include "economy/money_manager.h"
#include "economy/money_stack.h"
#include "economy/payment_field.h"
#include "logistics/carrier.h"
#include "logistics/stack.h"
#include "logistics/sushi_table.h"
#include "platform/engine.h"
#include "platform/nav/navigation_surface.h"
#include "support/finished_tutorial.h"
#include "support/game_fixture.h"

namespace sushi {
namespace {

using Products = std::vector<const ProductObject*>;

constexpr const char* kTunaField = "Second Counter Field";
const std::vector<std::string> kTunaStation = {"TunaDrop", "TunaTable", "TunaSushi"};

class ShippedTuna : public testing::GameTest {
 protected:
  ShippedTuna() {
    // Past the tutorial: nothing but the restaurant itself moves the camera or the player.
    testing::StoreTheTutorialFinished(store, level);
  }

  GameObject* Find(const std::string& name) const {
    for (const auto& object : engine->objects()) {
      if (object->name() == name && object->transform().parent() == nullptr) return object.get();
    }
    return nullptr;
  }
  template <class T>
  T& Station(const std::string& name) const {
    GameObject* object = Find(name);
    EXPECT_NE(object, nullptr) << name;
    T* station = object != nullptr ? object->GetComponent<T>() : nullptr;
    if (station == nullptr) throw std::runtime_error("no station " + name);
    return *station;
  }
  const FishObject& Fish(const std::string& name) const { return *level.kinds.FindFish(name); }
  const ProductObject* Product(const std::string& name) const {
    return level.kinds.FindProduct(name);
  }

  // Walks the player along the navigation path to the spot of the station `name` and stands
  // still there, as a person steering round the tables would.
  void WalkTo(const std::string& name) {
    GameObject* station = Find(name);
    ASSERT_NE(station, nullptr) << name;
    const glm::vec3 spot = station->transform().position();
    const std::vector<glm::vec3> path = NavigationSurface::Find(*engine)->surface()->FindPath(
        ThePlayer().transform().position(), spot);
    ASSERT_FALSE(path.empty()) << "no way to " << name;
    for (const glm::vec3& corner : path) {
      for (int frame = 0; frame < 600; ++frame) {
        const glm::vec3 to = corner - ThePlayer().transform().position();
        const glm::vec2 flat{to.x, to.z};
        if (glm::length(flat) < 0.1f) break;
        engine->input().SetStickOverride(true, glm::normalize(flat));
        engine->Step();
      }
    }
    engine->input().SetStickOverride(true, {0.0f, 0.0f});
    for (int frame = 0; frame < 120 && ThePlayer().move; ++frame) engine->Step();
  }

  // Steps until `done` holds; false when it does not within `seconds`.
  template <class Condition>
  bool StepUntil(Condition done, double seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60) && !done(); ++frame) {
      engine->Step();
    }
    return done();
  }
};

TEST_F(ShippedTuna, ATunaCaughtAfterTheFieldIsBoughtBecomesARollACustomerPaysFor) {
  StartIn("Game");
  StepFrames(2);
  for (const std::string& name : kTunaStation) {
    ASSERT_NE(Find(name), nullptr) << name;
    EXPECT_FALSE(Find(name)->activeSelf()) << name << " waits for its field";
  }

  WalkTo(kTunaField);
  PaymentField& field = Station<PaymentField>(kTunaField);
  ASSERT_TRUE(StepUntil([&field] { return field.purchased(); }, 4.0));
  StepSeconds(0.6);  // the builds have risen
  for (const std::string& name : kTunaStation) EXPECT_TRUE(Find(name)->activeSelf()) << name;
  // The player carries the rolls here: the counter's runner, raised with it, is sent home.
  ASSERT_NE(Find("Second Runner"), nullptr);
  Find("Second Runner")->SetActive(false);

  // Two tuna come up with a salmon, as from a dive; the tuna drop-off takes only the tuna.
  Instance& instance = *Instance::Singleton;
  for (const char* kind : {"tuna_fish", "salmon_fish", "tuna_fish"}) instance.Add(Fish(kind));
  WalkTo("TunaDrop");
  StepSeconds(1.0);
  EXPECT_EQ(instance.FishList(), (std::vector<const FishObject*>{&Fish("salmon_fish")}));

  // The chef turns them into rolls on the output, one a cooldown.
  Stack& rolls = Station<Stack>("TunaSushi");
  const double cooldown = Station<SushiTable>("TunaTable").cooldown;
  ASSERT_TRUE(StepUntil([&rolls] { return rolls.count() == 2; }, 2.0 * cooldown + 2.0));
  EXPECT_EQ(rolls.productList(), (Products{Product("tuna_roll"), Product("tuna_roll")}));
  EXPECT_TRUE(Station<Stack>("TunaDrop").IsEmpty());

  WalkTo("TunaSushi");
  const Carrier& hands = *ThePlayer().carrier.get();
  EXPECT_EQ(hands.productList, (Products{Product("tuna_roll"), Product("tuna_roll")}));
  EXPECT_TRUE(rolls.IsEmpty());

  // On the counter the field raised, two customers eat them and pay a roll's price each.
  WalkTo("Second Counter Sushi");
  EXPECT_TRUE(hands.IsEmpty());
  const MoneyStack& pile = Station<MoneyStack>("Second Counter Money");
  const int price = Product("tuna_roll")->cost;
  ASSERT_TRUE(StepUntil([&] { return pile.StoredCount() == 2 * price; }, 30.0))
      << pile.StoredCount() << " bundles on the pile";
  EXPECT_TRUE(Station<Stack>("Second Counter Sushi").IsEmpty());

  const int before = GameManager::Singleton->money->money;
  WalkTo("Second Counter Money");
  ASSERT_TRUE(StepUntil([&pile] { return pile.StoredCount() == 0; }, 5.0));
  StepSeconds(1.0);  // the last bundles land
  EXPECT_EQ(GameManager::Singleton->money->money, before + 2 * price * level.money.stackCash);
}

TEST_F(ShippedTuna, ABoughtStationStandsAtOnceAfterARestartAndKeepsItsProductsAcrossADive) {
  const LayoutEntry& entry = *level.layout.Find(kTunaField);
  store.SetInt(PaymentField::PurchaseKey(entry.Values<PaymentFieldValues>().saveId), 1);
  StartIn("Game");
  StepFrames(2);
  for (const std::string& name : kTunaStation) {
    ASSERT_NE(Find(name), nullptr) << name;
    EXPECT_TRUE(Find(name)->activeSelf()) << name;
    EXPECT_EQ(Find(name)->transform().position().y, 0.0f) << name << " without rising";
  }
  Station<Stack>("TunaDrop").Add(Product("tuna"), true);
  for (int i = 0; i < 2; ++i) Station<Stack>("TunaSushi").Add(Product("tuna_roll"), true);

  Instance::Singleton->Load("Water", 0.0);
  ASSERT_TRUE(StepUntil([this] { return engine->scenes().activeName() == "Water"; }, 5.0));
  Instance::Singleton->Load("Game", 0.0);
  ASSERT_TRUE(StepUntil([this] { return engine->scenes().activeName() == "Game"; }, 5.0));
  StepFrames(2);  // the stations' first frames restore them
  EXPECT_EQ(Station<Stack>("TunaDrop").productList(), (Products{Product("tuna")}));
  EXPECT_EQ(Station<Stack>("TunaSushi").productList(), (Products(2, Product("tuna_roll"))));
}

}  // namespace
}  // namespace sushi
