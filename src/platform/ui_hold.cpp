/*
 * Calls onHeld once when a press on the object's button has lasted `holdSeconds`. Awake subscribes
 * to the button's pointer events, which set and clear downAt_, and Update compares that time with
 * the clock.
 */
#include "platform/ui_hold.h"

#include "platform/debug_log.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/handle.h"
#include "platform/ui_button.h"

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
  // The callbacks look the hold up through a handle at each event, so they do nothing once it no
  // longer resolves.
  Handle<UiHold> self(this);
  button->onPointerDown.Subscribe([self] {
    if (UiHold* hold = self.get(); hold != nullptr && hold->isActiveAndEnabled()) {
      hold->downAt_ = hold->engine().clock().time();
    }
  });
  button->onPointerUp.Subscribe([self] {
    if (UiHold* hold = self.get()) hold->downAt_.reset();
  });
}

void UiHold::Update() {
  if (!downAt_) return;
  const UiButton* button = gameObject().GetComponent<UiButton>();
  if (button == nullptr || !button->IsClickable()) {
    downAt_.reset();
    return;
  }
  if (engine().clock().time() - *downAt_ + kTimeTolerance < holdSeconds) return;
  // Cleared before the callbacks run, so one press fires only once.
  downAt_.reset();
  onHeld.Invoke();
}

}  // namespace sushi
