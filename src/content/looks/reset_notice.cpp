/*
 * Shows and hides one box that serves two uses: the hold's progress bar and the message after a
 * wipe. Both go through Show, which first cancels whatever ran before, so the newest call wins.
 * The message hides itself by a routine, and `isShowingMessage_` keeps reports of zero progress
 * from closing it early.
 */
#include "content/looks/reset_notice.h"

#include "content/looks/ui_builder.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/ui/ui_group.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"

namespace sushi {

namespace {

// Dark like the other boxes of the screen; below the money and the fish counter, clear of the
// finger in the corner.
const glm::vec4 kBoxColor{0.16f, 0.12f, 0.1f, 0.85f};
const glm::vec4 kTrackColor{1.0f, 1.0f, 1.0f, 0.25f};
// The red of a warning: what fills wipes the save.
const glm::vec4 kFillColor{0.86f, 0.2f, 0.16f, 1.0f};
constexpr glm::vec2 kBoxPosition{0.0f, -430.0f};
constexpr glm::vec2 kBoxSize{820.0f, 220.0f};
// The label's 90-high rectangle then spans 0 to 90 above the box's middle, and the bar, 44 high
// about -55, spans -77 to -33, so the two never overlap.
constexpr float kLabelAboveBarY = 45.0f;
constexpr float kFadeOutSeconds = 0.3f;

}  // namespace

void ResetNotice::ShowProgress(float progress) {
  if (progress <= 0.0f) {
    // A caller may go on reporting 0 after the wipe; the message has to survive that. Progress
    // above 0 does replace it.
    if (!isShowingMessage_) Hide();
    return;
  }
  if (UiImage* image = fill.get()) image->setFillAmount(progress);
  Show(kHoldText, true);
}

void ResetNotice::ShowWiped() {
  // Show must come first: it stops all routines and clears the flag, so it would undo the two
  // lines below if it ran after them.
  Show(kWipedText, false);
  isShowingMessage_ = true;
  StartRoutine(HideLater());
}

void ResetNotice::Show(const std::string& text, bool withBar) {
  // Ends a waiting HideLater; otherwise an earlier message's timer would fade out what is shown
  // now.
  StopAllRoutines();
  isShowingMessage_ = false;
  if (UiText* words = label.get()) {
    words->text = text;
    // Above the bar, or alone in the middle of the box.
    words->gameObject().GetComponent<UiRect>()->setAnchoredPosition(
        {0.0f, withBar ? kLabelAboveBarY : 0.0f});
  }
  // The fill is a child of this object, so it goes on and off with the track.
  if (GameObject* line = bar.get()) line->SetActive(withBar);
  if (UiGroup* box = group.get()) {
    // A fade still running would go on lowering the alpha after it is set to 1 here.
    engine().tweens().Kill(*box, false);
    box->setAlpha(1.0f);
  }
}

void ResetNotice::Hide() {
  StopAllRoutines();
  isShowingMessage_ = false;
  if (UiGroup* box = group.get()) {
    engine().tweens().Kill(*box, false);
    box->setAlpha(0.0f);
  }
}

Routine ResetNotice::HideLater() {
  co_await WaitSeconds{messageSeconds};
  isShowingMessage_ = false;
  if (UiGroup* box = group.get()) engine().tweens().Fade(*box, 0.0f, kFadeOutSeconds);
}

ResetNotice& BuildResetNotice(GameObject& canvas) {
  UiRect& box = ui::Rect(canvas, kResetNoticeName, {0.5f, 1.0f}, kBoxPosition, kBoxSize);
  ui::Image(box, kBoxColor).isRaycastTarget = false;
  UiGroup& group = box.gameObject().AddComponent<UiGroup>();
  group.setAlpha(0.0f);
  // Hiding only sets alpha to 0 and the box stays active, so the group has to let input through at
  // all times, not just while visible.
  group.isInteractable = false;
  group.blocksInput = false;
  UiText& label = ui::Text(
      ui::Rect(box.gameObject(), "Reset Label", {0.5f, 0.5f}, {0, kLabelAboveBarY}, {780, 90}), "",
      56, ui::kWhiteInk);
  UiRect& track = ui::Rect(box.gameObject(), "Reset Bar", {0.5f, 0.5f}, {0, -55}, {700, 44});
  ui::Image(track, kTrackColor).isRaycastTarget = false;
  UiImage& share = ui::Image(ui::Stretch(track.gameObject(), "Reset Fill"), kFillColor);
  share.isRaycastTarget = false;
  share.fillMethod = UiImage::FillMethod::Horizontal;
  share.setFillAmount(0.0f);

  ResetNotice& notice = box.gameObject().AddComponent<ResetNotice>();
  notice.group = Handle<UiGroup>(group);
  notice.label = Handle<UiText>(label);
  notice.bar = Handle<GameObject>(track.gameObject());
  notice.fill = Handle<UiImage>(share);
  return notice;
}

}  // namespace sushi
