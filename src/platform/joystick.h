#pragma once

#include <glm/glm.hpp>

#include "platform/component.h"

namespace sushi {

// The on-screen stick the player steers with: a horizontal and a vertical value in −1..1 (right
// and up positive). Put it on a screen canvas or below one: its handle range is in that canvas's
// reference pixels.
//
// Where the values come from, first that applies:
//   1. the input's stick override (the scenario timeline), reported as given, each axis clamped;
//   2. a held pointer: every press that lands on no UI element comes here (UiEventSystem), and
//      while it is held the knob follows it. A floating stick puts its base where the finger
//      went down; a fixed one keeps it at its object's position (window pixels on a screen
//      canvas). The drag from the base, divided by the handle range, is the raw value;
//   3. the keys: WASD and the arrows push the stick fully one way (opposite keys cancel), so a
//      key direction reads exactly as a full drag that way.
// Drags and keys then go through the same shaping: a raw value whose length is at most `deadZone`
// reads 0; a longer one than 1 is cut to length 1; a snapped axis reads −1, 0 or 1, non-zero when
// the direction lies within 67.5° of that axis (both axes snapped give eight directions).
// Releasing the pointer, or disabling the stick, returns it to the keys (0 with no key down).
class Joystick : public Component {
 public:
  // A fraction of the handle range.
  float deadZone = 0.1f;
  // How far the knob reaches from the base, in reference pixels: a drag this long is full tilt.
  float handleRange = 160.0f;
  bool snapsHorizontal = false;
  bool snapsVertical = false;
  bool isFloating = true;

  float Horizontal() const { return Value().x; }
  float Vertical() const { return Value().y; }
  glm::vec2 Value() const;

  // What the renderer draws, in window pixels. A floating stick is shown only while held.
  bool isHeld() const { return isHeld_; }
  bool IsShown() const { return isHeld_ || !isFloating; }
  glm::vec2 basePosition() const;
  // The knob: the pointer, kept within the handle range of the base.
  glm::vec2 knobPosition() const;
  // The handle range in window pixels.
  float handleRangeOnScreen() const { return handleRange * ScaleFactor(); }

  // Fed by the event system, in window pixels. A stick held by one pointer ignores the others:
  // PointerDown then says false.
  bool PointerDown(int pointerId, glm::vec2 windowPoint);
  void PointerMove(int pointerId, glm::vec2 windowPoint);
  void PointerUp(int pointerId);

  void OnDisable() override { isHeld_ = false; }

 private:
  float ScaleFactor() const;
  glm::vec2 FixedBase() const;
  glm::vec2 DragValue() const;
  glm::vec2 KeyValue() const;
  glm::vec2 Shaped(glm::vec2 raw) const;

  bool isHeld_ = false;
  int pointerId_ = 0;
  glm::vec2 base_{0.0f};
  glm::vec2 pointer_{0.0f};
};

}  // namespace sushi
