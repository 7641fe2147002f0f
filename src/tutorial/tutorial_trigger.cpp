#include "tutorial/tutorial_trigger.h"

#include <fmt/format.h>

#include "economy/payment_field.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/store/store.h"
#include "tutorial/money_goal.h"

namespace sushi {

std::string TutorialTrigger::ZoneKey(int step) {
  return fmt::format("tutorial_zone{0}", step);
}

void TutorialTrigger::Awake() {
  PaymentField* field = gameObject().GetComponent<PaymentField>();
  if (field == nullptr) return;
  field_ = Handle<PaymentField>(field);
  // The callback holds a handle instead of `this`, so a purchase after the component is gone finds
  // null.
  Handle<TutorialTrigger> self(this);
  purchaseSubscription_ = field->onPurchase.Subscribe([self](bool isAuto) {
    TutorialTrigger* trigger = self.get();
    // The field reports to the first tutorial trigger on its object only.
    if (trigger == nullptr || trigger->gameObject().GetComponent<TutorialTrigger>() != trigger) {
      return;
    }
    trigger->Execute(isAuto);
  });
}

// Runs after the fields' first frames (the tutorial adds its step triggers last), so a goal on
// a field's price counts what was paid into it.
void TutorialTrigger::Start() {
  if (order < 0 || hasContent || !engine().hasStore()) return;
  if (gameObject().GetComponent<TutorialTrigger>() != this) return;
  const Store& store = engine().store();
  if (store.HasKey(ZoneKey(order)) && !store.HasKey(MoneyGoal::GoalKey(order))) Execute(true);
}

void TutorialTrigger::OnDestroy() {
  if (PaymentField* field = field_.get()) field->onPurchase.Unsubscribe(purchaseSubscription_);
}

void TutorialTrigger::Execute(bool isAuto) {
  if (hasContent && isAuto) return;
  TutorialManager* tutorial = TutorialManager::Instance.get();
  if (tutorial == nullptr) return;
  std::optional<int> reported;
  if (order >= 0 && !hasContent) reported = order;
  tutorial->Trigger(reported, hasContent ? &_content : nullptr, this, true);
  if (reported && !isAuto) RememberReport(*reported);
}

// A dive leaves the scene as its zone fires, and with it the goal that the report started.
// Written once, and only while the step's goal is not reached (it may be reached at once).
void TutorialTrigger::RememberReport(int step) {
  if (gameObject().GetComponent<PaymentField>() != nullptr || !engine().hasStore()) return;
  Store& store = engine().store();
  if (store.HasKey(MoneyGoal::GoalKey(step)) || store.HasKey(ZoneKey(step))) return;
  store.SetInt(ZoneKey(step), 1);
}

}  // namespace sushi
