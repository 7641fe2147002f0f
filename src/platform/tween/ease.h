#pragma once

#include <cstdint>

namespace sushi {

// How a tween spreads its change over its duration: the eased fraction of the way at a time
// fraction t in [0, 1]. Every ease starts at 0 and ends at 1.
enum class Ease : std::uint8_t {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InSine,
  OutSine,
  InOutSine,
};

// What a tween uses when no ease is chosen.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The eased fraction at time fraction t; t is clamped to [0, 1], so the ends are exact.
float Evaluate(Ease ease, float t);

}  // namespace sushi
