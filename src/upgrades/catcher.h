#pragma once

#include <glm/glm.hpp>

#include "upgrades/catcher_upgrades.h"

namespace sushi {

// The catcher statistics the game reads, derived from the upgrade levels: swimming speed
// underwater, fish hold capacity and dive progress.
struct Catcher {
  CatcherUpgrades upgrades;
  // Speed at progress 0 and at progress 1.
  glm::vec2 _speed{0.0f, 0.0f};
  // Capacity at progress 0 and at progress 1.
  glm::ivec2 _capacity{0, 0};

  float speed() const { return get(_speed, upgrades.speed()); }
  // Interpolated in floating point and truncated toward zero.
  int capacity() const;
  float dive() const { return upgrades.dive(); }

  // range.x + (range.y - range.x) * progress, not clamped.
  static float get(glm::vec2 range, float progress) {
    return range.x + (range.y - range.x) * progress;
  }
};

}  // namespace sushi
