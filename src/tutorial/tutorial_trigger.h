#pragma once

#include <string>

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
// A field keeps its purchase in the save and reports it again as every land scene starts; for
// any other target (a zone) the trigger keeps the report in the save itself and makes it again.
class TutorialTrigger : public Component {
 public:
  // The persistent key that says the target of `step` (no payment field) has reported while the
  // goal that follows it was still open.
  static std::string ZoneKey(int step);

  // The step this trigger reports; negative: none.
  int order = -1;
  // A hint trigger, pointing at `_content`'s target when it reports.
  bool hasContent = false;
  TutorialManager::TutorialContent _content;

  // The target is completed; `isAuto` when that only restores a stored purchase (a hint is never
  // replayed by one).
  void Execute(bool isAuto);

  void Awake() override;
  // A step whose zone reported in an earlier scene or run, its goal still open, reports again.
  void Start() override;
  void OnDestroy() override;

 private:
  // Keeps a zone's report of `step` in the save; once the step's goal key is stored, the key is
  // no longer read.
  void RememberReport(int step);

  Handle<PaymentField> field_;
  CallbackList<bool>::Id purchaseSubscription_ = 0;
};

}  // namespace sushi
