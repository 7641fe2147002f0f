#pragma once

#include <cstdint>

namespace sushi {

// The game's one seeded generator. Its own arithmetic (PCG32 and fixed range mappings) so that
// a seed gives the same numbers on every compiler and standard library.
class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { Seed(seed); }

  void Seed(std::uint64_t seed);
  std::uint32_t NextUint();

  // An integer in [min, max): the upper bound is excluded. Returns min when max <= min.
  int Range(int min, int max);
  // A float in [min, max]: both bounds included.
  float Range(float min, float max);
  // A float in [0, 1].
  float Value();

 private:
  std::uint64_t state_ = 0;
  std::uint64_t increment_ = 0;
};

}  // namespace sushi
