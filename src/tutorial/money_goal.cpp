/*
 * Works out how much money a goal still lacks, shows it on the label and finishes the goal when
 * nothing is missing. Set records the goal and shows the banner; after that each balance change
 * arrives through a subscription and runs Refresh, which recomputes the amount and calls Final at
 * zero. Final writes the goal key, if there is a store, before it reports to the tutorial, because
 * the tutorial reads that key to decide whether to move on.
 */
#include "tutorial/money_goal.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/game_manager.h"
#include "economy/money_manager.h"
#include "economy/payment_field.h"
#include "platform/engine.h"
#include "platform/store/store.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"
#include "tutorial/tutorial_manager.h"

namespace sushi {

Handle<MoneyGoal> MoneyGoal::Instance;

std::string MoneyGoal::GoalKey(int step) {
  return fmt::format("tutorial_goal{0}", step);
}

void MoneyGoal::Awake() {
  Instance = Handle<MoneyGoal>(this);
  FollowTheBalance();
}

void MoneyGoal::Start() {
  FollowTheBalance();
}

void MoneyGoal::OnDestroy() {
  if (MoneyManager* balance = balance_.get())
    balance->onMoneyChange.Unsubscribe(balanceSubscription_);
}

void MoneyGoal::FollowTheBalance() {
  const GameManager* hub = GameManager::Singleton.get();
  MoneyManager* balance = hub != nullptr ? hub->money.get() : nullptr;
  // When Start finds the balance that Awake already follows, this prevents a second subscription,
  // whose id would overwrite the first and leave that one impossible to remove.
  if (balance == nullptr || balance_.Is(balance)) return;
  if (MoneyManager* old = balance_.get()) old->onMoneyChange.Unsubscribe(balanceSubscription_);
  balance_ = Handle<MoneyManager>(balance);
  Handle<MoneyGoal> self(this);
  balanceSubscription_ = balance->onMoneyChange.Subscribe([self](int) {
    if (MoneyGoal* banner = self.get()) banner->Refresh();
  });
}

void MoneyGoal::Set(int tutorialStep, int targetMoney, PaymentField* purchase) {
  goalStep = tutorialStep;
  if (targetMoney > 0) {
    targetPurchase.reset();
    goal = targetMoney;
  } else if (purchase != nullptr) {
    targetPurchase = Handle<PaymentField>(purchase);
  }
  Show(true);
  active = true;
  if (engine().events().IsOn()) {
    engine().events().Emit("goal.set", {{"step", goalStep}, {"missing", Missing()}});
  }
  Refresh();
}

int MoneyGoal::Missing() const {
  const GameManager* hub = GameManager::Singleton.get();
  const MoneyManager* balance = hub != nullptr ? hub->money.get() : nullptr;
  const long long money = balance != nullptr ? balance->money : 0;
  const PaymentField* field = targetPurchase.get();
  // A field that costs 100 with 30 paid and 50 in the balance leaves 20 missing. A surplus comes
  // out negative and is clamped to 0, which counts as reached.
  const long long missing = field != nullptr
                                ? static_cast<long long>(field->cost) - field->paidCash() - money
                                : static_cast<long long>(goal) - money;
  return static_cast<int>(std::clamp<long long>(missing, 0, kMaxShown));
}

void MoneyGoal::Refresh() {
  goalProgress = 0;
  if (!active) return;
  goalProgress = Missing();
  if (UiText* label = textInterface.get()) label->text = fmt::format("Earn ${0}", goalProgress);
  if (goalProgress <= 0) Final();
}

void MoneyGoal::Final() {
  Show(false);
  if (engine().hasStore()) engine().store().SetInt(GoalKey(goalStep), 1);
  if (engine().events().IsOn()) engine().events().Emit("goal.done", {{"step", goalStep}});
  if (TutorialManager* tutorial = TutorialManager::Instance.get()) {
    tutorial->Trigger(goalStep, nullptr, nullptr, true);
  }
  // From here on Refresh returns early, so later balance changes cannot complete the same goal
  // again.
  active = false;
  onReached.Invoke(goalStep);
}

void MoneyGoal::Show(bool value) {
  if (UiRect* banner = interfaceParent.get()) {
    banner->transform().setLocalScale(value ? glm::vec3(1.0f, 1.0f, 0.0f) : glm::vec3(0.0f));
  }
}

}  // namespace sushi
