/*
 * Plays scale and rotation tweens on its own object, in answer to the button's pointer events or
 * on request. Awake subscribes and OnDestroy unsubscribes by the stored ids; without a button both
 * do nothing, while the bounce still works.
 */
#include "upgrades/custom_button.h"

#include <glm/glm.hpp>

#include "platform/engine.h"
#include "platform/ui/ui_button.h"

namespace sushi {

namespace {

constexpr float kBounceDownSeconds = 0.1f;
constexpr float kBounceBackSeconds = 0.15f;
constexpr glm::vec3 kTilt{0.0f, 0.0f, -10.0f};

}  // namespace

void CustomButton::Awake() {
  UiButton* button = gameObject().GetComponent<UiButton>();
  if (button == nullptr) return;
  button_ = Handle<UiButton>(button);
  Handle<CustomButton> self(this);
  downSubscription_ = button->onPointerDown.Subscribe([self] {
    if (CustomButton* effect = self.get()) effect->OnPointerDown();
  });
  upSubscription_ = button->onPointerUp.Subscribe([self] {
    if (CustomButton* effect = self.get()) effect->OnPointerUp();
  });
}

void CustomButton::OnDestroy() {
  UiButton* button = button_.get();
  // Null when Awake found no button or the button went first.
  if (button == nullptr) return;
  button->onPointerDown.Unsubscribe(downSubscription_);
  button->onPointerUp.Unsubscribe(upSubscription_);
}

void CustomButton::OnPointerDown() {
  engine().tweens().Scale(gameObject(), kPressedScale, kPressSeconds);
}

void CustomButton::OnPointerUp() {
  engine().tweens().Scale(gameObject(), 1.0f, kPressSeconds);
}

void CustomButton::SpecialTween() {
  TweenRunner& tweens = engine().tweens();
  GameObject& object = gameObject();
  // A release still scaling back would otherwise compete with the squeeze for the same scale.
  tweens.Kill(object, false);
  // The completions run later, when the object may be gone, so they look it up again.
  Handle<GameObject> target(object);
  // The tilt is relative to the panel, so it reads the same however the canvas is laid out.
  tweens.Scale(object, kPressedScale, kBounceDownSeconds).OnComplete([target] {
    if (GameObject* o = target.get()) o->engine().tweens().Scale(*o, 1.0f, kBounceBackSeconds);
  });
  // Runs beside the squeeze; both are back after 0.1 + 0.15 = 0.25 s.
  tweens.LocalRotate(object, kTilt, kBounceDownSeconds).OnComplete([target] {
    if (GameObject* o = target.get()) {
      o->engine().tweens().LocalRotate(*o, glm::vec3(0.0f), kBounceBackSeconds);
    }
  });
}

}  // namespace sushi
