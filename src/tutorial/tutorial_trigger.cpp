/*
 * Turns a purchase on the same object, or a direct call to Execute, into one report to the
 * tutorial.
 */
#include "tutorial/tutorial_trigger.h"

#include "economy/payment_field.h"
#include "platform/game_object.h"

namespace sushi {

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

void TutorialTrigger::OnDestroy() {
  if (PaymentField* field = field_.get()) field->onPurchase.Unsubscribe(purchaseSubscription_);
}

void TutorialTrigger::Execute(bool isAuto) {
  if (hasContent && isAuto) return;
  TutorialManager* tutorial = TutorialManager::Instance.get();
  if (tutorial == nullptr) return;
  // Order 0 is a valid step, hence the optional: a hint, or an order of -1, reports no step at
  // all.
  std::optional<int> reported;
  if (order >= 0 && !hasContent) reported = order;
  tutorial->Trigger(reported, hasContent ? &_content : nullptr, this, true);
}

}  // namespace sushi
