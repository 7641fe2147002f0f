#include "render/pose_solver.h"

#include <cmath>
#include <numbers>

namespace sushi {

namespace {

using Part = MeshRenderer::PosePart;

constexpr float kTurn = 2.0f * std::numbers::pi_v<float>;
constexpr float kStrideSeconds = 0.6f;  // one left-right stride cycle
constexpr float kStrideLegDegrees = 32.0f;
constexpr float kStrideArmDegrees = 26.0f;
constexpr float kBobHeight = 0.07f;
constexpr float kSitDrop = 0.25f;
constexpr float kCarryArmDegrees = -75.0f;

glm::vec3& Tilt(Pose& pose, Part part) {
  return pose.partTilt[static_cast<std::size_t>(part)];
}

// A cycle's angle at `seconds` for a period, sped up by the controller's playback speed.
float Phase(const PoseState& state, float periodSeconds) {
  return kTurn * state.seconds * state.speed / periodSeconds;
}

}  // namespace

Pose PoseSolver::Solve(const PoseState& state) {
  Pose pose;
  if (state.isSwimming) {
    Swim(state, pose);
  } else if (state.isSitting) {
    Sit(state, pose);
  } else if (state.isWalking) {
    Walk(state, pose);
  } else {
    Idle(state, pose);
  }
  Arms(state, pose);
  if (state.isJumping) Jump(pose);
  return pose;
}

void PoseSolver::Idle(const PoseState& state, Pose& pose) {
  // A slow breath so that a standing figure is never frozen.
  const float breath = std::sin(Phase(state, 3.0f));
  pose.rootOffset.y = 0.012f * breath;
  Tilt(pose, Part::LeftArm).z = -4.0f - 2.0f * breath;
  Tilt(pose, Part::RightArm).z = 4.0f + 2.0f * breath;
}

void PoseSolver::Walk(const PoseState& state, Pose& pose) {
  const float stride = std::sin(Phase(state, kStrideSeconds));
  // Two steps a stride: the body rises on each.
  pose.rootOffset.y = kBobHeight * std::abs(stride);
  pose.rootTilt = {4.0f, 0.0f, 3.0f * stride};  // leaning into the walk, rocking side to side
  Tilt(pose, Part::LeftLeg).x = kStrideLegDegrees * stride;
  Tilt(pose, Part::RightLeg).x = -kStrideLegDegrees * stride;
  Tilt(pose, Part::LeftArm).x = -kStrideArmDegrees * stride;
  Tilt(pose, Part::RightArm).x = kStrideArmDegrees * stride;
  Tilt(pose, Part::Head).z = -2.0f * stride;
}

void PoseSolver::Swim(const PoseState& state, Pose& pose) {
  const float kick = std::sin(Phase(state, state.isWalking ? 0.45f : 1.2f));
  const float stroke = std::sin(Phase(state, state.isWalking ? 0.9f : 2.4f));
  pose.rootOffset.y = 0.08f * stroke;
  pose.rootTiltPivotHeight = 0.8f;
  pose.rootTilt.x = state.isWalking ? 55.0f : 12.0f;  // stretched out while swimming along
  Tilt(pose, Part::LeftLeg).x = 20.0f * kick;
  Tilt(pose, Part::RightLeg).x = -20.0f * kick;
  Tilt(pose, Part::LeftArm) = {-150.0f, 0.0f, -25.0f - 30.0f * stroke};
  Tilt(pose, Part::RightArm) = {-150.0f, 0.0f, 25.0f + 30.0f * stroke};
  Tilt(pose, Part::Head).x = state.isWalking ? -35.0f : -8.0f;  // looking ahead
}

void PoseSolver::Sit(const PoseState& state, Pose& pose) {
  pose.rootOffset.y = -kSitDrop;
  Tilt(pose, Part::LeftLeg).x = -85.0f;
  Tilt(pose, Part::RightLeg).x = -85.0f;
  Tilt(pose, Part::LeftArm).x = -20.0f;
  Tilt(pose, Part::RightArm).x = -20.0f;
  Tilt(pose, Part::Head).x = 3.0f * std::sin(Phase(state, 3.0f));
}

void PoseSolver::Arms(const PoseState& state, Pose& pose) {
  if (state.isSwimming) return;
  if (state.isCooking) {
    // Both hands over the board, chopping in turn.
    const float chop = std::sin(Phase(state, 0.35f));
    Tilt(pose, Part::LeftArm) = {-60.0f + 18.0f * chop, 0.0f, 8.0f};
    Tilt(pose, Part::RightArm) = {-60.0f - 18.0f * chop, 0.0f, -8.0f};
    Tilt(pose, Part::Head).x = 14.0f;
    pose.rootTilt.x = 6.0f;
  }
  if (state.isCarrying) {
    Tilt(pose, Part::LeftArm) = {kCarryArmDegrees, 0.0f, 6.0f};
    Tilt(pose, Part::RightArm) = {kCarryArmDegrees, 0.0f, -6.0f};
  }
  if (state.isEating) {
    // The right hand goes from the plate to the mouth and back; the head leans in to meet it.
    const float bite = 0.5f + 0.5f * std::sin(Phase(state, 0.8f));
    Tilt(pose, Part::RightArm) = {-40.0f - 90.0f * bite, 0.0f, -10.0f};
    Tilt(pose, Part::Head).x = 6.0f + 8.0f * bite;
  }
}

void PoseSolver::Jump(Pose& pose) {
  Tilt(pose, Part::LeftLeg).x = -45.0f;
  Tilt(pose, Part::RightLeg).x = -30.0f;
  Tilt(pose, Part::LeftArm) = {-160.0f, 0.0f, -15.0f};
  Tilt(pose, Part::RightArm) = {-160.0f, 0.0f, 15.0f};
}

}  // namespace sushi
