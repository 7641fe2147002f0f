// The money side of the shipped restaurant: the balance on the screen, the pile beside the
// counter and the payment fields of the level data, played through the real scenes.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "actors/player.h"
#include "content/kinds/layout_kinds.h"
#include "content/looks/money_panel.h"
#include "core/game_manager.h"
#include "core/instance.h"
#include "economy/money_manager.h"
#include "economy/money_stack.h"
#include "economy/payment_field.h"
#include "platform/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_group.h"
#include "platform/ui/ui_text.h"
#include "restaurant/service.h"
#include "support/game_fixture.h"

namespace sushi {
namespace {

// Objects are looked up by these names, so they have to match the names in the level data.
constexpr const char* kFirstField = "Second Counter Field";
constexpr const char* kSecondField = "Third Counter Field";
constexpr const char* kThirdField = "Decor Field";
// Where the player is sent to stand on the first two fields. They have to agree with the positions
// in the level data, or the walk ends beside the field and nothing is paid.
constexpr glm::vec3 kFirstFieldCentre{0.0f, 0.0f, -3.6f};
constexpr glm::vec3 kSecondFieldCentre{2.1f, 0.0f, -3.6f};

// Adds restarts and lookups by name to the game fixture. The lookups search the running engine on
// each call, so after a restart or a scene change they must be called again: references fetched
// earlier point into a world that is gone.
class ShippedMoney : public testing::GameTest {
 protected:
  // A new run on the same store, as after closing and reopening the game.
  void Restart() {
    // The old engine is destroyed before the new one is made, so the two worlds never exist side
    // by side. The store belongs to the fixture and outlives both, which is how saved progress
    // reaches the new run. Store, publisher and scenes all have to be set up again before the
    // scene starts.
    engine.reset();
    engine = std::make_unique<Engine>();
    engine->log().SetEchoToStderr(false);
    engine->SetStore(&store);
    engine->SetPublisher(&publisher);
    RegisterScenes(*engine, *content);
    StartIn("Game");
  }

  // Gives the first match in engine order, inactive objects included, or null when there is none.
  // Objects queued for destruction are passed over, so something on its way out doesn't count as
  // present.
  GameObject* Find(const std::string& name) const {
    for (const auto& object : engine->objects()) {
      if (object->name() == name && !object->IsDestroyQueued()) return object.get();
    }
    return nullptr;
  }
  // There is no null check: the name must belong to a living object with a payment field.
  PaymentField& Field(const std::string& name) const {
    return *Find(name)->GetComponent<PaymentField>();
  }
  MoneyManager& Balance() const { return *GameManager::Singleton->money; }

  // Steps until the field is bought; false when it is not within `seconds`.
  bool StepUntilBought(PaymentField& field, double seconds) {
    // Counts 60 steps to the second, so 4.0 seconds allow at most 240 steps. A field that is
    // already bought returns true without a step.
    for (int frame = 0; frame < static_cast<int>(seconds * 60) && !field.purchased(); ++frame) {
      engine->Step();
    }
    return field.purchased();
  }
};

TEST_F(ShippedMoney, TheBalanceStartsAt500AtTheTopOfTheScreen) {
  StartIn("Game");
  StepFrames(1);
  EXPECT_EQ(Balance().money, 500);
  EXPECT_EQ(store.GetInt("money"), 500) << "a new game stores its balance at once";
  const UiText& label = *Balance().moneyText;
  EXPECT_EQ(label.text, "500");
  EXPECT_EQ(label.gameObject().name(), kMoneyTextName);
  const Canvas* canvas = label.gameObject().GetComponent<UiRect>()->canvas();
  ASSERT_NE(canvas, nullptr);
  EXPECT_TRUE(canvas->IsScreenSpace());
  EXPECT_NE(Find(kMoneyIconName), nullptr);
}

// Follows one purchase from start to end: the locked state, the payment, the counter's rise, the
// saved keys, the unlocked fish and the fields that open next.
TEST_F(ShippedMoney, StandingOnTheFirstFieldBuysItAndItsBuildsRise) {
  StartIn("Game");
  StepFrames(2);
  PaymentField& first = Field(kFirstField);
  ASSERT_EQ(first.builds.size(), 7u) << "the counter, its stack and its pile, the station for the "
                                        "tuna it unlocks and the runner who serves the counter";
  GameObject& counter = *first.builds[0];
  EXPECT_NE(counter.GetComponent<Service>(), nullptr);
  EXPECT_FALSE(counter.activeSelf()) << "the second counter waits for its field";
  EXPECT_TRUE(first.state()) << "the first field has no tree parents";
  EXPECT_EQ(first.costText->text, "$150");
  // The second and third fields are closed at first and both open below once this one is bought,
  // so they act as its children in the tree.
  EXPECT_EQ(Field(kSecondField).group->alpha(), 0.0f) << "hidden until the first is bought";
  EXPECT_FALSE(Field(kThirdField).state());

  WalkTo(kFirstFieldCentre);
  EXPECT_TRUE(first.payState()) << "standing still on it";
  ASSERT_TRUE(StepUntilBought(first, 4.0));
  // 500 at the start less the price of 150.
  EXPECT_EQ(Balance().money, 350);
  EXPECT_TRUE(counter.activeSelf());
  // One frame after the purchase the counter is already active but still below the floor; 0.6
  // seconds later it must stand at exactly 0, with no remainder left from the movement.
  StepFrames(1);
  EXPECT_LT(counter.transform().position().y, 0.0f) << "rising out of the floor";
  StepSeconds(0.6);
  EXPECT_EQ(counter.transform().position().y, 0.0f);
  EXPECT_NEAR(first.transform().localScale().x, 0.0f, 1e-4f) << "the field shrank away";
  // The purchase is stored under its own key, and the key for a part payment is gone once the
  // field is paid in full.
  EXPECT_EQ(store.GetInt("purchase201"), 1);
  EXPECT_FALSE(store.HasKey("purchase201_payment"));
  const auto& fish = Instance::Singleton->availableFish;
  EXPECT_NE(std::find(fish.begin(), fish.end(),
                      level.kinds.FishModel(*level.kinds.FindFish("tuna_fish"))),
            fish.end())
      << "tuna may swim now";
  EXPECT_TRUE(Field(kSecondField).state());
  EXPECT_TRUE(Field(kThirdField).state());
  EXPECT_EQ(Field(kSecondField).group->alpha(), 1.0f);
}

// Saves one finished purchase and one unfinished payment, then checks that a new run reads both
// back from the store.
TEST_F(ShippedMoney, APurchaseAndAPartialPaymentSurviveARestart) {
  StartIn("Game");
  StepFrames(2);
  WalkTo(kFirstFieldCentre);
  ASSERT_TRUE(StepUntilBought(Field(kFirstField), 4.0));
  StepFrames(2);
  WalkTo(kSecondFieldCentre);
  StepSeconds(1.0);
  // Walks 2 units off the field so that paying stops and the amount stays fixed while it is
  // compared.
  WalkTo(kSecondFieldCentre + glm::vec3(0, 0, 2));
  const int paid = store.GetInt("purchase202_payment");
  // The amount must lie strictly between nothing and the full price of 300, or there would be no
  // part payment to restore.
  ASSERT_GT(paid, 0);
  ASSERT_LT(paid, 300);
  EXPECT_EQ(Field(kSecondField).paidCash(), paid);
  const int money = Balance().money;
  // If 120 had gone into the second field, for example, 500 - 150 - 120 = 230 would be left.
  EXPECT_EQ(money, 500 - 150 - paid);

  Restart();
  // Checked before any further step: a restored purchase has to be in place straight away, unlike
  // a new one, which rises over several frames.
  PaymentField& first = Field(kFirstField);
  GameObject& counter = *first.builds[0];
  EXPECT_TRUE(counter.activeSelf()) << "shown at once";
  EXPECT_EQ(counter.transform().position().y, 0.0f) << "without rising";
  EXPECT_TRUE(first.purchased());
  EXPECT_EQ(first.group->alpha(), 0.0f);
  StepFrames(2);
  PaymentField& second = Field(kSecondField);
  EXPECT_EQ(second.paidCash(), paid);
  // The label shows what is still owed, not the full price.
  EXPECT_EQ(second.costText->text, "$" + std::to_string(300 - paid));
  EXPECT_TRUE(second.state());
  EXPECT_EQ(Balance().money, money);
  EXPECT_FALSE(second.builds[0]->activeSelf());
}

TEST_F(ShippedMoney, BundlesOnTheCountersPileAreWorthStackCashEach) {
  StartIn("Game");
  StepFrames(1);
  MoneyStack& pile = *Find("Counter Money")->GetComponent<MoneyStack>();
  // The position given here is away from the pile, so a second passes before the bundles are
  // counted and the player walks over to collect them.
  pile.Add(3, pile.transform().position() + glm::vec3(0, 1, 2), true);
  StepSeconds(1.0);
  ASSERT_EQ(pile.list.size(), 3u);
  WalkTo(pile.transform().position() + glm::vec3(0, 0, -0.5f));
  StepSeconds(0.5);
  EXPECT_TRUE(pile.list.empty());
  EXPECT_EQ(Balance().money, 500 + 3 * level.money.stackCash);
}

// The pile's object doesn't live through the dive, as the lookup in the middle shows. The four
// bundles therefore have to be restored into a new object when the restaurant loads again.
TEST_F(ShippedMoney, ThePileComesBackAfterADive) {
  StartIn("Game");
  StepFrames(1);
  Find("Counter Money")->GetComponent<MoneyStack>()->Add(4, std::nullopt, true);
  StepSeconds(1.0);
  Instance::Singleton->Load("Water", 0.0);
  // Leaves time for the scene change to finish; a lookup made too early could still find the old
  // scene's pile.
  StepSeconds(2.5);
  ASSERT_EQ(Find("Counter Money"), nullptr) << "underwater";
  Instance::Singleton->Load("Game", 0.0);
  StepSeconds(2.5);
  const MoneyStack& pile = *Find("Counter Money")->GetComponent<MoneyStack>();
  EXPECT_EQ(pile.list.size(), 4u);
}

TEST_F(ShippedMoney, WithCheatsFromTheLevelDataAPurchaseCostsNothing) {
  // Set before the scene starts, so the whole run is played with it.
  level.money.cheats = true;
  StartIn("Game");
  StepFrames(2);
  WalkTo(kFirstFieldCentre);
  ASSERT_TRUE(StepUntilBought(Field(kFirstField), 4.0));
  // The field is bought in the usual way, by standing on it, yet both the balance and its label
  // keep the starting 500.
  EXPECT_EQ(Balance().money, 500);
  EXPECT_EQ(Balance().moneyText->text, "500");
}

}  // namespace
}  // namespace sushi
