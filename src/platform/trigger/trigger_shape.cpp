#include "platform/trigger/trigger_shape.h"

#include <algorithm>
#include <cmath>

namespace sushi {

namespace {

// Added to the cosines between box axes so that nearly parallel edges, whose cross product is
// almost zero, cannot report a separation that is only rounding.
constexpr float kParallelSlack = 1e-6f;

bool SpheresOverlap(const TriggerShape& a, const TriggerShape& b) {
  const glm::vec3 d = b.center() - a.center();
  const float reach = a.radius() + b.radius();
  return glm::dot(d, d) <= reach * reach;
}

// The point of the box closest to the sphere's centre, found in the box's own frame.
bool SphereOverlapsBox(const TriggerShape& sphere, const TriggerShape& box) {
  const glm::vec3 local = glm::transpose(box.axes()) * (sphere.center() - box.center());
  const glm::vec3 h = box.halfExtents();
  const glm::vec3 outside = local - glm::clamp(local, -h, h);
  return glm::dot(outside, outside) <= sphere.radius() * sphere.radius();
}

// Separating axis test: the three face normals of each box and the nine cross products of their
// edges, all expressed in a's frame.
bool BoxesOverlap(const TriggerShape& a, const TriggerShape& b) {
  const glm::mat3& axesA = a.axes();
  const glm::mat3& axesB = b.axes();
  const glm::vec3 ea = a.halfExtents();
  const glm::vec3 eb = b.halfExtents();
  float r[3][3] = {};
  float absR[3][3] = {};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      r[i][j] = glm::dot(axesA[i], axesB[j]);
      absR[i][j] = std::abs(r[i][j]) + kParallelSlack;
    }
  }
  const glm::vec3 t = glm::transpose(axesA) * (b.center() - a.center());

  for (int i = 0; i < 3; ++i) {
    const float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
    if (!(std::abs(t[i]) <= ea[i] + rb)) return false;
  }
  for (int j = 0; j < 3; ++j) {
    const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
    const float distance = std::abs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]);
    if (!(distance <= ra + eb[j])) return false;
  }
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3;
    const int i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3;
      const int j2 = (j + 2) % 3;
      const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
      const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
      const float distance = std::abs(t[i2] * r[i1][j] - t[i1] * r[i2][j]);
      if (!(distance <= ra + rb)) return false;
    }
  }
  return true;
}

}  // namespace

TriggerShape TriggerShape::Box(glm::vec3 center, glm::quat rotation, glm::vec3 halfExtents) {
  TriggerShape shape;
  shape.isBox_ = true;
  shape.center_ = center;
  shape.axes_ = glm::mat3_cast(glm::normalize(rotation));
  shape.halfExtents_ = glm::abs(halfExtents);
  shape.isFinite_ = IsFinite(center) && IsFinite(halfExtents) && IsFinite(shape.axes_[0]) &&
                    IsFinite(shape.axes_[1]) && IsFinite(shape.axes_[2]);
  return shape;
}

bool TriggerShape::Overlaps(const TriggerShape& other) const {
  if (!isFinite_ || !other.isFinite_) return false;
  if (!isBox_ && !other.isBox_) return SpheresOverlap(*this, other);
  if (!isBox_) return SphereOverlapsBox(*this, other);
  if (!other.isBox_) return SphereOverlapsBox(other, *this);
  return BoxesOverlap(*this, other);
}

}  // namespace sushi
