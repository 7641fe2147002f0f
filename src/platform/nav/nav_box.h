#pragma once

#include <array>

#include <glm/vec2.hpp>

#include "platform/nav/nav_math.h"

namespace sushi {

namespace nav {
// The dot and cross products in the x/z plane, written out so that both builds round alike.
inline float Dot(glm::vec2 a, glm::vec2 b) {
  return a.x * b.x + a.y * b.y;
}
inline float Cross(glm::vec2 a, glm::vec2 b) {
  return a.x * b.y - a.y * b.x;
}
}  // namespace nav

// One blocked footprint of a navigation surface, in the x/z plane (a glm::vec2 holds x and z): an
// oriented rectangle. Its inside is open: a point on its edge is outside, so an agent may stand on
// the edge and walk along it.
class NavBox {
 public:
  // Where a segment a + t·d, t in [0, 1], runs inside the box. `normal` is the outward normal of
  // the face it enters by (it points into the free side).
  struct Clip {
    bool hits = false;
    float enter = 0.0f;
    float exit = 0.0f;
    glm::vec2 normal{0.0f, 0.0f};
  };

  NavBox() = default;
  // `yaw` turns the box about y: its local +z axis points along (sin, cos) in x/z.
  NavBox(glm::vec2 centre, glm::vec2 halfExtents, NavSinCos yaw);
  static NavBox AxisAligned(glm::vec2 min, glm::vec2 max);

  // The same box with every face moved outward by `margin`.
  NavBox Grown(float margin) const;

  bool Contains(glm::vec2 p) const;
  Clip ClipSegment(glm::vec2 a, glm::vec2 d) const;
  // Whether the box's bounding rectangle can meet the one of a segment (a cheap first test).
  bool MayTouch(glm::vec2 segmentMin, glm::vec2 segmentMax) const;
  // The box's bounding rectangle.
  glm::vec2 BoundsMin() const { return boundsMin_; }
  glm::vec2 BoundsMax() const { return boundsMax_; }

  // Corners 0..3 go around the box; each corner's neighbours are the corners before and after it.
  // `outset` moves the corner out along both faces that meet there.
  glm::vec2 Corner(int index, float outset = 0.0f) const;
  std::array<glm::vec2, 4> Corners() const;

 private:
  glm::vec2 Local(glm::vec2 p) const;

  glm::vec2 centre_{0.0f, 0.0f};
  glm::vec2 half_{0.0f, 0.0f};
  glm::vec2 axisX_{1.0f, 0.0f};  // the box's local +x in world x/z
  glm::vec2 axisZ_{0.0f, 1.0f};  // the box's local +z in world x/z
  NavSinCos yaw_;
  glm::vec2 boundsMin_{0.0f, 0.0f};
  glm::vec2 boundsMax_{0.0f, 0.0f};
};

}  // namespace sushi
