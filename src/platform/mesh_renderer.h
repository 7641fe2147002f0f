#pragma once

#include <glm/glm.hpp>

#include "platform/component.h"

namespace sushi {

// What the renderer draws for an object: one primitive mesh with a colour, in the object's
// local space (compound models are several objects). The renderer reads it; no GL here.
//
// Mesh sizes before the object's scale: Box 1 x 1 x 1; Sphere 1 across; Cylinder 1 across and
// 1 high; Cone 1 across at its base (y = -0.5) with its tip at y = 0.5; Capsule 1 across and 2
// high; Plane 1 x 1 in x and z, at y = 0, facing up. All but the plane are centred on the origin.
class MeshRenderer : public Component {
 public:
  enum class Mesh { Box, Sphere, Cylinder, Cone, Capsule, Plane };
  static constexpr int kMeshCount = 6;

  // Which part of a character figure this mesh is: the renderer poses the parts of an object
  // with an animation controller above them (walking swings legs and arms from their top ends,
  // sitting bends the legs forward, and so on). Parts below a posed limb move with it.
  enum class PosePart { None, Body, Head, LeftArm, RightArm, LeftLeg, RightLeg };

  Mesh mesh = Mesh::Box;
  glm::vec4 color{1.0f};
  bool visible = true;
  // Whether it gets a soft round shadow on the floor (characters).
  bool castsBlobShadow = false;
  // The shadow's radius in world units; 0 takes it from the object's width.
  float blobShadowRadius = 0.0f;
  PosePart posePart = PosePart::None;
  // How much of the water's colour it takes (its tint and fog): 1 all of it, like the scenery;
  // less keeps more of its own colour, so that a fish reads as its kind.
  float waterShare = 1.0f;
};

}  // namespace sushi
