#pragma once

#include "render/pose_solver.h"

namespace sushi {

class GameObject;

// Reads what a figure's pose depends on from the animation controller on its root object: the
// game's flags ("Movement", "Carry", "Sit", "Sushi Preparation") and the states that play
// ("Eat", the jumps) on any layer.
class AnimatorPoseReader {
 public:
  // False when `object` carries no enabled animator. `seconds` is the clock the cycles run on;
  // `isUnderwater` turns walking into swimming.
  static bool Read(const GameObject& object, double seconds, bool isUnderwater, PoseState& state);
};

}  // namespace sushi
