#include "platform/ui/ui_button.h"

#include "platform/engine.h"
#include "platform/ui/ui_group.h"

namespace sushi {

bool UiButton::IsClickable() const {
  return isInteractable && isActiveAndEnabled() && UiGroup::EffectAt(gameObject()).isInteractable;
}

bool UiButton::Tap() {
  if (!IsClickable()) return false;
  onPointerDown.Invoke();
  onPointerUp.Invoke();
  // The handlers above may have locked the button, as they could between a real down and up.
  if (IsClickable()) onClick.Invoke();
  return true;
}

bool ClickControl(Engine& engine, std::string_view name) {
  if (name.empty()) return false;
  for (UiButton* button : engine.FindObjectsOfType<UiButton>()) {
    if (button->controlName == name && button->IsClickable()) return button->Tap();
  }
  return false;
}

}  // namespace sushi
