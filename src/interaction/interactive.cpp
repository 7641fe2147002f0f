/*
 * Runs one zone from the moment an actor takes it until it fires. Assign stamps the clock, lets
 * MayStart accept or refuse, and turns the zone on; Update watches the elapsed share of the
 * duration and calls Fire once it is complete. Fire does the zone's work, then goes back through
 * the actor's interactor, whose setCurrent calls Assign again to release or restart the zone.
 * These steps share the clock stamp, the running flag and the last actor.
 */
#include "interaction/interactive.h"

#include <algorithm>
#include <cmath>

#include "actors/unit.h"
#include "core/instance.h"
#include "interaction/interactor.h"
#include "logistics/carrier.h"
#include "logistics/stack.h"
#include "logistics/trash.h"
#include "platform/engine.h"
#include "tutorial/money_goal.h"
#include "tutorial/tutorial_trigger.h"

namespace sushi {

namespace {

// The tag whose zone starts only with empty hands and room in the hold; compared exactly here,
// lower-cased by `Do`.
constexpr const char* kDiveTag = "dive";
// Under water a full hold could never change, so the dive would never end: the zone says why it
// will not start.
constexpr const char* kHoldFull = "Hold full";
// A dive with a tray in hand is refused too; the hands are what the player can mend at once.
constexpr const char* kHandsFull = "Hands full";

}  // namespace

float Interactive::progress() const {
  // A zone without a duration counts as complete at once, which also avoids a division by zero.
  // With a duration of 2, half a second gives 0.25.
  if (duration <= 0.0f) return 1.0f;
  const double elapsed = engine().clock().time() - anchor;
  return std::clamp(static_cast<float>(elapsed / duration), 0.0f, 1.0f);
}

void Interactive::setState(bool value) {
  _st = value;
  if (onStateChange) onStateChange(value);
}

// Starting and releasing ---------------------------------------------------------------------

void Interactive::Assign(Unit* actor) {
  anchor = engine().clock().time();
  refusal_.clear();
  if (actor != nullptr) {
    // Set before MayStart, because CheckStack reads the actor from this handle. A refusal returns
    // without calling onStateChange.
    unit = Handle<Unit>(actor);
    if (!MayStart(*actor)) return;
  }
  setState(actor != nullptr && actor->interactor);
}

bool Interactive::MayStart(Unit& actor) {
  const Carrier* carried = actor.carrier.get();
  const bool handsEmpty = carried == nullptr || carried->IsEmpty();
  // Trash is asked before the stack, so a zone wired to both needs only something in the hands to
  // start.
  if (trash) return !handsEmpty;
  if (Stack* target = stack.get()) {
    const Instance* hold = Instance::Singleton.get();
    const bool hasSomething =
        target->backpack ? hold != nullptr && !hold->FishList().empty() : !handsEmpty;
    return hasSomething && !target->IsFull(0) && CheckStack(*target);
  }
  if (eventTag != kDiveTag) return true;
  if (!handsEmpty) {
    refusal_ = kHandsFull;
    return false;
  }
  const Instance* hold = Instance::Singleton.get();
  if (hold != nullptr && hold->IsFull(0)) {
    refusal_ = kHoldFull;
    return false;
  }
  return true;
}

bool Interactive::CheckStack(Stack& target) const {
  const ProductObject* kind = target.Type();
  if (kind == nullptr) return true;
  if (target.backpack) {
    Instance* hold = Instance::Singleton.get();
    return hold != nullptr && hold->GetFish(false, kind) != nullptr;
  }
  const Unit* actor = unit.get();
  Carrier* carried = actor != nullptr ? actor->carrier.get() : nullptr;
  return carried != nullptr && carried->Get(false, kind) != nullptr;
}

// Every frame --------------------------------------------------------------------------------

void Interactive::Update() {
  Pulse();
  // Progress keeps growing on an idle zone, so the running flag must be tested as well.
  if (!_st || progress() < 1.0f) return;
  Fire();
}

void Interactive::Pulse() {
  GameObject* marking = pivot.get();
  if (marking == nullptr) return;
  float s = 1.0f;
  if (!_st) {
    const double t = engine().clock().time();
    // The scale swings between 1 - 1.5 * radius and 1 + 0.5 * radius: a radius of 0.2 gives 0.7 to
    // 1.1.
    s = 1.0f + radius * static_cast<float>(std::sin(t * speed)) - radius / 2.0f;
  }
  marking->transform().setLocalScale(glm::vec3(s));
}

void Interactive::Fire() {
  GameEvents& events = engine().events();
  if (events.IsOn()) events.Emit("zone.fire", {{"name", gameObject().name()}});
  action.Invoke();
  Unit* actor = unit.get();
  Interactor* side = actor != nullptr ? actor->interactor.get() : nullptr;
  if (!eventTag.empty() && side != nullptr) side->Do(eventTag, DiveRecord());
  Carrier* carried = actor != nullptr ? actor->carrier.get() : nullptr;
  if (Trash* bin = trash.get(); bin != nullptr && carried != nullptr) bin->Use(*carried);
  // Checked again at firing, since what was there at the start may be gone by now.
  if (Stack* target = stack.get(); target != nullptr && CheckStack(*target)) target->Put(carried);
  if (auto* trigger = gameObject().GetComponent<TutorialTrigger>()) trigger->Execute(false);
  if (MoneyGoal* goal = MoneyGoal::Instance.get()) goal->Refresh();
  if (side == nullptr) {
    Assign(nullptr);
    return;
  }
  if (loop) {
    // Taking the same zone again releases and restarts it, which resets the clock stamp, so a full
    // duration runs before the next firing.
    side->Assign(side->current());
  } else {
    side->setCurrent(nullptr);
  }
}

ReturnStruct Interactive::DiveRecord() const {
  const Transform& zone = transform();
  const glm::vec3 w = returnStruct.water();
  const glm::vec3 at = zone.position();
  return ReturnStruct(at + zone.up() * w.y + zone.right() * w.x + zone.forward() * w.z, at);
}

}  // namespace sushi
