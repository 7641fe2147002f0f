/*
 * Maps a time fraction to an eased one with stateless closed-form curves, so each call stands
 * alone.
 */
#include "platform/tween/ease.h"

#include <cmath>
#include <numbers>

namespace sushi {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

float InOutQuad(float t) {
  if (t < 0.5f) return 2.0f * t * t;
  // Mirrors the first half: t = 0.75 gives fromEnd 0.5 and 0.875, as 0.25 gives 0.125.
  const float fromEnd = 2.0f - 2.0f * t;
  return 1.0f - fromEnd * fromEnd * 0.5f;
}

}  // namespace

float Evaluate(Ease ease, float t) {
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2.0f - t);
    case Ease::InOutQuad:
      return InOutQuad(t);
    case Ease::InSine:
      return 1.0f - std::cos(t * kPi * 0.5f);
    case Ease::OutSine:
      return std::sin(t * kPi * 0.5f);
    case Ease::InOutSine:
      return 0.5f - 0.5f * std::cos(t * kPi);
  }
  // Reached only by a value outside the enumerators, which then eases linearly.
  return t;
}

}  // namespace sushi
