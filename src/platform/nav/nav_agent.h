#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/nav/nav_agent_motion.h"

namespace sushi {

class NavigationSurface;

// A navigation agent on its object: walks a path to a destination or takes joystick moves on the
// scene's navigation surface, and each frame writes its position and, when it turned, its heading
// into the object. Its settings (NavAgentSettings, which the motion shares) are read afresh every
// frame.
//
// The object stays the truth of where the agent is: when something else moved the object since the
// agent last wrote it (a tween sliding the player onto a zone, a saved position restored), the
// agent takes that place, put on the nearest walkable point, before it walks on. Likewise a heading
// set from outside (the joystick turning the player) is where the agent's own turning starts.
//
// Disabled (the component, or its object inactive), the agent neither moves nor holds its object;
// enabled again, it warps to where the object is then. It keeps its destination meanwhile.
class NavAgent : public Component, public NavAgentSettings {
 public:
  // How high the object stands above the surface (which lies at y = 0).
  float baseOffset = 0.0f;
  // Empty: the scene's surface, looked up when the agent is enabled.
  Handle<NavigationSurface> surface;

  // Plans the path from where the object stands; walked from the next frame on.
  void SetDestination(glm::vec3 destination);
  // As set; the agent's own position when it has none.
  glm::vec3 destination() const;
  bool hasDestination() const { return motion_.HasDestination(); }
  // Forgets the destination; the agent stops.
  void ResetPath() { motion_.ResetPath(); }
  // The joystick move: from where the object stands by `offset`, kept on the surface, sliding
  // along edges. The object moves at once. Nothing while disabled.
  void Move(glm::vec3 offset);
  // Puts the agent and its object on the walkable point nearest to `position`. Nothing while
  // disabled.
  void Warp(glm::vec3 position);

  // Straight-line distance from the object (at surface height) to the destination; 0 without one.
  float DistanceToDestination() const;
  // Along the rest of the planned path.
  float remainingDistance() const { return motion_.RemainingDistance(); }
  glm::vec3 velocity() const { return motion_.Velocity(); }
  const NavAgentMotion& motion() const { return motion_; }

  void OnEnable() override;
  // Looks for the scene's surface again: it may have been built after the agent.
  void Start() override;
  void OnDisable() override;
  void Update() override;

 private:
  void FindSurface();
  // Brings the motion up to date with the settings, the surface and the object.
  void Sync(bool forceWarp = false);
  void WritePosition();
  void WriteHeading();
  glm::vec3 OnSurface(glm::vec3 world) const;

  NavAgentMotion motion_;
  glm::vec3 writtenPosition_{0.0f};
  glm::quat writtenRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  bool hasWritten_ = false;
};

}  // namespace sushi
