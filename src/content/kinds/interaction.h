#pragma once

#include <string>

#include <glm/glm.hpp>

#include "content/level/layout.h"

namespace sushi {

// The values of a zone entry (docs/level-format.md describes them).
struct ZoneValues {
  float duration = 1.0f;
  bool loop = false;
  bool bar = true;
  std::string trash;
  std::string stack;
  std::string event;
  glm::vec3 water{0.0f};
  float radius = 1.0f;
  float speed = 0.5f;
  glm::vec2 size{1.5f, 1.5f};
  glm::vec4 color{1.0f, 1.0f, 1.0f, 0.55f};
};

// The kind "zone", for the game's kinds table.
LayoutKind ZoneKind();

// The event tags a zone may send.
inline constexpr const char* kDiveEvent = "dive";

}  // namespace sushi
