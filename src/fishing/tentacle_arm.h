#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"

namespace sushi {

class GameObject;
class MeshRenderer;

// The look of a tentacle: a chain of tapering segments laid every frame along a curve from the
// arm's root to its tip, bulging upward and swaying a little, so the arm curls out of the player
// onto the fish and back. It is as thick as its body is stretched and hidden while the body is
// drawn in, so an idle tentacle shows nothing.
class TentacleArm : public Component {
 public:
  // Where the arm starts (the tentacle's director).
  Handle<GameObject> root;
  // Its uniform scale tells how far out the arm is, 0..1 (the tentacle's scaler).
  Handle<GameObject> body;
  Handle<GameObject> tip;
  // Root to tip; unit cylinders, placed and sized here.
  std::vector<Handle<MeshRenderer>> segments;
  // The knob on the tip, shown with the arm.
  Handle<MeshRenderer> tipPiece;
  float baseRadius = 0.22f;
  float tipRadius = 0.07f;
  // How high the middle of the arm bulges above the straight line, in world units.
  float bend = 1.2f;
  // Sideways sway at the middle, in world units, and its pace in radians per second.
  float sway = 0.25f;
  float swayPace = 6.0f;

  void LateUpdate() override;

 private:
  void Show(bool visible);
};

// Designer values of a tentacle's look.
struct TentacleLook {
  int segments = 8;
  float baseRadius = 0.22f;
  float tipRadius = 0.07f;
  float bend = 1.2f;
  glm::vec4 color{0.86f, 0.36f, 0.55f, 1.0f};
  glm::vec4 tipColor{0.96f, 0.62f, 0.72f, 1.0f};
  float tipSize = 0.22f;
};

// Builds a tentacle template's tree under `root` and wires it: the director with its body
// (scaler), the tip with the point a fish hangs from, the arm's segments, and the Tentacle and
// TentacleArm components on `root`. A content template calls it from its build function.
void BuildTentacle(GameObject& root, const TentacleLook& look);

}  // namespace sushi
