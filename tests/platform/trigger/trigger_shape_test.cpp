#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/transform.h"
#include "platform/trigger/trigger_shape.h"

namespace sushi {
namespace {

TriggerShape Ball(glm::vec3 center, float radius) {
  return TriggerShape::Sphere(center, radius);
}

TriggerShape Cube(glm::vec3 center, glm::vec3 halfExtents, glm::vec3 eulerDegrees = {}) {
  return TriggerShape::Box(center, QuatFromEuler(eulerDegrees), halfExtents);
}

constexpr float kRoot2 = 1.41421356f;

struct OverlapCase {
  std::string name;
  TriggerShape a;
  TriggerShape b;
  bool isOverlapping = false;
};

// Each case is checked both ways round. The "inside its bounds" cases would pass a test of the
// bounding boxes alone; the turned cases would pass a test that ignores the rotation.
std::vector<OverlapCase> OverlapCases() {
  const glm::vec3 unit{1.0f};
  const glm::vec3 faceDiagonal = glm::normalize(glm::vec3(1, 0, 1));
  const float nan = std::numeric_limits<float>::quiet_NaN();
  return {
      // Sphere and sphere.
      {"spheres touching", Ball({0, 0, 0}, 1), Ball({2, 0, 0}, 1), true},
      {"spheres just apart", Ball({0, 0, 0}, 1), Ball({2.01f, 0, 0}, 1), false},
      {"spheres apart on a diagonal, inside their bounds", Ball({0, 0, 0}, 1),
       Ball({1.5f, 1.5f, 0}, 1), false},
      {"small sphere inside a big one", Ball({0, 0, 0}, 3), Ball({0.5f, 0, 0}, 0.1f), true},
      // Sphere and box.
      {"sphere touching a box face", Ball({1.5f, 0, 0}, 0.5f), Cube({0, 0, 0}, unit), true},
      {"sphere just off a box face", Ball({1.51f, 0, 0}, 0.5f), Cube({0, 0, 0}, unit), false},
      {"sphere reaching a box edge", Ball({1.3f, 1.3f, 0}, 0.5f), Cube({0, 0, 0}, unit), true},
      {"sphere off a box edge, inside its bounds", Ball({1.6f, 1.6f, 0}, 0.5f),
       Cube({0, 0, 0}, unit), false},
      {"sphere inside a box", Ball({0.2f, 0.3f, 0}, 0.1f), Cube({0, 0, 0}, unit), true},
      {"box inside a sphere", Ball({0, 0, 0}, 10), Cube({1, 1, 1}, glm::vec3(0.5f)), true},
      {"sphere at the corner of a box turned 45 degrees", Ball({1.6f, 0, 0}, 0.5f),
       Cube({0, 0, 0}, unit, {0, 45, 0}), true},
      {"sphere beside the face of a turned box, inside its bounds",
       Ball(faceDiagonal * 1.55f, 0.5f), Cube({0, 0, 0}, unit, {0, 45, 0}), false},
      {"sphere reaching the face of a turned box", Ball(faceDiagonal * 1.45f, 0.5f),
       Cube({0, 0, 0}, unit, {0, 45, 0}), true},
      {"sphere at the end of a stretched box", Ball({3.4f, 0, 0}, 0.5f),
       Cube({0, 0, 0}, {3, 0.5f, 0.5f}), true},
      {"sphere above a stretched box", Ball({2, 1.1f, 0}, 0.5f), Cube({0, 0, 0}, {3, 0.5f, 0.5f}),
       false},
      {"sphere at the end of a stretched box turned upright", Ball({0, 3.4f, 0}, 0.5f),
       Cube({0, 0, 0}, {3, 0.5f, 0.5f}, {0, 0, 90}), true},
      {"point box inside a sphere", Ball({0, 0, 0}, 1), Cube({0.5f, 0, 0}, glm::vec3(0)), true},
      {"point box outside a sphere", Ball({0, 0, 0}, 1), Cube({1.5f, 0, 0}, glm::vec3(0)), false},
      // Box and box.
      {"boxes face to face", Cube({0, 0, 0}, unit), Cube({2, 0, 0}, unit), true},
      {"boxes touching along an edge", Cube({0, 0, 0}, unit), Cube({2, 2, 0}, unit), true},
      {"boxes touching at a corner", Cube({0, 0, 0}, unit), Cube({2, 2, 2}, unit), true},
      {"boxes just apart", Cube({0, 0, 0}, unit), Cube({2.001f, 0, 0}, unit), false},
      {"turned box with a corner inside", Cube({0, 0, 0}, unit),
       Cube({2.3f, 0, 0}, unit, {0, 45, 0}), true},
      {"turned box beside, inside its bounds", Cube({0, 0, 0}, unit),
       Cube({1.8f, 0, 1.8f}, unit, {0, 45, 0}), false},
      {"turned box overlapping a face", Cube({0, 0, 0}, unit),
       Cube({1.6f, 0, 1.6f}, unit, {0, 45, 0}), true},
      // Tilted two ways, so that no edge cross product stands in for the face normal.
      {"tilted box beside, only its own face between", Cube({0, 0, 0}, unit),
       Cube({1.5038f, -1.7845f, 1.5038f}, unit, {40, 45, 0}), false},
      {"tilted box overlapping", Cube({0, 0, 0}, unit),
       Cube({1.4496f, -1.7202f, 1.4496f}, unit, {40, 45, 0}), true},
      // Two edges crossing at right angles: only the cross product of the edges separates them.
      {"crossed edges just apart", Cube({0, 0, 0}, unit, {0, 45, 0}),
       Cube({2 * kRoot2 + 0.05f, 0, 0}, unit, {0, 0, 45}), false},
      {"crossed edges overlapping", Cube({0, 0, 0}, unit, {0, 45, 0}),
       Cube({2 * kRoot2 - 0.05f, 0, 0}, unit, {0, 0, 45}), true},
      {"small turned box inside a big one", Cube({0, 0, 0}, glm::vec3(5), {10, 20, 30}),
       Cube({1, 1, 1}, glm::vec3(0.5f), {40, 50, 60}), true},
      // Flat zones on one floor: no thickness, so only their in-plane sides can separate them.
      {"flat squares on one floor, corner inside", Cube({0, 0, 0}, {1, 0, 1}),
       Cube({2.3f, 0, 0}, {1, 0, 1}, {0, 45, 0}), true},
      {"flat squares on one floor, apart", Cube({0, 0, 0}, {1, 0, 1}),
       Cube({1.8f, 0, 1.8f}, {1, 0, 1}, {0, 45, 0}), false},
      // Broken numbers never overlap.
      {"sphere with a NaN centre", Ball({nan, 0, 0}, 1), Ball({0, 0, 0}, 1), false},
      {"box with NaN extents", Cube({0, 0, 0}, {nan, 1, 1}), Ball({0, 0, 0}, 1), false},
      {"box with a NaN centre", Cube({nan, 0, 0}, unit), Cube({0, 0, 0}, unit), false},
  };
}

TEST(TriggerShapes, OverlapTable) {
  for (const OverlapCase& c : OverlapCases()) {
    EXPECT_EQ(c.a.Overlaps(c.b), c.isOverlapping) << c.name;
    EXPECT_EQ(c.b.Overlaps(c.a), c.isOverlapping) << c.name << " (the other way round)";
  }
}

TEST(TriggerShapes, BoundsHoldTheTurnedShape) {
  const TriggerBounds sphere = Ball({1, 2, 3}, 0.5f).Bounds();
  EXPECT_EQ(sphere.min, glm::vec3(0.5f, 1.5f, 2.5f));
  EXPECT_EQ(sphere.max, glm::vec3(1.5f, 2.5f, 3.5f));

  // A long box turned a quarter about y lies along z.
  const TriggerBounds quarter = Cube({0, 0, 0}, {2, 1, 0.5f}, {0, 90, 0}).Bounds();
  EXPECT_NEAR(quarter.max.x, 0.5f, 1e-5f);
  EXPECT_NEAR(quarter.max.y, 1.0f, 1e-5f);
  EXPECT_NEAR(quarter.max.z, 2.0f, 1e-5f);

  // Turned an eighth, its corners reach out to the diagonal.
  const TriggerBounds eighth = Cube({0, 0, 0}, {1, 1, 1}, {0, 45, 0}).Bounds();
  EXPECT_NEAR(eighth.max.x, kRoot2, 1e-5f);
  EXPECT_NEAR(eighth.min.z, -kRoot2, 1e-5f);
}

}  // namespace
}  // namespace sushi
