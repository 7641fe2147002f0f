#include "platform/ui/ui_hold.h"

#include "platform/debug_log.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/handle.h"
#include "platform/ui/ui_button.h"

namespace sushi {

namespace {

// Frame times are sums of steps: a hold of exactly `holdSeconds` may fall short by rounding.
constexpr double kTimeTolerance = 1e-6;

}  // namespace

void UiHold::Awake() {
  UiButton* button = gameObject().GetComponent<UiButton>();
  if (button == nullptr) {
    engine().log().LogError("A hold needs a button on the same object", &gameObject());
    return;
  }
  Handle<UiHold> self(this);
  button->onPointerDown.Subscribe([self] {
    if (UiHold* hold = self.get(); hold != nullptr && hold->isActiveAndEnabled()) {
      hold->StopAllRoutines();
      hold->StartRoutine(hold->Hold());
    }
  });
  auto cancel = [self] {
    if (UiHold* hold = self.get()) hold->StopAllRoutines();
  };
  button->onPointerUp.Subscribe(cancel);
  button->onPointerExit.Subscribe(cancel);
}

// Runs only while a finger is down; checks each frame that the button can still be pressed.
Routine UiHold::Hold() {
  const double due = engine().clock().time() + holdSeconds;
  do {
    co_await NextFrame{};
    const UiButton* button = gameObject().GetComponent<UiButton>();
    if (button == nullptr || !button->IsClickable()) co_return;
  } while (engine().clock().time() + kTimeTolerance < due);
  onHeld.Invoke();
}

}  // namespace sushi
