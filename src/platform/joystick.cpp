/*
 * Turns a pointer drag or held keys into a stick value, worked out afresh on each read. The
 * pointer calls only record the press, its base and its latest point. Drags are measured in window
 * pixels and divided by the scaled handle range, then share one shaping step with the keys.
 */
#include "platform/joystick.h"

#include <cmath>

#include "platform/engine.h"
#include "platform/ui/canvas.h"

namespace sushi {

namespace {

// cos 67.5°: an axis counts when the direction lies within 67.5° of it, so that two snapped axes
// split the circle into eight equal sectors.
constexpr float kSnapCosine = 0.38268343f;

// For (0.3, 0.8), length about 0.85, the threshold is about 0.33, so x gives 0 and y gives 1.
float Snapped(float component, float length) {
  if (std::abs(component) < kSnapCosine * length) return 0.0f;
  return component > 0.0f ? 1.0f : -1.0f;
}

}  // namespace

glm::vec2 Joystick::Value() const {
  const Input& input = engine().input();
  if (input.hasStickOverride()) {
    return glm::clamp(input.stickOverride(), glm::vec2(-1.0f), glm::vec2(1.0f));
  }
  return Shaped(isHeld_ ? DragValue() : KeyValue());
}

glm::vec2 Joystick::basePosition() const {
  return isFloating ? base_ : FixedBase();
}

glm::vec2 Joystick::knobPosition() const {
  const glm::vec2 base = basePosition();
  if (!isHeld_) return base;
  const glm::vec2 drag = pointer_ - base;
  const float reach = handleRangeOnScreen();
  const float length = glm::length(drag);
  // With a reach of 160, a drag of 200 is scaled by 0.8, which keeps its direction.
  return length > reach && length > 0.0f ? base + drag * (reach / length) : pointer_;
}

bool Joystick::PointerDown(int pointerId, glm::vec2 windowPoint) {
  if (isHeld_) return false;
  isHeld_ = true;
  pointerId_ = pointerId;
  base_ = isFloating ? windowPoint : FixedBase();
  pointer_ = windowPoint;
  return true;
}

void Joystick::PointerMove(int pointerId, glm::vec2 windowPoint) {
  if (isHeld_ && pointerId == pointerId_) pointer_ = windowPoint;
}

void Joystick::PointerUp(int pointerId) {
  if (isHeld_ && pointerId == pointerId_) isHeld_ = false;
}

float Joystick::ScaleFactor() const {
  const Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
  return canvas != nullptr ? canvas->scaleFactor() : 1.0f;
}

glm::vec2 Joystick::FixedBase() const {
  return glm::vec2(transform().position());
}

glm::vec2 Joystick::DragValue() const {
  const float reach = handleRangeOnScreen();
  // A zero handle range or canvas scale would otherwise divide by zero.
  if (reach <= 0.0f) return glm::vec2(0.0f);
  const glm::vec2 drag = (pointer_ - basePosition()) / reach;
  // Window pixels grow downwards; the stick's up is positive.
  return {drag.x, -drag.y};
}

glm::vec2 Joystick::KeyValue() const {
  const Input& input = engine().input();
  glm::vec2 keys{0.0f};
  if (input.IsKeyDown(Key::Right) || input.IsKeyDown(Key::D)) keys.x += 1.0f;
  if (input.IsKeyDown(Key::Left) || input.IsKeyDown(Key::A)) keys.x -= 1.0f;
  if (input.IsKeyDown(Key::Up) || input.IsKeyDown(Key::W)) keys.y += 1.0f;
  if (input.IsKeyDown(Key::Down) || input.IsKeyDown(Key::S)) keys.y -= 1.0f;
  return keys;
}

glm::vec2 Joystick::Shaped(glm::vec2 raw) const {
  const float length = glm::length(raw);
  // The second test matters for a negative dead zone: a zero length would make Snapped return -1.
  if (length <= deadZone || length <= 0.0f) return glm::vec2(0.0f);
  // Two keys give (1, 1), cut to about (0.71, 0.71).
  glm::vec2 value = length > 1.0f ? raw / length : raw;
  // Snapping follows the cut, so a diagonal with both axes snapped reads (1, 1), longer than 1.
  if (snapsHorizontal) value.x = Snapped(raw.x, length);
  if (snapsVertical) value.y = Snapped(raw.y, length);
  return value;
}

}  // namespace sushi
