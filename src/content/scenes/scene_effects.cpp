#include "content/scenes/scene_effects.h"

#include "content/looks/ui_builder.h"
#include "economy/money_manager.h"
#include "economy/payment_field.h"
#include "effects/effect_settings.h"
#include "effects/particle_bursts.h"
#include "effects/rising_numbers.h"
#include "effects/rolling_number.h"
#include "platform/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"
#include "upgrades/card.h"
#include "upgrades/upgrade_manager.h"

namespace sushi {

namespace {

// A sparkle plays a little above the bundle's cell and the "+N" rises from above it, clear of the
// sparkle (the numbers are drawn over the world); a payment's "−N" rises beside the payer, who
// stands on the field's centre, clear of the body and of the price over the payer's head.
constexpr glm::vec3 kSparkleLift{0.0f, 0.15f, 0.0f};
constexpr glm::vec3 kEarnLift{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 kPayLift{0.9f, 0.5f, 0.0f};
// The numbers' own canvas: above the upgrades panel's (10), so that a card's price shows over
// it, and below the reset's (20).
constexpr int kNumbersCanvasOrder = 15;
// A card's "−N" starts a little above the card's centre (screen rows count down), over its
// price.
constexpr float kCardNumberAbove = 0.25f;

ParticleBursts& MakeBursts(Engine& engine, const char* name,
                           const EffectSettings::Particles& settings) {
  ParticleBursts& bursts = engine.CreateObject(name).AddComponent<ParticleBursts>();
  bursts.settings = settings;
  return bursts;
}

void RollTheBalance(MoneyManager& balance, float rollSeconds) {
  UiText* label = balance.moneyText.get();
  if (label == nullptr) return;
  RollingNumber& roller = label->gameObject().AddComponent<RollingNumber>();
  roller.rollSeconds = rollSeconds;
  roller.label = Handle<UiText>(label);
  Handle<RollingNumber> shown(roller);
  balance.onMoneyChange.Subscribe([shown](int money) {
    if (RollingNumber* number = shown.get()) number->RollTo(money);
  });
}

void FollowPickupsAndPayments(MoneyManager& balance, ParticleBursts& sparkles,
                              RisingNumbers& numbers) {
  Handle<MoneyManager> money(balance);
  Handle<ParticleBursts> sparkle(sparkles);
  Handle<RisingNumbers> rising(numbers);
  balance.onMoneyAt.Subscribe([money, sparkle, rising](int amount, glm::vec3 at) {
    if (!money || money->cheats) return;
    if (amount > 0) {
      if (ParticleBursts* shine = sparkle.get()) shine->Play(at + kSparkleLift);
    }
    if (RisingNumbers* shown = rising.get()) {
      shown->ShowAt(at + (amount > 0 ? kEarnLift : kPayLift), amount);
    }
  });
}

// Every field of the scene, those still hidden among the builds of another included.
void FollowPurchases(Engine& engine, ParticleBursts& bursts) {
  Handle<ParticleBursts> burst(bursts);
  for (const auto& object : engine.objects()) {
    PaymentField* field = object->GetComponent<PaymentField>();
    if (field == nullptr) continue;
    Handle<PaymentField> bought(field);
    field->onPurchase.Subscribe([burst, bought](bool isAuto) {
      ParticleBursts* play = burst.get();
      const PaymentField* at = bought.get();
      // A purchase restored from the save shows its builds without a rise, and without a burst.
      if (isAuto || play == nullptr || at == nullptr) return;
      play->Play(at->transform().position());
    });
  }
}

void FollowCards(Engine& engine, const MoneyManager& balance, RisingNumbers& numbers) {
  UpgradeManager* panel = nullptr;
  for (const auto& object : engine.objects()) {
    if (panel == nullptr) panel = object->GetComponent<UpgradeManager>();
  }
  if (panel == nullptr) return;
  Handle<UpgradeManager> cards(panel);
  Handle<RisingNumbers> rising(numbers);
  const bool cheats = balance.cheats;
  panel->onUpgrade.Subscribe([cards, rising, cheats](UpgradeManager::Kind kind, int price) {
    const UpgradeManager* manager = cards.get();
    RisingNumbers* shown = rising.get();
    if (manager == nullptr || shown == nullptr || cheats) return;
    const Handle<Card>& card = kind == UpgradeManager::Kind::Speed      ? manager->speed
                               : kind == UpgradeManager::Kind::Capacity ? manager->capacity
                                                                        : manager->dive;
    const UiRect* rect = card ? card->gameObject().GetComponent<UiRect>() : nullptr;
    if (rect == nullptr) return;
    const UiRect::Rect screen = rect->ScreenRect();
    shown->ShowOnScreen(screen.center() - glm::vec2(0.0f, screen.size().y * kCardNumberAbove),
                        -price);
  });
}

}  // namespace

void BuildLandEffects(Engine& engine, const EffectSettings& effects, MoneyManager& balance) {
  ParticleBursts& sparkles = MakeBursts(engine, kSparklesName, effects.sparkle);
  ParticleBursts& bursts = MakeBursts(engine, kBurstsName, effects.burst);
  Canvas& layer = ui::ScreenCanvas(engine, kRisingNumbersName, kNumbersCanvasOrder);
  RisingNumbers& numbers = layer.gameObject().AddComponent<RisingNumbers>();
  numbers.settings = effects.numbers;

  RollTheBalance(balance, effects.rollSeconds);
  FollowPickupsAndPayments(balance, sparkles, numbers);
  FollowPurchases(engine, bursts);
  FollowCards(engine, balance, numbers);
}

}  // namespace sushi
