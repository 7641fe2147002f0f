#pragma once

#include <glm/glm.hpp>

#include "platform/callback_list.h"
#include "platform/component.h"
#include "platform/handle.h"

namespace sushi {

class GameObject;
class Joystick;
class Player;

// Turns the on-screen joystick into the player's walking. Every frame it smooths the stick
// direction, decides whether the player walks (only with control), raises `onMoveChange` when that
// changes, moves the player's navigation agent at full speed whatever the tilt, turns the player
// toward the walk, hides the control hint once the player has walked, and underwater plays the
// walk faster with the speed upgrade. A component beside the player, which hands it `unit`.
class Movement : public Component {
 public:
  // Set by the player on its creation.
  Handle<Player> unit;
  // Called with the new walking state each time it changes.
  CallbackList<bool> onMoveChange;
  // Designer values: a hint on screen, scaled to zero once the player walks; the stick.
  Handle<GameObject> controlUI;
  Handle<Joystick> joystick;

  bool _mv = false;
  // Whether walking turns the actor; set on the first frame.
  bool rotation = false;
  // The smoothed stick direction: x right, z up; y stays 0.
  glm::vec3 lerped{0.0f};

  bool move() const { return _mv; }
  // Raises onMoveChange only on a change.
  void setMove(bool value);

  void Start() override;
  void Update() override;

 private:
  glm::vec3 StickTarget() const;
  void Walk(Player& player, float dt);
  void HideControlHint();
  void PaceUnderwaterAnimation(Player& player, bool isWalking);
};

}  // namespace sushi
