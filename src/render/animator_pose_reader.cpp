/*
 * Fills a PoseState from an object's Animator: its parameters give walking, carrying, sitting and
 * cooking, and the states on its layers give eating and jumping.
 */
#include "render/animator_pose_reader.h"

#include <cmath>

#include "platform/anim/animator.h"
#include "platform/game_object.h"

namespace sushi {

bool AnimatorPoseReader::Read(const GameObject& object, double seconds, bool isUnderwater,
                              PoseState& state) {
  const Animator* animator = object.GetComponent<Animator>();
  if (animator == nullptr || !animator->enabled()) return false;
  // Starts from defaults so that no flag survives from an earlier read; the early return above
  // leaves `state` untouched.
  state = PoseState();
  state.isWalking = animator->GetBool("Movement");
  state.isCarrying = animator->GetBool("Carry");
  state.isSitting = animator->GetBool("Sit");
  state.isCooking = animator->GetBool("Sushi Preparation");
  state.isSwimming = isUnderwater;
  for (int layer = 0; layer < animator->layerCount(); ++layer) {
    if (animator->IsInState("Eat", layer)) state.isEating = true;
    if (animator->IsInState("Jump", layer) || animator->IsInState("Go Up", layer) ||
        animator->IsInState("Water Jump", layer)) {
      state.isJumping = true;
    }
  }
  // Cycles follow the shared clock, kept small so that float phases stay exact for hours.
  state.seconds = static_cast<float>(std::fmod(seconds, 3600.0));
  // Negative speeds and NaN both fail the comparison and become 0.
  state.speed = animator->speed > 0.0f ? animator->speed : 0.0f;
  return true;
}

}  // namespace sushi
