#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "content/level/layout.h"

namespace sushi {

// The values of the restaurant's layout entries (docs/level-format.md describes them).
struct SeatValues {
  // From the counter's position, world axes.
  glm::vec3 offset{0.0f, 0.0f, 1.0f};
  // Degrees about y: the way the seated customer faces.
  float heading = 180.0f;
  // Where the served food stands, from the pile point of the counter's stack.
  glm::vec3 eat{0.0f};
};

struct CounterValues {
  int saveId = 0;
  std::string stack;
  std::string pile;
  std::vector<SeatValues> seats;
  float serviceDuration = 0.0f;
  glm::vec3 size{1.6f, 0.8f, 0.8f};
  glm::vec4 color{0.72f, 0.5f, 0.32f, 1.0f};
};

// The kind "counter", for the game's kinds table.
std::vector<LayoutKind> RestaurantLayoutKinds();

// The most seats one counter has.
inline constexpr int kMaxSeats = 16;

}  // namespace sushi
