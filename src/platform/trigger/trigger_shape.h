#pragma once

#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace sushi {

// An axis-aligned box in world space: what the broadphase files a volume under. Touching counts.
struct TriggerBounds {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};

  // Every comparison made, without a branch between them: the broadphase asks this of many
  // neighbours, and which of them fail cannot be guessed.
  bool Overlaps(const TriggerBounds& other) const {
    return (min.x <= other.max.x) & (other.min.x <= max.x) & (min.y <= other.max.y) &
           (other.min.y <= max.y) & (min.z <= other.max.z) & (other.min.z <= max.z);
  }
};

// A trigger volume's shape placed in the world: a sphere, or a box with its own orientation.
// Shapes that only touch overlap, so a volume resting against another counts as inside it. A
// shape with non-finite numbers overlaps nothing.
class TriggerShape {
 public:
  // A point at the origin: a placeholder until a volume's shape is first placed.
  TriggerShape() = default;
  // Inline, with Bounds: placing a moved volume builds one and asks its bounds every step.
  static TriggerShape Sphere(glm::vec3 center, float radius) {
    TriggerShape shape;
    shape.SetSphere(center, radius);
    return shape;
  }
  // Makes this shape that sphere in place: a moved volume's shape is placed again every step, and
  // a shape built aside and then copied over it costs more than the sums.
  void SetSphere(glm::vec3 center, float radius) {
    isBox_ = false;
    center_ = center;
    radius_ = std::abs(radius);
    isFinite_ = IsFinite(center) && std::isfinite(radius);
  }
  // `halfExtents` along the box's own axes, which are `rotation` applied to x, y and z.
  static TriggerShape Box(glm::vec3 center, glm::quat rotation, glm::vec3 halfExtents);

  bool isBox() const { return isBox_; }
  glm::vec3 center() const { return center_; }
  float radius() const { return radius_; }
  // Unit columns: the box's local x, y and z axes in world space.
  const glm::mat3& axes() const { return axes_; }
  glm::vec3 halfExtents() const { return halfExtents_; }

  TriggerBounds Bounds() const {
    if (!isBox_) return {center_ - glm::vec3(radius_), center_ + glm::vec3(radius_)};
    const glm::vec3 reach = glm::abs(axes_[0]) * halfExtents_.x +
                            glm::abs(axes_[1]) * halfExtents_.y +
                            glm::abs(axes_[2]) * halfExtents_.z;
    return {center_ - reach, center_ + reach};
  }
  // Exact for every pair of kinds, and symmetric up to rounding.
  bool Overlaps(const TriggerShape& other) const;

 private:
  static bool IsFinite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
  }

  glm::mat3 axes_{1.0f};
  glm::vec3 center_{0.0f};
  glm::vec3 halfExtents_{0.0f};
  float radius_ = 0.0f;
  bool isBox_ = false;
  bool isFinite_ = true;
};

}  // namespace sushi
