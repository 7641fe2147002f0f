#pragma once

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/nav/nav_geometry.h"

namespace sushi {

class NavigationSurface;

// Makes its object an obstacle of the scene's navigation surface: an oriented box footprint taken
// from the object's transform (position, heading about y and scale) and a box in the object's own
// space. It joins the surface while it is enabled on an active object and leaves it when disabled,
// deactivated or destroyed, so a counter revealed by a purchase blocks the way from the moment it
// appears. The footprint is read when it joins; after moving the object, call Refresh. Only the
// footprint on the floor counts: height and tilt are ignored.
//
// (Named apart from NavObstacle, the footprint record it hands to the surface.)
class NavMeshObstacle : public Component {
 public:
  // The box in the object's own space, before its scale. Setting either moves the footprint.
  glm::vec3 center() const { return center_; }
  glm::vec3 size() const { return size_; }
  void setCenter(glm::vec3 value);
  void setSize(glm::vec3 value);

  // The footprint where the object is now.
  NavObstacle Footprint() const;
  // Takes the footprint again after the object moved, turned or was scaled.
  void Refresh();
  bool IsOnSurface() const { return surface_.get() != nullptr; }

  void OnEnable() override { Join(); }
  // Also when it is first enabled before the scene's surface was made.
  void Start() override { Join(); }
  void OnDisable() override { Leave(); }

 private:
  void Join();
  void Leave();

  glm::vec3 center_{0.0f};
  glm::vec3 size_{1.0f};
  Handle<NavigationSurface> surface_;
  int id_ = 0;
};

}  // namespace sushi
