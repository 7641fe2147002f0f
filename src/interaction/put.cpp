/*
 * Keeps the list of stacks in reach from trigger events and picks one of them as the current
 * docking. Entering a stack and stopping each start a waiting routine that ends in setCurrent,
 * while leaving and walking undock directly. The list is the shared state: a routine consults it
 * again before it docks.
 */
#include "interaction/put.h"

#include <algorithm>

#include "actors/unit.h"
#include "interaction/interactor.h"
#include "logistics/carrier.h"
#include "logistics/stack.h"
#include "platform/engine.h"
#include "platform/trigger/trigger_volume.h"

namespace sushi {

namespace {

// Waits while the stack works for another carrier; its first step runs inside the call.
Routine WaitToDock(Put& side, Handle<Stack> stack) {
  // The current stack passes even while it is active, so it can be docked again instead of waiting
  // for itself.
  for (;;) {
    const Stack* waited = stack.get();
    if (waited == nullptr) co_return;
    if (!waited->state() || side.current() == waited) break;
    co_await NextFrame{};
  }
  // The wait may have lasted many frames, so the stack may be gone or out of reach by now.
  if (Stack* docked = stack.get(); docked != nullptr && side.IsInReach(*docked)) {
    side.setCurrent(docked);
  }
}

}  // namespace

void Put::Start() {
  Handle<Put> self(this);
  if (Unit* actor = unit.get()) {
    actor->onMoveChange.Subscribe([self](bool walking) {
      if (Put* side = self.get()) side->State(!walking);
    });
  }
}

Carrier* Put::ActorCarrier() const {
  const Unit* actor = unit.get();
  return actor != nullptr ? actor->carrier.get() : nullptr;
}

void Put::setCurrent(Stack* stack) {
  // The old stack is released first. When it is also the new one, the second Assign docks it
  // again.
  if (Stack* old = crn.get()) old->Assign(nullptr);
  crn = Handle<Stack>(stack);
  if (stack != nullptr) stack->Assign(ActorCarrier());
}

void Put::State(bool value) {
  // A copy: the waiting routines run their first step inside this loop.
  const std::vector<Handle<Stack>> inReach = stacks;
  Carrier* own = ActorCarrier();
  for (const Handle<Stack>& each : inReach) {
    Stack* stack = each.get();
    if (stack == nullptr) continue;
    if (value) {
      // With A and B both free and entered in that order, A docks first, then docking B releases
      // it.
      AssignWait(*stack);
    } else if (own != nullptr && stack->carrier() == own) {
      stack->Assign(nullptr);
    }
  }
}

void Put::AssignWait(Stack& stack) {
  StartRoutine(WaitToDock(*this, Handle<Stack>(stack)));
}

bool Put::IsInReach(const Stack& stack) const {
  return std::any_of(stacks.begin(), stacks.end(),
                     [&stack](const Handle<Stack>& each) { return each.Is(&stack); });
}

void Put::OnTriggerEnter(TriggerVolume& other) {
  Stack* stack = other.gameObject().GetComponent<Stack>();
  if (stack == nullptr || engine().clock().sceneTime() <= Interactor::kStartGraceSeconds) return;
  if (IsInReach(*stack)) return;
  stacks.emplace_back(stack);
  AssignWait(*stack);
}

void Put::OnTriggerExit(TriggerVolume& other) {
  Stack* stack = other.gameObject().GetComponent<Stack>();
  if (stack == nullptr || !IsInReach(*stack)) return;
  // The stack leaves the list first, so a routine still waiting for it finds it out of reach and
  // docks nothing.
  std::erase_if(stacks, [stack](const Handle<Stack>& each) { return each.Is(stack); });
  if (crn.Is(stack)) setCurrent(nullptr);
}

}  // namespace sushi
