/*
 * Shows a pointer once the player can afford the cheapest upgrade, and retires it for good when
 * the upgrades are opened. Start subscribes to the hub, the balance and the money goal; the last
 * two lead to Refresh, which tests every condition afresh, and the first leads to Dismiss, which
 * stores the done key. A tip already done subscribes to nothing.
 */
#include "tutorial/upgrades_tip.h"

#include <glm/glm.hpp>

#include "core/game_manager.h"
#include "economy/money_manager.h"
#include "platform/engine.h"
#include "platform/store/store.h"
#include "tutorial/money_goal.h"

namespace sushi {

void UpgradesTip::Awake() {
  Show(false);
}

void UpgradesTip::Start() {
  if (IsDone()) return;
  Handle<UpgradesTip> self(this);
  if (GameManager* hub = GameManager::Singleton.get()) {
    hub_ = Handle<GameManager>(hub);
    shownSubscription_ = hub->onUpgradesShown.Subscribe([self] {
      if (UpgradesTip* tip = self.get()) tip->Dismiss();
    });
    if (MoneyManager* balance = hub->money.get()) {
      balance_ = Handle<MoneyManager>(balance);
      balanceSubscription_ = balance->onMoneyChange.Subscribe([self](int) {
        if (UpgradesTip* tip = self.get()) tip->Refresh();
      });
    }
  }
  if (MoneyGoal* goal = MoneyGoal::Instance.get()) {
    goal_ = Handle<MoneyGoal>(goal);
    // The balance may notify the tip before the banner, when the goal key is not yet stored. This
    // second call comes after the key is written, so the tip need not wait for another balance
    // change.
    goalSubscription_ = goal->onReached.Subscribe([self](int) {
      if (UpgradesTip* tip = self.get()) tip->Refresh();
    });
  }
  // Money already in the balance sends no change, so the conditions are tested once here.
  Refresh();
}

void UpgradesTip::OnDestroy() {
  if (GameManager* hub = hub_.get()) hub->onUpgradesShown.Unsubscribe(shownSubscription_);
  if (MoneyManager* balance = balance_.get()) {
    balance->onMoneyChange.Unsubscribe(balanceSubscription_);
  }
  if (MoneyGoal* goal = goal_.get()) goal->onReached.Unsubscribe(goalSubscription_);
}

bool UpgradesTip::isShown() const {
  const GameObject* shown = pointer.get();
  return shown != nullptr && shown->transform().localScale() != glm::vec3(0.0f);
}

void UpgradesTip::Refresh() {
  if (isShown() || IsDone() || !HasItsGoal() || !cheapestPrice) return;
  const MoneyManager* balance = balance_.get();
  const int price = cheapestPrice();
  // With a price of 50, a balance of 49 keeps the tip hidden and 50 shows it. A negative price
  // never shows it, and spending afterwards does not hide it.
  if (balance == nullptr || price < 0 || balance->money < price) return;
  Show(true);
}

void UpgradesTip::Dismiss() {
  if (IsDone()) return;
  // Opened before the tip ever showed, the panel needs no pointer later either.
  if (isShown()) {
    Show(false);
    if (engine().events().IsOn()) engine().events().Emit("upgrades_tip.hide");
  }
  if (engine().hasStore()) engine().store().SetInt(kDoneKey, 1);
}

bool UpgradesTip::IsDone() const {
  return engine().hasStore() && engine().store().HasKey(kDoneKey);
}

bool UpgradesTip::HasItsGoal() const {
  if (afterStep < 0) return true;
  return engine().hasStore() && engine().store().HasKey(MoneyGoal::GoalKey(afterStep));
}

void UpgradesTip::Show(bool value) {
  GameObject* shown = pointer.get();
  if (shown == nullptr) return;
  shown->transform().setLocalScale(glm::vec3(value ? 1.0f : 0.0f));
  if (value && engine().events().IsOn()) engine().events().Emit("upgrades_tip.show");
}

}  // namespace sushi
