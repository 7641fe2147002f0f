#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace sushi {

// Whole-number arithmetic that stops at the ends of an int instead of wrapping. For values a save
// or a scenario may set to anything an int holds (an upgrade level, a pile's bundles), and for
// curves worked out in floating point that end in an int.

// `value` held within an int.
constexpr int SaturatingInt(long long value) {
  return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::lowest(),
                                                std::numeric_limits<int>::max()));
}

constexpr int SaturatingAdd(int a, int b) {
  return SaturatingInt(static_cast<long long>(a) + b);
}

// `value` truncated toward zero and held within an int; NaN gives 0.
inline int SaturatingTrunc(double value) {
  if (std::isnan(value)) return 0;
  return static_cast<int>(std::clamp(std::trunc(value),
                                     static_cast<double>(std::numeric_limits<int>::lowest()),
                                     static_cast<double>(std::numeric_limits<int>::max())));
}

}  // namespace sushi
