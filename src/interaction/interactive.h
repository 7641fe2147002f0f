#pragma once

#include <functional>
#include <string>

#include "core/return_struct.h"
#include "platform/callback_list.h"
#include "platform/component.h"
#include "platform/handle.h"

namespace sushi {

class GameObject;
class Stack;
class Trash;
class Unit;

// An interaction zone's designer values, read by the level's "zone" kind.
struct InteractiveSettings {
  // Show the actor's progress bar while the zone runs.
  bool bar = true;
  // After firing, start over instead of letting the actor go.
  bool loop = false;
  // Seconds from taking the zone to firing.
  float duration = 1.0f;
  // Pulse amplitude, and rate in radians per second.
  float radius = 1.0f;
  float speed = 0.5f;
  // Only its water point is read: an offset along the zone's right, up and forward axes.
  ReturnStruct returnStruct;
  // Sent to the actor when the zone fires ("dive" starts the dive); empty sends nothing.
  std::string eventTag;
};

// A spot on the floor where the actor does something by standing still: once taken, it runs for
// `duration` seconds with a progress bar over the actor and then fires: its callback list, its
// event tag to the actor, one product into its trash or its stack. A looping zone then starts
// over; any other lets the actor go. Idle, its floor marking pulses.
class Interactive : public Component, public InteractiveSettings {
 public:
  // The designer's wiring; the values are in InteractiveSettings.
  Handle<Trash> trash;
  Handle<Stack> stack;
  // The floor marking, pulsing while the zone is idle.
  Handle<GameObject> pivot;
  // Editor-wired reactions, called first when the zone fires.
  CallbackList<> action;

  // Set (replaced) by the interactor that takes the zone; called with each new state.
  std::function<void(bool)> onStateChange;
  // When the current run started (game clock).
  double anchor = 0.0;
  // The last actor given to the zone; kept when the zone is released.
  Handle<Unit> unit;

  bool state() const { return _st; }
  // (game clock − anchor) ÷ duration, in 0..1.
  float progress() const;
  // What the player is told while the last start was refused for a reason worth saying ("Hold
  // full" for a diver with no room for a catch); empty after any other start or a release.
  const std::string& refusal() const { return refusal_; }

  // Starts the zone for `actor`, or releases it with null. A start that has nothing to do (an
  // empty carrier at a trash, nothing to put or a full stack, a diver with full hands or a full
  // hold) leaves the zone idle.
  void Assign(Unit* actor);

  void Update() override;

 private:
  void setState(bool value);
  bool MayStart(Unit& actor);
  bool CheckStack(Stack& target) const;
  void Pulse();
  void Fire();
  ReturnStruct DiveRecord() const;

  bool _st = false;
  std::string refusal_;
};

}  // namespace sushi
