#include "render/ground_grid.h"

#include <array>
#include <cmath>
#include <limits>

namespace sushi {

namespace {

// Where the camera's view, cut off at `reach`, meets the plane at height `top`: the bounds in x
// and z of that patch. Empty (min above max) when the view does not reach the plane.
void SeenPatch(const glm::mat4& viewProjection, glm::vec3 camera, float reach, float top,
               glm::vec2& min, glm::vec2& max) {
  const glm::mat4 inverse = glm::inverse(viewProjection);
  std::array<glm::vec3, 8> corners;
  for (int i = 0; i < 8; ++i) {
    const glm::vec4 clip((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f,
                         1.0f);
    const glm::vec4 world = inverse * clip;
    glm::vec3 corner = glm::vec3(world) / world.w;
    const float distance = glm::distance(corner, camera);
    if (distance > reach) corner = camera + (corner - camera) * (reach / distance);
    corners[static_cast<std::size_t>(i)] = corner;
  }
  min = glm::vec2(std::numeric_limits<float>::max());
  max = glm::vec2(std::numeric_limits<float>::lowest());
  // The corners joined by an edge of the view differ in one bit.
  for (int i = 0; i < 8; ++i) {
    for (int bit = 1; bit < 8; bit <<= 1) {
      if (i & bit) continue;
      const glm::vec3 a = corners[static_cast<std::size_t>(i)];
      const glm::vec3 b = corners[static_cast<std::size_t>(i | bit)];
      if ((a.y - top) * (b.y - top) > 0.0f || a.y == b.y) continue;
      const glm::vec3 crossing = a + (b - a) * ((top - a.y) / (b.y - a.y));
      min = glm::min(min, glm::vec2(crossing.x, crossing.z));
      max = glm::max(max, glm::vec2(crossing.x, crossing.z));
    }
  }
}

}  // namespace

GroundGrid GroundGrid::Cover(const glm::mat4& box, const glm::mat4& viewProjection,
                             glm::vec3 camera, float reach) {
  GroundGrid grid;
  const glm::vec2 centre(box[3].x, box[3].z);
  const glm::vec2 half(std::abs(box[0].x) * 0.5f, std::abs(box[2].z) * 0.5f);
  grid.rimMin = centre - half;
  grid.rimMax = centre + half;
  grid.top = box[3].y + std::abs(box[1].y) * 0.5f;
  glm::vec2 seenMin(0.0f);
  glm::vec2 seenMax(0.0f);
  SeenPatch(viewProjection, camera, reach, grid.top, seenMin, seenMax);
  const glm::vec2 min = glm::max(seenMin, grid.rimMin);
  const glm::vec2 max = glm::min(seenMax, grid.rimMax);
  if (!(min.x < max.x && min.y < max.y)) return grid;  // also when something is not finite
  grid.showsSides = camera.y < grid.top || seenMin.x < grid.rimMin.x || seenMin.y < grid.rimMin.y ||
                    seenMax.x > grid.rimMax.x || seenMax.y > grid.rimMax.y;
  for (double cell = kFinestCell;; cell *= 2.0) {
    const double firstColumn = std::floor(min.x / cell);
    const double firstRow = std::floor(min.y / cell);
    const double columns = std::ceil(max.x / cell) - firstColumn;
    const double rows = std::ceil(max.y / cell) - firstRow;
    if (columns * rows > kMostCells) continue;
    grid.origin = {static_cast<float>(firstColumn * cell), static_cast<float>(firstRow * cell)};
    grid.cellSize = static_cast<float>(cell);
    grid.columns = static_cast<int>(columns);
    grid.rows = static_cast<int>(rows);
    return grid;
  }
}

}  // namespace sushi
