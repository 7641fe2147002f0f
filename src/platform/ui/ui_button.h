#pragma once

#include <string>
#include <string_view>

#include "platform/callback_list.h"
#include "platform/component.h"

namespace sushi {

class Engine;

// A pressable UI element: its object's UiRect is where it takes presses (no image is needed).
// A press on it, as the event system delivers it, raises onPointerDown when the finger goes down
// and onPointerUp when it lifts; onClick follows the up only when the finger lifts over the same
// button and the button is still clickable. onPointerExit is raised once when the pressing finger
// first slides off the button (it still gets its up, and its click if it comes back). A button
// that is not clickable gets none of these and swallows its presses.
class UiButton : public Component {
 public:
  // The name a scenario presses it by (see ClickControl); empty: not pressable by name.
  std::string controlName;
  bool isInteractable = true;
  CallbackList<> onClick;
  CallbackList<> onPointerDown;
  CallbackList<> onPointerUp;
  CallbackList<> onPointerExit;

  // Enabled, on an active object, interactable itself and under interactable groups only.
  bool IsClickable() const;
  // A whole tap at once, as a finger on it would make: down, up, click. False, doing nothing,
  // when the button is not clickable.
  bool Tap();
};

// Taps the clickable button whose controlName is `name` (the first one, in creation order, when
// several share it). False when no such button is clickable: none has the name, or each that has
// it is inactive, disabled or not interactable; the caller reports it. Presses by name skip the
// hit test: a control under another element or a group that lets presses through is still hit.
bool ClickControl(Engine& engine, std::string_view name);

}  // namespace sushi
