#pragma once

#include <string>

#include <glm/glm.hpp>

#include "content/level/layout.h"
#include "interaction/interactive.h"

namespace sushi {

// The values of a zone entry (docs/level-format.md describes them): the component's own designer
// values, and what only the level knows.
struct ZoneValues : InteractiveSettings {
  std::string trash;
  std::string stack;
  glm::vec2 size{1.5f, 1.5f};
  glm::vec4 color{1.0f, 1.0f, 1.0f, 0.55f};
};

// The kind "zone", for the game's kinds table.
LayoutKind ZoneKind();

// The event tags a zone may send.
inline constexpr const char* kDiveEvent = "dive";

}  // namespace sushi
