#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "content/level/layout.h"
#include "staff/helper.h"

namespace sushi {

// The values of a helper entry (docs/level-format.md describes them): its settings, and what the
// helper itself cannot hold: the names of its stacks and its look.
struct HelperValues : HelperSettings {
  int saveId = 0;
  std::vector<std::string> sources;
  std::vector<std::string> targets;
  glm::vec4 color{0.2f, 0.549f, 0.502f, 1.0f};  // "#338c80"
};

// The kind "helper", for the game's kinds table.
LayoutKind HelperKind();

// The most products a helper carries at once: its tray pile stays within sight.
inline constexpr int kMaxHelperCapacity = 40;

}  // namespace sushi
