/*
 * Drives a fill bar that tracks an object on screen. Init supplies the camera and the object to
 * follow; from then on LateUpdate moves the bar while it is shown.
 */
#include "interaction/interact_bar.h"

#include "interaction/screen_follow.h"
#include "platform/camera/camera.h"
#include "platform/engine.h"
#include "platform/ui/ui_group.h"
#include "platform/ui/ui_image.h"

namespace sushi {

void InteractBar::Init(GameObject& follow, std::optional<glm::vec3> newOffset) {
  cam = Handle<Camera>(Camera::Main(engine()));
  setState(false);
  attachment = Handle<GameObject>(follow);
  if (newOffset) offset = *newOffset;
}

void InteractBar::setState(bool value) {
  // Kept even without a group, because LateUpdate goes by this flag and not by the alpha.
  _st = value;
  if (UiGroup* shown = group.get()) shown->setAlpha(value ? 1.0f : 0.0f);
}

void InteractBar::setFillAmount(float value) {
  _fa = value;
  if (UiImage* fill = progress.get()) fill->setFillAmount(value);
}

void InteractBar::LateUpdate() {
  const GameObject* followed = attachment.get();
  if (followed == nullptr || !_st) return;
  FollowOnScreen(engine(), transform(), *followed, offset, cam);
}

}  // namespace sushi
