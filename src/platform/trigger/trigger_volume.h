#pragma once

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/trigger/trigger_shape.h"

namespace sushi {

// A trigger volume on a game object: a sphere or a box in the object's local space that follows
// the object's world transform, rotation and scale included. While the volume is enabled and its
// object active, the trigger world reports to every component of both objects when it starts and
// stops overlapping another volume (see TriggerWorld for when, in which order, and what happens
// on deactivation and destruction).
//
// Scale: a box takes the object's world scale per axis; a sphere takes the largest axis of it.
// A box on a turned object under a non-uniformly scaled parent (a skewed frame) stays a box: it
// keeps the world rotation and takes the product of the scales, as lossyScale does.
class TriggerVolume final : public Component {
 public:
  struct Sphere {
    glm::vec3 center{0.0f};
    float radius = 0.5f;
  };
  struct Box {
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
  };

  // A sphere of radius 0.5 at the object's origin.
  TriggerVolume() = default;
  explicit TriggerVolume(Sphere sphere);
  explicit TriggerVolume(Box box);

  bool isBox() const { return isBox_; }
  glm::vec3 center() const { return center_; }
  // The sphere's radius; unused by a box.
  float radius() const { return radius_; }
  // The box's edge lengths; unused by a sphere.
  glm::vec3 size() const { return size_; }
  void setCenter(glm::vec3 value);
  void setRadius(float value);
  void setSize(glm::vec3 value);
  void SetSphere(Sphere sphere);
  void SetBox(Box box);

  // The shape where the object is now.
  TriggerShape WorldShape() const;
  // The same, written over `shape`.
  void PlaceShape(TriggerShape& shape) const;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void ShapeChanged();

  glm::vec3 center_{0.0f};
  glm::vec3 size_{1.0f};
  float radius_ = 0.5f;
  bool isBox_ = false;
  // The volume's slot in the trigger world while it is registered, else -1.
  int worldId_ = -1;
};

}  // namespace sushi
