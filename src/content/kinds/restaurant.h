#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "content/level/layout.h"
#include "restaurant/service.h"

namespace sushi {

// The values of the restaurant's layout entries (docs/level-format.md describes them). A counter's
// seats and meal are its Service's own settings; the rest is what the service cannot hold.
struct CounterValues : ServiceSettings {
  int saveId = 0;
  std::string stack;
  std::string pile;
  glm::vec3 size{1.6f, 0.8f, 0.8f};
  glm::vec4 color{0.72f, 0.5f, 0.32f, 1.0f};
};

// The kind "counter", for the game's kinds table.
LayoutKind CounterKind();

// The most seats one counter has.
inline constexpr int kMaxSeats = 16;

}  // namespace sushi
