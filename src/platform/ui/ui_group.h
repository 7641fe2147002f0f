#pragma once

#include "platform/component.h"
#include "platform/tween/fadable.h"

namespace sushi {

class GameObject;

// Alpha and input flags for a whole UI subtree (a panel, an overlay, a bar). Nested groups
// combine: the alphas multiply, and an element is interactable, or blocks input, only when every
// enabled group on it and above it says so. A disabled group has no effect.
//
// What the flags mean for presses (see UiHit): where `blocksInput` is off, or the alpha has
// reached 0, the subtree takes no presses at all and they go through to whatever lies below (in
// the end the joystick); a subtree that blocks input but is not interactable swallows its presses
// and clicks nothing, as a visible but locked panel should.
class UiGroup : public Component, public Fadable {
 public:
  // The combined values at one object.
  struct Effect {
    float alpha = 1.0f;
    bool isInteractable = true;
    bool blocksInput = true;
  };

  bool isInteractable = true;
  bool blocksInput = true;

  // Kept in 0..1.
  float alpha() const override { return alpha_; }
  void setAlpha(float value) override;

  // The groups on `object` and on every object above it.
  static Effect EffectAt(const GameObject& object);
  // `above` combined with the groups on `object` only: for walks down a tree.
  static Effect Combine(Effect above, const GameObject& object);

 private:
  float alpha_ = 1.0f;
};

}  // namespace sushi
