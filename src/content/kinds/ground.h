#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "content/level/layout.h"
#include "platform/nav/nav_geometry.h"

namespace sushi {

// The values of the ground's layout entries (docs/level-format.md describes them).
struct FloorValues {
  NavFloorArea area{0.0f, 0.0f, 0.0f, 0.0f};
  glm::vec4 color{1.0f};
};
struct ObstacleValues {
  glm::vec3 size{1.0f};
  glm::vec4 color{1.0f};
};
struct SpawnValues {};

// The kinds "floor", "obstacle" and "spawn", for the game's kinds table.
LayoutKind FloorKind();
LayoutKind ObstacleKind();
LayoutKind SpawnKind();

// Where a scene's player starts: its spawn entry, or the origin facing +z without one.
struct SpawnPoint {
  glm::vec3 position{0.0f};
  float heading = 0.0f;
};
SpawnPoint FindSpawn(const Layout& layout, const std::string& scene);

// The floor areas of a scene, in the file's order.
std::vector<NavFloorArea> FloorAreas(const Layout& layout, const std::string& scene);

// The most obstacles one scene may have: the navigation surface's cost grows fast with their
// number, and this many still build well within a second.
inline constexpr int kMaxObstaclesPerScene = 500;

inline constexpr const char* kObstacleName = "Obstacle";

}  // namespace sushi
