/*
 * Checks the patch of cells that GroundGrid::Cover lays over the top of a ground box for a given
 * camera. Helpers build the box's matrix and the camera's, and ExpectCovers tests the result
 * independently by casting rays through the screen and seeing where they meet the top. The tests
 * then look at the limit on cells, the steadiness of cell corners under a moving camera, views
 * that see no ground, and when the box's sides count as visible. It is all arithmetic on matrices,
 * with nothing drawn.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>

#include "render/ground_grid.h"

namespace sushi {
namespace {

// Stands for a view without a distance limit; any finite distance compares as within it.
constexpr float kEndless = std::numeric_limits<float>::infinity();

// A level box of `size` (x, thickness, z) whose top lies at `top`.
glm::mat4 Ground(glm::vec3 size, float top, glm::vec2 centre = glm::vec2(0.0f)) {
  // The matrix scales a unit box centred on its origin, so the centre goes half a thickness below
  // the top: a top of -5 with thickness 0.2 puts it at -5.1.
  return glm::scale(glm::translate(glm::mat4(1.0f), {centre.x, top - size.y * 0.5f, centre.y}),
                    size);
}

// A portrait camera like the game's.
glm::mat4 ViewProjection(glm::vec3 eye, glm::vec3 target) {
  return glm::perspective(glm::radians(40.0f), 540.0f / 960.0f, 0.3f, 500.0f) *
         glm::lookAt(eye, target, glm::vec3(0.0f, 1.0f, 0.0f));
}

// Every point of the top that a ray through the screen meets within `reach` lies on the grid.
void ExpectCovers(const GroundGrid& grid, glm::vec3 eye, const glm::mat4& viewProjection,
                  float reach) {
  const glm::mat4 inverse = glm::inverse(viewProjection);
  const glm::vec2 end = grid.origin + glm::vec2(grid.columns, grid.rows) * grid.cellSize;
  int seen = 0;
  // Takes 21 × 21 screen points, both edges included: i / 10 - 1 runs from -1 to 1.
  for (int i = 0; i <= 20; ++i) {
    for (int j = 0; j <= 20; ++j) {
      // Depth 1 is the far plane. The point gives just a direction from the eye, so hits beyond
      // that plane are tested too.
      const glm::vec4 far = inverse * glm::vec4(i / 10.0f - 1.0f, j / 10.0f - 1.0f, 1.0f, 1.0f);
      const glm::vec3 direction = glm::normalize(glm::vec3(far) / far.w - eye);
      // A level or rising ray cannot meet a top below the eye, and skipping it also avoids
      // dividing by zero below.
      if (direction.y >= 0.0f) continue;
      // Goes along the ray until y equals the top: from y 12 down to -5 with direction.y -0.5 the
      // distance is 34.
      const glm::vec3 hit = eye + direction * ((grid.top - eye.y) / direction.y);
      // The 1% margin leaves out hits at the very edge of the reach, where rounding could decide
      // either way.
      if (glm::distance(hit, eye) > reach * 0.99f) continue;
      const glm::vec2 xz(hit.x, hit.z);
      // Past the rim there is no ground, so the grid owes nothing there.
      if (glm::any(glm::lessThan(xz, grid.rimMin)) || glm::any(glm::greaterThan(xz, grid.rimMax))) {
        continue;
      }
      ++seen;
      EXPECT_GE(xz.x, grid.origin.x - 1e-3f) << "screen point " << i << ", " << j;
      EXPECT_GE(xz.y, grid.origin.y - 1e-3f) << "screen point " << i << ", " << j;
      EXPECT_LE(xz.x, end.x + 1e-3f) << "screen point " << i << ", " << j;
      EXPECT_LE(xz.y, end.y + 1e-3f) << "screen point " << i << ", " << j;
    }
  }
  // Without this the check would pass when all the rays were skipped.
  EXPECT_GT(seen, 0) << "the view shows none of the top";
}

struct ViewCase {
  const char* name;
  glm::vec3 eye;
  glm::vec3 target;
  float reach;
  bool isFinest;  // whether the seen patch fits in the finest cells
};

TEST(GroundGrid, CoversWhatTheCameraSeesOfTheTopInAtMostTheMostCells) {
  // The target of the straight-down view is 0.01 off in z because lookAt breaks down when the view
  // direction is parallel to its up vector.
  const ViewCase cases[] = {
      {"the dive's camera over the sea floor", {0, 12, -10}, {0, 0, 0}, 138.0f, true},
      {"turned and off the middle", {20, 9, 5}, {12, -4, 14}, 138.0f, true},
      {"straight down", {3, 30, 3}, {3, -5, 3.01f}, 138.0f, true},
      {"toward the horizon, without fog", {0, 3, 0}, {0, 2, 40}, kEndless, false},
  };
  const glm::mat4 box = Ground({1000, 0.2f, 1000}, -5.0f);
  for (const ViewCase& c : cases) {
    SCOPED_TRACE(c.name);
    const glm::mat4 viewProjection = ViewProjection(c.eye, c.target);
    const GroundGrid grid = GroundGrid::Cover(box, viewProjection, c.eye, c.reach);
    ASSERT_GT(grid.CellCount(), 0);
    EXPECT_LE(grid.CellCount(), GroundGrid::kMostCells);
    EXPECT_EQ(grid.cellSize == GroundGrid::kFinestCell, c.isFinest) << grid.cellSize;
    EXPECT_FLOAT_EQ(grid.top, -5.0f);
    ExpectCovers(grid, c.eye, viewProjection, c.reach);
  }
}

TEST(GroundGrid, CellCornersStayPutAsTheCameraMoves) {
  const glm::mat4 box = Ground({120, 0.2f, 120}, -4.0f);
  const GroundGrid before =
      GroundGrid::Cover(box, ViewProjection({0, 12, -10}, {0, 0, 0}), {0, 12, -10}, 138.0f);
  const glm::vec3 moved(0.37f, 12.0f, -9.21f);
  // The target keeps the first camera's offset of (0, -12, 10), so the view slides without
  // turning.
  const GroundGrid after =
      GroundGrid::Cover(box, ViewProjection(moved, moved + glm::vec3(0, -12, 10)), moved, 138.0f);
  // The origins can be compared only at one cell size; each must then be a whole number of cells
  // from the world's zero, so corners do not swim as the camera moves.
  ASSERT_EQ(before.cellSize, after.cellSize);
  for (const GroundGrid* grid : {&before, &after}) {
    const glm::vec2 cells = grid->origin / grid->cellSize;
    EXPECT_FLOAT_EQ(cells.x, std::round(cells.x));
    EXPECT_FLOAT_EQ(cells.y, std::round(cells.y));
  }
  EXPECT_NE(before.origin, after.origin) << "the grid should follow the camera";
}

TEST(GroundGrid, NothingWhenTheTopIsOutOfSight) {
  const glm::mat4 box = Ground({120, 0.2f, 120}, -4.0f);
  const struct {
    const char* name;
    glm::vec3 eye;
    glm::vec3 target;
  } cases[] = {
      {"looking up", {0, 2, 0}, {0, 20, 5}},
      {"looking away past the rim", {0, 2, 70}, {0, 1, 90}},
  };
  // The rim lies at 60 on each axis, so the second camera, at z 70 and facing outwards, has the
  // ground behind it. The endless reach rules out distance as the reason for an empty grid.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(GroundGrid::Cover(box, ViewProjection(c.eye, c.target), c.eye, kEndless).CellCount(),
              0);
  }
}

TEST(GroundGrid, SidesShowOnlyWhenTheViewReachesPastTheRimOrBelowTheTop) {
  const struct {
    const char* name;
    glm::vec3 size;
    glm::vec3 eye;
    glm::vec3 target;
    bool showsSides;
  } cases[] = {
      {"in the middle of a wide ground", {120, 0.2f, 120}, {0, 12, -10}, {0, 0, 0}, false},
      {"a small ground in full view", {30, 0.2f, 30}, {0, 40, -30}, {0, 0, 0}, true},
      {"near the rim", {120, 0.2f, 120}, {0, 12, 45}, {0, 0, 55}, true},
      {"below the top", {120, 0.2f, 120}, {0, -6, -10}, {0, -5, 0}, true},
  };
  // The top is at -4. The wide ground ends at 60, far from the first camera's view but close to
  // the third's at z 45; the small one ends at 15, inside its view. The last eye, at -6, is under
  // the top.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const glm::mat4 box = Ground(c.size, -4.0f);
    const GroundGrid grid = GroundGrid::Cover(box, ViewProjection(c.eye, c.target), c.eye, 138.0f);
    EXPECT_EQ(grid.showsSides, c.showsSides);
    // The grid never reaches past the rim by a whole cell.
    EXPECT_GT(grid.origin.x, grid.rimMin.x - grid.cellSize);
    // The last column must start before the rim, so at most a part of it hangs over.
    EXPECT_LT(grid.origin.x + static_cast<float>(grid.columns - 1) * grid.cellSize, grid.rimMax.x);
  }
}

}  // namespace
}  // namespace sushi
