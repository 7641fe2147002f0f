#pragma once

#include <array>

#include <glm/glm.hpp>

#include "platform/mesh_renderer.h"

namespace sushi {

// What the renderer reads of a character's animation controller to pose its figure.
struct PoseState {
  bool isWalking = false;   // flag "Movement"
  bool isSwimming = false;  // walking or floating underwater
  bool isCarrying = false;  // flag "Carry": arms held out under the trays
  bool isSitting = false;   // flag "Sit"
  bool isEating = false;    // the "Eat" state plays
  bool isCooking = false;   // flag "Sushi Preparation": the chef at work
  bool isJumping = false;   // a jump state plays ("Jump", "Go Up")
  float seconds = 0.0f;     // the controller's running time, which drives the cycles
  float speed = 1.0f;       // the controller's playback speed
};

// A figure's pose: how its root moves and how each part turns about its top end. Angles in
// degrees about the root's own axes (negative x swings a hanging limb forward).
struct Pose {
  static constexpr int kPartCount = 7;

  glm::vec3 rootOffset{0.0f};
  glm::vec3 rootTilt{0.0f};
  float rootTiltPivotHeight = 0.0f;  // the height in the root's space the tilt turns about
  std::array<glm::vec3, kPartCount> partTilt{};

  glm::vec3 Tilt(MeshRenderer::PosePart part) const {
    return partTilt[static_cast<std::size_t>(part)];
  }
};

// Poses a figure from its controller state: the walking bob and stride, carrying, sitting,
// eating, the chef's chopping, jumping and swimming. Pure arithmetic, the same for every run.
class PoseSolver {
 public:
  static Pose Solve(const PoseState& state);

 private:
  static void Idle(const PoseState& state, Pose& pose);
  static void Walk(const PoseState& state, Pose& pose);
  static void Swim(const PoseState& state, Pose& pose);
  static void Sit(const PoseState& state, Pose& pose);
  static void Arms(const PoseState& state, Pose& pose);
  static void Jump(Pose& pose);
};

}  // namespace sushi
