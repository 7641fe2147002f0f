/*
 * Connects the cards to the catcher's levels and the player's money. The hub's show event runs
 * Upd, which pushes levels and prices into the cards, while a balance change runs ShowPrices,
 * which just recolours them. A click runs Purchase, which charges the price the card took at its
 * last refresh, so Upd has to follow a level change before the next sale. The subscriptions
 * capture a Handle and check it, so a callback does nothing once the panel is gone.
 */
#include "upgrades/upgrade_manager.h"

#include <fmt/format.h>

#include "core/game_manager.h"
#include "core/instance.h"
#include "core/saturating.h"
#include "economy/money_manager.h"
#include "fishing/fish_counter.h"
#include "platform/engine.h"
#include "platform/store/store.h"
#include "platform/ui/ui_button.h"
#include "upgrades/card.h"
#include "upgrades/custom_button.h"

namespace sushi {

namespace {

const char* KindName(UpgradeManager::Kind kind) {
  switch (kind) {
    case UpgradeManager::Kind::Speed:
      return "speed";
    case UpgradeManager::Kind::Capacity:
      return "capacity";
    case UpgradeManager::Kind::Dive:
      return "dive";
  }
  return "";
}

// Returns a reference so that Purchase can raise the stored level in place. Dive leaves the switch
// for the last return, which gives every path a result.
int& LevelOf(CatcherUpgrades& upgrades, UpgradeManager::Kind kind) {
  switch (kind) {
    case UpgradeManager::Kind::Speed:
      return upgrades.speedLevel;
    case UpgradeManager::Kind::Capacity:
      return upgrades.capacityLevel;
    case UpgradeManager::Kind::Dive:
      break;
  }
  return upgrades.diveLevel;
}

}  // namespace

// Level 1 of 4 is progress 0.25, so a range of 10 to 110 gives 10 + 100 * 0.25 = 35.
int UpgradeManager::get(glm::ivec2 range, float progress) {
  // Worked out in float, as the prices always were; a float may round past an int's largest.
  const float value =
      static_cast<float>(range.x) + static_cast<float>(range.y - range.x) * progress;
  return SaturatingTrunc(value);
}

void UpgradeManager::Awake() {
  JoinTheHub();
}

void UpgradeManager::Start() {
  JoinTheHub();
  // Reads hub_, so it has to come after JoinTheHub().
  FollowTheBalance();
  Bind(Kind::Speed);
  Bind(Kind::Capacity);
  Bind(Kind::Dive);
}

void UpgradeManager::OnDestroy() {
  if (GameManager* hub = hub_.get()) hub->onUpgradesShown.Unsubscribe(shownSubscription_);
  if (MoneyManager* balance = balance_.get())
    balance->onMoneyChange.Unsubscribe(moneySubscription_);
}

void UpgradeManager::JoinTheHub() {
  GameManager* hub = GameManager::Singleton.get();
  // Joining the same hub again changes nothing; a second subscription would refresh the panel
  // twice per showing.
  if (hub == nullptr || hub_.Is(hub)) return;
  if (GameManager* old = hub_.get()) old->onUpgradesShown.Unsubscribe(shownSubscription_);
  hub_ = Handle<GameManager>(hub);
  Handle<UpgradeManager> self(this);
  shownSubscription_ = hub->onUpgradesShown.Subscribe([self] {
    if (UpgradeManager* panel = self.get()) panel->Upd();
  });
}

void UpgradeManager::FollowTheBalance() {
  const GameManager* hub = hub_.get();
  MoneyManager* balance = hub != nullptr ? hub->money.get() : nullptr;
  if (balance == nullptr || balance_.Is(balance)) return;
  if (MoneyManager* old = balance_.get()) old->onMoneyChange.Unsubscribe(moneySubscription_);
  balance_ = Handle<MoneyManager>(balance);
  Handle<UpgradeManager> self(this);
  // Money earned or paid while the panel is open changes what can be bought.
  moneySubscription_ = balance->onMoneyChange.Subscribe([self](int) {
    if (UpgradeManager* panel = self.get()) panel->ShowPrices();
  });
}

void UpgradeManager::ShowPrices() {
  for (Card* card : {speed.get(), capacity.get(), dive.get()}) {
    if (card != nullptr) card->ShowPrice();
  }
}

Card* UpgradeManager::CardOf(Kind kind) const {
  switch (kind) {
    case Kind::Speed:
      return speed.get();
    case Kind::Capacity:
      return capacity.get();
    case Kind::Dive:
      break;
  }
  return dive.get();
}

void UpgradeManager::Bind(Kind kind) {
  const Card* card = CardOf(kind);
  UiButton* button = card != nullptr ? card->button() : nullptr;
  if (button == nullptr) return;
  // The card's purchase is the only thing its button does.
  button->onClick.Clear();
  Handle<UpgradeManager> self(this);
  button->onClick.Subscribe([self, kind] {
    if (UpgradeManager* panel = self.get()) panel->Purchase(kind);
  });
  // This list is not cleared, because the card's CustomButton listens to the same button for its
  // press effect.
  button->onPointerDown.Subscribe([self, kind] {
    if (UpgradeManager* panel = self.get()) panel->ReportPress(kind);
  });
}

void UpgradeManager::ReportPress(Kind kind) const {
  const Card* card = CardOf(kind);
  // Only a card with its press effect goes down.
  if (card == nullptr || card->customButton() == nullptr || !engine().events().IsOn()) return;
  engine().events().Emit("card.press", {{"kind", KindName(kind)}});
}

void UpgradeManager::Upd() {
  // Without an instance the cards keep their last values, and the fish counter is still refreshed.
  const Instance* instance = Instance::Singleton.get();
  if (instance != nullptr) {
    const CatcherUpgrades& levels = instance->catcher().upgrades;
    // Speed first: a dive level that requires a speed level unlocks in the same refresh.
    if (Card* card = speed.get()) {
      card->Upd(levels.speedLevel, levels.speedMax, get(speedCost, levels.speed()));
    }
    if (Card* card = capacity.get()) {
      card->Upd(levels.capacityLevel, levels.capacityMax, get(capacityCost, levels.capacity()));
    }
    if (Card* card = dive.get()) {
      card->Upd(levels.diveLevel, levels.diveMax, get(diveCost, levels.dive()));
    }
  }
  if (FishCounter* counter = engine().FindObjectOfType<FishCounter>()) counter->UpdateUI();
}

void UpgradeManager::Purchase(Kind kind) {
  Card* card = CardOf(kind);
  Instance* instance = Instance::Singleton.get();
  if (card == nullptr || instance == nullptr) return;
  // A locked card, one at its last level, or a balance short of the price.
  if (!card->Affordable()) {
    engine().audio().Play("refused");
    card->Refuse();
    return;
  }
  CatcherUpgrades& levels = instance->catcher().upgrades;
  // Affordable() has checked that level + 1 is below the maximum, so the increment cannot
  // overflow. With a maximum of 4, level 2 can still rise to 3, and 3 is the last.
  const int level = ++LevelOf(levels, kind);
  if (engine().hasStore()) levels.Save(engine().store());
  // The card still holds the price of the level just sold, until Upd() below replaces it. With
  // costs 10 to 110 and a maximum of 4, going from level 0 to 1 charges 10, and the card then
  // shows 35.
  const int price = card->cost();
  // Affordable() found the balance, so the hub holds one.
  GameManager::Singleton->money->Add(-price);
  onUpgrade.Invoke(kind, price);
  engine().audio().Play("card");
  if (CustomButton* effect = card->customButton()) {
    effect->SpecialTween();
    if (engine().events().IsOn()) engine().events().Emit("card.bounce", {{"kind", KindName(kind)}});
  }
  Upd();
  if (engine().events().IsOn()) {
    engine().events().Emit("upgrade",
                           {{"kind", KindName(kind)}, {"level", level}, {"cost", price}});
  }
  if (kind == Kind::Dive) ReportDive(level);
}

// Closes the current game before opening the next at the level just bought: a rise from 2 to 3
// reports a finish, then a start at 3.
void UpgradeManager::ReportDive(int diveLevel) {
  engine().log().Log("finish");
  engine().publisher().GameFinished(true, 0);
  engine().publisher().GameStarted(diveLevel);
  engine().log().Log(fmt::format("{}", diveLevel));
}

}  // namespace sushi
