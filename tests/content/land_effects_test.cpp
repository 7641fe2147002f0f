// The effects of the shipped land scene, played through the real game: what the player picks up,
// pays and buys shows where it happens, and the balance on screen rolls to each new value.

#include <gtest/gtest.h>

#include <string>

#include "actors/player.h"
#include "content/scenes/scene_effects.h"
#include "core/game_manager.h"
#include "economy/money.h"
#include "economy/money_manager.h"
#include "economy/money_stack.h"
#include "economy/payment_field.h"
#include "effects/particle_bursts.h"
#include "effects/rising_numbers.h"
#include "effects/rolling_number.h"
#include "platform/engine.h"
#include "platform/mesh_renderer.h"
#include "platform/nav/nav_agent.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"
#include "support/game_fixture.h"
#include "upgrades/card.h"
#include "upgrades/upgrade_manager.h"

namespace sushi {
namespace {

constexpr const char* kFirstField = "Second Counter Field";
constexpr glm::vec3 kFirstFieldCentre{0.0f, 0.0f, -3.6f};
const std::string kMinus = RisingNumbers::kMinus;

class LandEffects : public testing::GameTest {
 protected:
  // Goes through the engine's objects in order and returns the first match. Objects queued for
  // destruction still stand in the list, so they are skipped; otherwise a lookup could return one
  // that is about to go.
  GameObject* Find(const std::string& name) const {
    for (const auto& object : engine->objects()) {
      if (object->name() == name && !object->IsDestroyQueued()) return object.get();
    }
    return nullptr;
  }
  // Neither the object nor the component is checked before use, so the scene must have been
  // started and the name must exist. A wrong name ends in a null dereference, not in a failed
  // expectation.
  template <class T>
  T& Named(const std::string& name) const {
    return *Find(name)->GetComponent<T>();
  }
  ParticleBursts& Sparkles() const { return Named<ParticleBursts>(kSparklesName); }
  ParticleBursts& Bursts() const { return Named<ParticleBursts>(kBurstsName); }
  RisingNumbers& Numbers() const { return Named<RisingNumbers>(kRisingNumbersName); }
  // Gives an empty string while no number has been shown, so that a comparison fails with a
  // readable message.
  std::string LastNumber() const {
    const UiText* label = Numbers().LastLabel();
    return label != nullptr ? label->text : "";
  }
  // Goes through the game manager's singleton, so it needs a started scene.
  MoneyManager& Balance() const { return *GameManager::Singleton->money; }
  const std::string& Shown() const { return Balance().moneyText->text; }
  MoneyStack& Pile() const { return Named<MoneyStack>("Counter Money"); }

  // Steps until `done`, at most `seconds`; whether it came.
  template <class Done>
  bool StepUntilIt(Done done, double seconds) {
    // The condition is asked before each step, so one that already holds costs no frame, and
    // stepping ends in the very frame it comes true. At 60 frames a second, 0.5 s allows 30 steps.
    for (int frame = 0; frame < static_cast<int>(seconds * 60) && !done(); ++frame) {
      engine->Step();
    }
    // Asked once more, so that a condition met by the last allowed step still counts. It is called
    // repeatedly and should therefore change nothing.
    return done();
  }
  // Puts the player somewhere at once, as if it had walked there.
  void PlaceThePlayer(glm::vec3 at) {
    // The agent and the transform are both moved, so that they agree on the place before the next
    // step.
    ThePlayer().agent->Warp(at);
    ThePlayer().transform().setPosition(at);
  }
  // Waits 0.1 s for each bundle and 0.1 s more: six bundles take 0.7 s, or 42 frames.
  void FillThePile(int bundles) {
    Pile().Add(bundles, std::nullopt, true);
    StepSeconds(0.1 * bundles + 0.1);
  }
};

TEST_F(LandEffects, ABundlePickedUpSparklesAndShowsWhatItGaveWhereItLay) {
  StartIn("Game");
  StepFrames(1);
  FillThePile(1);
  ASSERT_EQ(Pile().list.size(), 1u);
  // Copied now, because the pickup empties the list this position is read from.
  const glm::vec3 bundle = Pile().list[0]->transform().position();
  ASSERT_EQ(Sparkles().Playing(), 0);
  PlaceThePlayer(bundle);
  StepFrames(1);
  ASSERT_TRUE(Pile().list.empty()) << "picked up";
  EXPECT_EQ(LastNumber(), "+" + std::to_string(level.money.stackCash));
  EXPECT_EQ(Numbers().LastLabel()->color, level.effects.numbers.earnColor);
  ASSERT_FALSE(Sparkles().LastParticles().empty()) << "the sparkle plays";
  // The particle's parent marks where the effect was placed. Only x and z are compared with the
  // bundle, so the height is left open.
  const glm::vec3 sparkle = Sparkles().LastParticles()[0]->transform().parent()->position();
  EXPECT_NEAR(sparkle.x, bundle.x, 1e-3f);
  EXPECT_NEAR(sparkle.z, bundle.z, 1e-3f) << "on the bundle";
  EXPECT_EQ(Sparkles().LastParticles()[0]->color.r, level.effects.sparkle.color.r);
  EXPECT_EQ(Bursts().Playing(), 0);
}

TEST_F(LandEffects, PayingIntoAFieldCountsWhatItTakesAndBuyingItBursts) {
  StartIn("Game");
  StepFrames(2);
  PaymentField& field = Named<PaymentField>(kFirstField);
  WalkTo(kFirstFieldCentre);
  ASSERT_TRUE(StepUntilIt([&] { return Numbers().Showing() > 0; }, 0.5));
  // A search with rfind from position 0 can match only at the start, so this asks whether the text
  // begins with the minus sign. The amount itself is left open.
  EXPECT_EQ(LastNumber().rfind(kMinus, 0), 0u) << LastNumber();
  EXPECT_EQ(Numbers().LastLabel()->color, level.effects.numbers.payColor);
  EXPECT_EQ(Sparkles().Playing(), 0) << "paying sparkles nothing";
  EXPECT_EQ(Bursts().Playing(), 0) << "not bought yet";
  // Stepping stops in the frame that completes the purchase, which is what lets the next check
  // prove that the burst starts in that same frame.
  ASSERT_TRUE(StepUntilIt([&] { return field.purchased(); }, 4.0));
  EXPECT_EQ(Bursts().Playing(), 1) << "in the frame of the purchase";
  const glm::vec3 at = Bursts().LastParticles()[0]->transform().parent()->position();
  EXPECT_NEAR(glm::length(at - field.transform().position()), 0.0f, 1e-3f);
  StepSeconds(level.effects.burst.seconds + 0.05);
  EXPECT_EQ(Bursts().Playing(), 0);
}

TEST_F(LandEffects, APurchaseRestoredFromTheSaveDoesNotBurst) {
  // Has to be in the store before the scene starts, so that the field finds itself already bought.
  store.SetInt("purchase201", 1);
  StartIn("Game");
  StepFrames(2);
  // Without this check the test would also pass for a field that was never bought, since that does
  // not burst either.
  ASSERT_TRUE(Named<PaymentField>(kFirstField).purchased());
  EXPECT_EQ(Bursts().Playing(), 0);
}

TEST_F(LandEffects, TheBalanceRollsToItsNewValueWhileTheStoredBalanceIsExact) {
  StartIn("Game");
  StepFrames(1);
  EXPECT_EQ(Shown(), "500") << "the scene starts on its balance";
  FillThePile(6);
  PlaceThePlayer(Pile().transform().position());
  // The notes fly into the player and land together; the digits set off from 500 then.
  ASSERT_TRUE(StepUntilIt([&] { return Balance().money == 530; }, 1.0));
  EXPECT_EQ(store.GetInt("money"), 530) << "stored exact at once";
  const int shown = std::stoi(Shown());
  EXPECT_GE(shown, 500);
  EXPECT_LT(shown, 530) << "rolling";
  StepSeconds(level.effects.rollSeconds + 0.05);
  EXPECT_EQ(Shown(), "530");
}

TEST_F(LandEffects, ACardBoughtShowsItsPriceOnThePanel) {
  StartIn("Game");
  StepFrames(1);
  GameManager::Singleton->OpenUpgrades();
  StepSeconds(0.3);
  UpgradeManager& panel = *engine->FindObjectOfType<UpgradeManager>();
  const int before = Balance().money;
  panel.Purchase(UpgradeManager::Kind::Speed);
  // The price is taken from the change in the balance, so the test holds whatever the level
  // charges.
  const int price = before - Balance().money;
  ASSERT_GT(price, 0);
  StepFrames(1);
  EXPECT_EQ(LastNumber(), kMinus + std::to_string(price));
  const glm::vec3 at = Numbers().LastLabel()->transform().parent()->position();
  // The number's parent is compared with a rectangle in screen coordinates, unlike the effects on
  // the land, which are compared with places in the world.
  const UiRect::Rect card = panel.speed->gameObject().GetComponent<UiRect>()->ScreenRect();
  EXPECT_TRUE(card.Contains({at.x, at.y})) << "on the card";
}

TEST_F(LandEffects, WithCheatsNothingEarnedOrPaidShowsANumber) {
  // Set before the scene starts, because the scene is built from these level values.
  level.money.cheats = true;
  StartIn("Game");
  StepFrames(2);
  WalkTo(kFirstFieldCentre);
  ASSERT_TRUE(StepUntilIt([&] { return Named<PaymentField>(kFirstField).purchased(); }, 4.0));
  EXPECT_EQ(Numbers().Showing(), 0);
  EXPECT_EQ(Bursts().Playing(), 1) << "the purchase itself still bursts";
}

}  // namespace
}  // namespace sushi
