#pragma once

#include <glm/glm.hpp>

#include "platform/component.h"

namespace sushi {

// What the renderer draws for an object: one primitive mesh with a colour, in the object's
// local space (compound models are several objects). The renderer reads it; no GL here.
class MeshRenderer : public Component {
 public:
  enum class Mesh { Box, Sphere, Cylinder, Cone, Capsule, Plane };

  Mesh mesh = Mesh::Box;
  glm::vec4 color{1.0f};
  bool visible = true;
  // Whether it gets a soft round shadow on the floor (characters).
  bool castsBlobShadow = false;
};

}  // namespace sushi
