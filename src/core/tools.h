#pragma once

#include <functional>

#include "platform/routine.h"

namespace sushi {

// Small helpers used all over the game.
class Tools {
 public:
  // A routine that waits `seconds` of game time and then calls `action` if there is one. Start
  // it on one of the caller's components, so it dies with that component's object.
  static Routine WaitAndInvokeCoroutine(std::function<void()> action, double seconds);
  // number / 100 * percentage.
  static float Percentage(float number, float percentage) { return number / 100.0f * percentage; }
};

}  // namespace sushi
