#pragma once

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/handle.h"

namespace sushi {

class Camera;
class Purchaser;
class UiGroup;
class UiText;

// The price still owed, over the payer's head while a field is being paid ("$120"): standing on
// the field, the body and the guide arrow hide the field's own price. Hidden while nothing flows.
class PriceNotice : public Component {
 public:
  // Designer values: its alpha shows or hides the notice; the label carries the price.
  Handle<UiGroup> group;
  Handle<UiText> label;
  // Whose payments it shows, and the world offset above the payer.
  Handle<Purchaser> purchaser;
  glm::vec3 offset{0.0f, 2.5f, 0.0f};
  Handle<Camera> cam;

  bool IsShown() const { return isShown_; }

  // Late, so that it sits where the payer ended the frame and shows this frame's payment.
  void LateUpdate() override;

 private:
  void Show(bool shown);

  bool isShown_ = false;
};

}  // namespace sushi
