#pragma once

#include "platform/component.h"
#include "platform/handle.h"

namespace sushi {

class GameObject;
class NavigationSurface;

// Fits the underwater scene to the field of this dive before anything swims: the water's
// navigation surface becomes the field's rectangle (x and z from -half to +half, at the swimming
// height 0) and the four walls' bodies grow as long as their edges. It sits on the field's own
// object ahead of the Underwater component, so that it wakes first: the field spawns its fish onto
// the surface already fitted.
class WaterBounds : public Component {
 public:
  Handle<NavigationSurface> surface;
  float agentRadius = 0.5f;
  // The walls' bodies: unit boxes below each wall object, sized here.
  Handle<GameObject> northBody;
  Handle<GameObject> eastBody;
  Handle<GameObject> southBody;
  Handle<GameObject> westBody;
  // How far the walls' tops stand above the swimming height, whatever the floor's depth.
  float wallTop = 1.0f;
  float wallThickness = 1.0f;

  void Awake() override;
};

}  // namespace sushi
