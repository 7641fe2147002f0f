/*
 * Shakes an element and tints its image, then puts both back. Play saves the rest values, applies
 * the first frame at once and starts Run, which calls Apply each frame until kSeconds have passed
 * and then Rest.
 */
#include "platform/ui/refusal_flash.h"

#include <cmath>
#include <numbers>

#include "platform/engine.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"

namespace sushi {

void RefusalFlash::Play() {
  // Saves only while idle: in mid-flash the element is displaced and tinted, and saving that would
  // make it the new rest state.
  if (!isPlaying_) {
    if (const UiRect* shaken = rect.get()) restPosition_ = shaken->anchoredPosition();
    if (const UiImage* tinted = image.get()) restColor_ = tinted->color;
  }
  StopAllRoutines();
  isPlaying_ = true;
  Apply(0.0f);
  StartRoutine(Run());
}

void RefusalFlash::OnDisable() {
  StopAllRoutines();
  Rest();
}

Routine RefusalFlash::Run() {
  const double start = engine().clock().time();
  for (;;) {
    co_await NextFrame{};
    const auto elapsed = static_cast<float>(engine().clock().time() - start);
    if (elapsed >= kSeconds) break;
    Apply(elapsed);
  }
  Rest();
}

void RefusalFlash::Apply(float elapsed) {
  // Falls from 1 to 0: at 0.175 s it is 0.5, so the swing reaches at most 8 pixels.
  const float left = 1.0f - elapsed / kSeconds;
  if (UiRect* shaken = rect.get()) {
    const float swing = std::sin(2.0f * std::numbers::pi_v<float> * kShakeHertz * elapsed);
    shaken->setAnchoredPosition(restPosition_ + glm::vec2(kShakePixels * left * swing, 0.0f));
  }
  if (UiImage* tinted = image.get()) {
    // The red holds its alpha from the rest colour, so a see-through box stays as see-through.
    glm::vec4 red = flashColor;
    red.a = restColor_.a;
    tinted->color = glm::mix(restColor_, red, left);
  }
}

void RefusalFlash::Rest() {
  // OnDisable also comes here when nothing plays, and the saved values may then be stale.
  if (!isPlaying_) return;
  isPlaying_ = false;
  if (UiRect* shaken = rect.get()) shaken->setAnchoredPosition(restPosition_);
  if (UiImage* tinted = image.get()) tinted->color = restColor_;
}

}  // namespace sushi
