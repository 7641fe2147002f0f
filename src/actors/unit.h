#pragma once

#include <glm/glm.hpp>
#include <optional>

#include "actors/movement_preference.h"
#include "platform/callback_list.h"
#include "platform/component.h"
#include "platform/handle.h"

namespace sushi {

class Animator;
class Backpack;
class Carrier;
class GameObject;
class Interactor;

// The base of an actor the user steers: its visual pivot, its companions (interaction side,
// animations, carried products, backpack), its movement settings, and the two flags the rest of
// the game watches: `control` (the user may steer) and `move` (it is walking). It also gives every
// actor the same two small motions: a snap to a pose and a squash-and-stretch bounce.
class Unit : public Component {
 public:
  // Designer values.
  // The visual root; the bounce animates its local scale, which rests at (1, 1, 1).
  Handle<GameObject> pivot;
  Handle<Interactor> interactor;
  Handle<Animator> animator;
  Handle<Carrier> carrier;
  Handle<Backpack> backpack;
  MovementPreference movementPreference;

  // Called with the new value on every set of `control`, also when it does not change.
  CallbackList<bool> onControlChange;
  // Called with true when the actor starts walking and false when it stops.
  CallbackList<bool> onMoveChange;
  // True while the actor walks; written by the player's walking relay only.
  bool move = false;
  bool _con = false;
  // How many products the carrier holds at most.
  int capacity = 6;

  bool control() const { return _con; }
  void setControl(bool value);

  // Snaps the actor into a pose over `duration` seconds: on the ground plane at `position` (its
  // height is taken as 0), turned to the heading of `rotation` (Euler degrees; only y counts),
  // then a bounce. Running tweens of the actor's object complete first.
  void Transform(std::optional<glm::vec3> position, std::optional<glm::vec3> rotation,
                 float duration);
  // Squash and stretch of the pivot in three stages (20 %, 35 %, 45 % of `duration`), ending at
  // (1, 1, 1). A new bounce replaces a running one, which completes first.
  void ScaleTween(float duration);

  // Starts the actor's dive.
  virtual void Dive() = 0;
};

}  // namespace sushi
