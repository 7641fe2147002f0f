#pragma once

#include "platform/callback_list.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "tutorial/tutorial_manager.h"

namespace sushi {

class PaymentField;

// Reports a completed target to the tutorial: a step trigger (put on each step's target by the
// tutorial, `order` its step) or a hint trigger (placed by the designer, carrying a step
// description of its own). A payment field on the same object reports its purchase here; an
// interaction zone calls Execute when it fires. Only the first trigger of an object reports.
class TutorialTrigger : public Component {
 public:
  // The step this trigger reports; negative: none.
  int order = -1;
  // A hint trigger, pointing at `_content`'s target when it reports.
  bool hasContent = false;
  TutorialManager::TutorialContent _content;

  // The target is completed; `isAuto` when that only restores a stored purchase (a hint is never
  // replayed by one).
  void Execute(bool isAuto);

  void Awake() override;
  void OnDestroy() override;

 private:
  Handle<PaymentField> field_;
  CallbackList<bool>::Id purchaseSubscription_ = 0;
};

}  // namespace sushi
