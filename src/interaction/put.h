#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/handle.h"

namespace sushi {

class Carrier;
class Stack;
class Unit;

// The actor's side of the product stacks: docks the actor's carrier to one stack in reach at a
// time. Entering a stack's volume docks it at once, even while walking; walking undocks every
// stack in reach and stopping asks for them again, the one entered last winning.
class Put : public Component {
 public:
  // Designer value: the actor whose carrier is docked.
  Handle<Unit> unit;

  // The stacks in reach, in order of entry, each once.
  std::vector<Handle<Stack>> stacks;

  Stack* current() const { return crn.get(); }
  // Undocks the current stack, then docks the actor's carrier to `stack` (none with null).
  void setCurrent(Stack* stack);
  // Walking stopped (true): every stack in reach waits to dock; walking started (false): every
  // stack in reach docked to this carrier is undocked. `current` stays.
  void State(bool value);
  // Docks `stack` once it is no longer busy with another carrier, if it is still in reach.
  void AssignWait(Stack& stack);
  // Whether `stack` is in reach.
  bool IsInReach(const Stack& stack) const;

  void Start() override;
  void OnTriggerEnter(TriggerVolume& other) override;
  void OnTriggerExit(TriggerVolume& other) override;

 private:
  Carrier* ActorCarrier() const;

  Handle<Stack> crn;
};

}  // namespace sushi
