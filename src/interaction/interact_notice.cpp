/*
 * Shows or hides a line of text that tracks an object on screen. Show compares each request with
 * what the last call left, so repeating the same text does not restart the flash.
 */
#include "interaction/interact_notice.h"

#include "interaction/screen_follow.h"
#include "platform/camera/camera.h"
#include "platform/engine.h"
#include "platform/ui/refusal_flash.h"
#include "platform/ui/ui_group.h"
#include "platform/ui/ui_text.h"

namespace sushi {

void InteractNotice::Init(GameObject& follow) {
  cam = Handle<Camera>(Camera::Main(engine()));
  attachment = Handle<GameObject>(follow);
  Show("");
}

void InteractNotice::Show(const std::string& text) {
  // Worked out before the flag and label change below. "Hold full" twice flashes once; a switch to
  // "Hands full" flashes again. Without a label, each non-empty call flashes.
  const bool comesUp =
      !text.empty() && (!isShown_ || label.get() == nullptr || label.get()->text != text);
  isShown_ = !text.empty();
  if (UiText* line = label.get(); line != nullptr && isShown_) line->text = text;
  if (RefusalFlash* felt = flash.get(); felt != nullptr && comesUp) felt->Play();
  if (UiGroup* shown = group.get()) shown->setAlpha(isShown_ ? 1.0f : 0.0f);
  // Placed at once, so that it never shows a frame where it last stood.
  if (isShown_) LateUpdate();
}

void InteractNotice::LateUpdate() {
  const GameObject* followed = attachment.get();
  if (followed == nullptr || !isShown_) return;
  FollowOnScreen(engine(), transform(), *followed, offset, cam);
}

}  // namespace sushi
