#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

namespace sushi {

class NavGeometry;

// What a navigation agent is set up with, written once: the NavAgent component holds these as its
// own members and hands them to its motion. The defaults are those of a fresh agent.
struct NavAgentSettings {
  float speed = 3.5f;           // top walking speed, world units per second
  float angularSpeed = 120.0f;  // turning speed, degrees per second
  float acceleration = 8.0f;    // world units per second squared, speeding up and braking
  // The surface it walks on must be built for this radius; the component's is informative.
  float radius = 0.5f;
  float stoppingDistance = 0.0f;  // it stops once its destination is nearer than this
};

// One navigation agent's state and motion on a surface: walking a path to a destination (speeding
// up, braking toward the end, turning toward where it walks), the joystick move, and warps. It
// knows no engine: the NavAgent component wraps it, writes Position() and Heading() to its object
// only while the agent is enabled, and warps the agent to the object's position when it switches
// the agent back on (the object may have been moved meanwhile, say onto a seat).
//
// A disabled agent does nothing: Step and Move leave it where it is. The path is re-planned lazily,
// on the next Step, after anything that may have made it wrong: an obstacle change on the surface
// (its Version), a Move, a Warp, switching the agent on again.
class NavAgentMotion {
 public:
  explicit NavAgentMotion(const NavGeometry* surface = nullptr, NavAgentSettings settings = {});

  // The surface stays owned by its scene; the agent only reads it. Without one the agent stands.
  void SetSurface(const NavGeometry* surface);
  const NavGeometry* Surface() const { return surface_; }

  NavAgentSettings& Settings() { return settings_; }
  const NavAgentSettings& Settings() const { return settings_; }

  bool IsEnabled() const { return isEnabled_; }
  // Switching stops the agent where it is; it keeps its destination.
  void SetEnabled(bool enabled);

  glm::vec3 Position() const { return position_; }
  // Degrees about y in [0, 360); a direction d has the heading atan2(d.x, d.z).
  float Heading() const { return heading_; }
  void SetHeading(float degrees);
  glm::vec3 Velocity() const { return velocity_; }

  // Plans the path there now (when enabled and on a surface) and walks it on the following steps.
  // The destination is kept as given: when it is off the surface the path ends at the nearest
  // point that can be reached, and the distance to the destination stays what it is.
  void SetDestination(glm::vec3 destination);
  // Forgets the destination and the path; the agent stops.
  void ResetPath();
  bool HasDestination() const { return hasDestination_; }
  // As set; the agent's own position when it has none.
  glm::vec3 Destination() const { return hasDestination_ ? destination_ : position_; }
  // The planned corners, from the start; the agent walks toward Path()[CornerIndex()].
  const std::vector<glm::vec3>& Path() const { return path_; }
  std::size_t CornerIndex() const { return cornerIndex_; }

  // Along the rest of the path; 0 once it is walked (or without a destination).
  float RemainingDistance() const;
  // Straight 3D distance from the position to the destination; 0 without a destination.
  float DistanceToDestination() const;

  // One frame of `seconds`: re-plans if needed, speeds up toward `speed` (braking so as to stop at
  // the path's end), walks along the path, turns toward the walking direction at `angularSpeed`,
  // and stops once the destination is nearer than the stopping distance or the path is walked.
  void Step(float seconds);
  // The joystick move: by `offset`, kept on the surface, sliding along edges; no path involved.
  void Move(glm::vec3 offset);
  // Puts the agent at the walkable point nearest to `position`, standing still.
  void Warp(glm::vec3 position);

 private:
  void Plan();
  void Halt();
  bool IsWithinStoppingDistance() const;
  void TurnToward(glm::vec3 direction, float seconds);

  const NavGeometry* surface_ = nullptr;
  NavAgentSettings settings_;
  bool isEnabled_ = true;
  glm::vec3 position_{0.0f, 0.0f, 0.0f};
  float heading_ = 0.0f;
  glm::vec3 velocity_{0.0f, 0.0f, 0.0f};
  float currentSpeed_ = 0.0f;
  bool hasDestination_ = false;
  glm::vec3 destination_{0.0f, 0.0f, 0.0f};
  std::vector<glm::vec3> path_;
  std::size_t cornerIndex_ = 0;
  bool isPathStale_ = false;
  std::uint32_t pathVersion_ = 0;
};

}  // namespace sushi
