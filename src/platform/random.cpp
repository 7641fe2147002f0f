/*
 * Every number is drawn through NextUint, which advances state_ once, so the same seed repeats a
 * sequence only if the calls come in the same order.
 */
#include "platform/random.h"

namespace sushi {

void Random::Seed(std::uint64_t seed) {
  state_ = 0;
  // The increment must be odd for the generator to reach its full period.
  increment_ = (seed << 1u) | 1u;
  NextUint();
  state_ += seed;
  NextUint();
}

std::uint32_t Random::NextUint() {
  const std::uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + increment_;
  const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rot = static_cast<std::uint32_t>(old >> 59u);
  // The mask turns a left shift of 32, undefined when rot is 0, into 0.
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  // Rejection keeps every value equally likely.
  const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
  // For a span of 10 the limit is 4294967290, so the top six draws are redrawn.
  std::uint64_t draw = NextUint();
  while (draw >= limit) draw = NextUint();
  return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(draw % span));
}

float Random::Value() {
  // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 reaches 1.0 itself.
  const std::uint32_t bits = NextUint() >> 8u;
  return static_cast<float>(bits) / 16777215.0f;
}

float Random::Range(float min, float max) {
  return min + (max - min) * Value();
}

}  // namespace sushi
