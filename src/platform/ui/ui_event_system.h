#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/input.h"

namespace sushi {

class Joystick;
class UiButton;

// Takes the frame's pointer events from the input once a frame, in its Update, and routes them:
// a press lands where UiHit says. On a clickable button the button gets down now, and up (then
// click, when the finger lifts over it again) when that pointer lifts; on any other UI element it
// is swallowed; on no UI it goes to the joystick, which then follows that pointer until it lifts.
// Moves drive the joystick and tell a held button when the finger first slides off it. One event
// system per scene; the events it takes are gone.
//
// Order: put it on the first object the scene builds, so that its Update runs before the game's
// and the joystick already carries this frame's presses when the game reads it. Created later, it
// still works, deterministically, but whatever updates before it reads the joystick one frame late.
class UiEventSystem : public Component {
 public:
  // Where presses that hit no UI go; the scene's first active joystick when not set.
  Handle<Joystick> joystick;

  void Update() override;
  // Lets go of everything held: the joystick is released, held buttons get their up (no click).
  void OnDisable() override;

 private:
  struct Press {
    int pointerId = 0;
    Handle<UiButton> button;
    Handle<Joystick> joystick;
    bool hasLeftButton = false;
  };

  void Down(const PointerEvent& event);
  void Move(const PointerEvent& event);
  void Up(const PointerEvent& event);
  void Release(const Press& press, bool isClick);
  Joystick* Target() const;
  std::vector<Press>::iterator Find(int pointerId);

  std::vector<Press> presses_;
};

}  // namespace sushi
