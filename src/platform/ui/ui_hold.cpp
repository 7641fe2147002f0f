#include "platform/ui/ui_hold.h"

#include <algorithm>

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
      hold->Cancel();
      hold->StartRoutine(hold->Hold());
    }
  });
  auto cancel = [self] {
    if (UiHold* hold = self.get()) hold->Cancel();
  };
  button->onPointerUp.Subscribe(cancel);
  button->onPointerExit.Subscribe(cancel);
}

// Runs only while a finger is down; checks each frame that the button can still be pressed.
Routine UiHold::Hold() {
  const double start = engine().clock().time();
  const double due = start + holdSeconds;
  while (true) {
    co_await NextFrame{};
    const UiButton* button = gameObject().GetComponent<UiButton>();
    if (button == nullptr || !button->IsClickable()) {
      SetProgress(0.0f);
      co_return;
    }
    const double now = engine().clock().time();
    if (now + kTimeTolerance >= due) break;
    SetProgress(static_cast<float>((now - start) / holdSeconds));
  }
  SetProgress(0.0f);
  onHeld.Invoke();
}

void UiHold::Cancel() {
  StopAllRoutines();
  SetProgress(0.0f);
}

void UiHold::SetProgress(float value) {
  value = std::clamp(value, 0.0f, 1.0f);
  if (value == progress_) return;
  progress_ = value;
  onProgress.Invoke(value);
}

}  // namespace sushi
