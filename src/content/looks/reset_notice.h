#pragma once

#include <string>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/routine.h"

namespace sushi {

class GameObject;
class UiGroup;
class UiImage;
class UiText;

// What the reset corner says on the screen, since the finger that holds it hides the corner
// itself: while the hold runs, a box with a bar that fills in the hold's time; after the wipe, a
// message for `messageSeconds`. It never takes a press. Hidden (alpha 0) otherwise.
class ResetNotice : public Component {
 public:
  static constexpr const char* kHoldText = "Hold to wipe progress";
  static constexpr const char* kWipedText = "Progress wiped";

  float messageSeconds = 2.0f;
  // The box's group, its label, the bar and the bar's fill (horizontal).
  Handle<UiGroup> group;
  Handle<UiText> label;
  Handle<GameObject> bar;
  Handle<UiImage> fill;

  // The hold's progress, 0..1: a running hold shows its bar, 0 hides the box unless the message
  // shows.
  void ShowProgress(float progress);
  // The message, in place of the bar, for `messageSeconds`.
  void ShowWiped();
  bool IsShowingMessage() const { return isShowingMessage_; }

 private:
  void Show(const std::string& text, bool withBar);
  void Hide();
  Routine HideLater();

  bool isShowingMessage_ = false;
};

// Builds the hidden notice on `canvas`, in the upper middle of the screen.
ResetNotice& BuildResetNotice(GameObject& canvas);

inline constexpr const char* kResetNoticeName = "Reset Notice";

}  // namespace sushi
