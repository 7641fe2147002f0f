#pragma once

#include <glm/glm.hpp>

namespace sushi {

// The part of a ground's top that the camera sees, cut into square cells whose corners sit on
// whole multiples of the cell size, so that light worked out at the corners stays put as the
// camera moves. Finest cells where the seen part is small enough, twice as large for each time
// it would hold more than kMostCells.
struct GroundGrid {
  // About a quarter of the caustics' shortest wave (3.3 units), so that the waves worked out at
  // the corners keep their shape; on a CPU rasteriser each triangle costs, so no finer.
  static constexpr float kFinestCell = 0.75f;
  static constexpr int kMostCells = 4096;

  // The top: its rim's corners (world x and z) and its height.
  glm::vec2 rimMin{0.0f};
  glm::vec2 rimMax{0.0f};
  float top = 0.0f;
  glm::vec2 origin{0.0f};  // world x and z of the first cell's corner
  float cellSize = kFinestCell;
  int columns = 0;  // cells along x
  int rows = 0;     // cells along z
  // Whether the camera may see past the top's rim, where the ground's sides show.
  bool showsSides = false;

  int CellCount() const { return columns * rows; }

  // The grid over the top of `box` (a unit box's world matrix, level and unturned) seen through
  // `viewProjection` from `camera`, no farther than `reach` from it. No cells when the top is out
  // of sight.
  static GroundGrid Cover(const glm::mat4& box, const glm::mat4& viewProjection, glm::vec3 camera,
                          float reach);
};

}  // namespace sushi
