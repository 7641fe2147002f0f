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
class UiHold : public Component {
 public:
  float holdSeconds = 2.0f;
  CallbackList<> onHeld;

  // Listens to the button added to the object before it; without one it logs an error.
  void Awake() override;
  void OnDisable() override { StopAllRoutines(); }

 private:
  Routine Hold();
};

}  // namespace sushi
