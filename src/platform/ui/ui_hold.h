#pragma once

#include "platform/callback_list.h"
#include "platform/component.h"
#include "platform/routine.h"

namespace sushi {

// Makes the UiButton on its object act only when a finger holds it down for `holdSeconds`: for
// controls a stray tap must not trigger, like wiping the save. onHeld is raised once per hold,
// as soon as the time is up, while the finger is still down. Lifting earlier, sliding off the
// button, the button turning unclickable or the hold being disabled cancels it. A tap (down and
// up at once) never holds. Nothing runs while no finger is down.
//
// The progress of a hold is the share of `holdSeconds` it has lasted, so that a screen can show
// it filling: it grows each frame from the finger's first one down, and is back at 0 as soon as
// the hold ends, cancelled or completed (before onHeld is raised). onProgress tells each change.
class UiHold : public Component {
 public:
  float holdSeconds = 2.0f;
  CallbackList<> onHeld;
  CallbackList<float> onProgress;

  // 0..1; 0 while no hold runs.
  float progress() const { return progress_; }

  // Listens to the button added to the object before it; without one it logs an error.
  void Awake() override;
  void OnDisable() override { Cancel(); }

 private:
  Routine Hold();
  void Cancel();
  void SetProgress(float value);

  float progress_ = 0.0f;
};

}  // namespace sushi
