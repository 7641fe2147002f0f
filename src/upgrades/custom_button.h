#pragma once

#include "platform/callback_list.h"
#include "platform/component.h"
#include "platform/handle.h"

namespace sushi {

class UiButton;

// The feel of a card under the finger: it sinks a little while pressed, comes back when let go,
// and gives a short bounce with a tilt when a purchase goes through. It listens to the UiButton on
// its own object (the card's click target) from the moment it wakes.
class CustomButton : public Component {
 public:
  static constexpr float kPressedScale = 0.9f;
  static constexpr float kPressSeconds = 0.05f;

  // The press effect, which the button's pointer-down and pointer-up events call.
  void OnPointerDown();
  void OnPointerUp();
  // The purchase bounce: squeeze and tilt, then back, cutting short whatever ran before.
  void SpecialTween();

  void Awake() override;
  void OnDestroy() override;

 private:
  Handle<UiButton> button_;
  CallbackList<>::Id downSubscription_ = 0;
  CallbackList<>::Id upSubscription_ = 0;
};

}  // namespace sushi
