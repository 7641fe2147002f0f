#include "staff/helper.h"

#include <algorithm>
#include <memory>

#include "actors/unit.h"
#include "core/instance.h"
#include "core/interstitial_saves.h"
#include "core/save_instance.h"
#include "interaction/put.h"
#include "logistics/carrier.h"
#include "logistics/stack.h"
#include "platform/anim/animator.h"
#include "platform/engine.h"
#include "platform/nav/nav_agent.h"
#include "platform/trigger/trigger_volume.h"

namespace sushi {

namespace {

constexpr const char* kHelperWalkFlag = "Movement";

bool Takes(const Stack& target, const ProductObject* product) {
  return target.Type() == nullptr || target.Type() == product;
}

// The room each target has now, in the targets' order.
std::vector<int> Rooms(const std::vector<Handle<Stack>>& targets) {
  std::vector<int> rooms;
  for (const Handle<Stack>& each : targets) {
    const Stack* target = each.get();
    rooms.push_back(target != nullptr ? std::max(0, target->limit - target->count()) : 0);
  }
  return rooms;
}

}  // namespace

Stack* Helper::goal() const {
  return goal_.get();
}

int Helper::LoadFrom(const Stack& source) const {
  std::vector<int> rooms = Rooms(targets);
  int load = 0;
  for (const ProductObject* product : source.productList()) {
    if (load >= capacity) break;
    bool placed = false;
    for (std::size_t i = 0; i < targets.size() && !placed; ++i) {
      const Stack* target = targets[i].get();
      if (target == nullptr || rooms[i] == 0 || !Takes(*target, product)) continue;
      --rooms[i];
      placed = true;
    }
    // The source hands over its newest first: past one that fits nowhere, nothing more is taken.
    if (!placed) break;
    ++load;
  }
  return load;
}

Stack* Helper::TargetWithRoom() const {
  const Carrier* hands = carrier.get();
  if (hands == nullptr) return nullptr;
  for (const Handle<Stack>& each : targets) {
    Stack* target = each.get();
    if (target == nullptr || target->IsFull(0)) continue;
    const bool fits = std::any_of(hands->productList.begin(), hands->productList.end(),
                                  [target](const ProductObject* p) { return Takes(*target, p); });
    if (fits) return target;
  }
  return nullptr;
}

void Helper::Start() {
  if (NavAgent* walker = agent.get()) walker->speed = speed;
  if (Instance* instance = Instance::Singleton.get()) saves_ = instance->interstitialSave;
  Unit* actor = unit.get();
  Carrier* hands = carrier.get();
  if (actor != nullptr) actor->capacity = capacity;
  const InterstitialSaves* store = saves_.get();
  const SaveInstance* id = saveInstance.get();
  if (store == nullptr || id == nullptr || hands == nullptr) return;
  // A copy: adding to the hands stores the list again.
  const InterstitialSaves::ProductList stored = *store->Get(id->id);
  for (const ProductObject* product : stored) hands->Add(product);
  kept_ = hands->productList;
}

void Helper::Update() {
  switch (task_) {
    case Task::Idle:
      if (engine().clock().time() >= nextLook_) Plan();
      break;
    case Task::ToSource:
    case Task::ToTarget:
      Arrive();
      break;
    case Task::Loading:
      Load();
      break;
    case Task::Unloading:
      Unload();
      break;
  }
  Keep();
}

// Deliveries first: what it carries goes to a target before it fetches more.
void Helper::Plan() {
  nextLook_ = engine().clock().time() + kLookSeconds;
  const Carrier* hands = carrier.get();
  if (hands == nullptr) return;
  if (!hands->IsEmpty()) {
    if (Stack* target = TargetWithRoom()) WalkTo(Task::ToTarget, *target);
    return;
  }
  for (const Handle<Stack>& each : sources) {
    Stack* source = each.get();
    if (source != nullptr && LoadFrom(*source) > 0) {
      WalkTo(Task::ToSource, *source);
      return;
    }
  }
}

void Helper::WalkTo(Task walking, Stack& stack) {
  task_ = walking;
  goal_ = Handle<Stack>(stack);
  if (NavAgent* walker = agent.get()) walker->SetDestination(stack.transform().position());
  SetWalking(true);
}

void Helper::Arrive() {
  Stack* stack = goal_.get();
  const NavAgent* walker = agent.get();
  Put* side = put.get();
  if (stack == nullptr || walker == nullptr || side == nullptr) {
    Rest();
    return;
  }
  if (side->IsInReach(*stack)) {
    // Standing at the stack, waiting for it to be free of another carrier.
    if (side->current() != stack) return;
    dockedWith_ = carrier->count();
    task_ = task_ == Task::ToSource ? Task::Loading : Task::Unloading;
    return;
  }
  if (!(walker->DistanceToDestination() < walker->stoppingDistance)) {
    const bool walking =
        walker->remainingDistance() > 0.0f || glm::length(walker->velocity()) > 0.0f;
    if (walking) return;
    // The walk ended short of the spot (something stands on it): near enough when it stands in
    // the stack's docking area, as the player's reach would be; otherwise it gives the trip up.
    if (!IsInDockingArea(*stack)) {
      Rest();
      return;
    }
  }
  SetWalking(false);
  if (task_ == Task::ToSource) {
    // The targets may have filled on the way: it takes only what they can still hold.
    const int load = LoadFrom(*stack);
    if (load == 0) {
      Rest();
      return;
    }
    if (Unit* actor = unit.get()) actor->capacity = carrier->count() + load;
  } else if (TargetWithRoom() != stack) {
    Rest();
    return;
  }
  side->stacks.emplace_back(*stack);
  side->AssignWait(*stack);
}

bool Helper::IsInDockingArea(const Stack& stack) const {
  const TriggerVolume* area = stack.gameObject().GetComponent<TriggerVolume>();
  if (area == nullptr) return false;
  const TriggerShape body =
      TriggerShape::Sphere(transform().position() + kReach.center, kReach.radius);
  return area->WorldShape().Overlaps(body);
}

void Helper::Load() {
  Stack* stack = goal_.get();
  const Carrier* hands = carrier.get();
  if (stack != nullptr && hands != nullptr && !hands->IsFull(0) && !stack->IsEmpty()) return;
  const int taken = hands != nullptr ? hands->count() - dockedWith_ : 0;
  if (taken > 0) Trace("helper.pickup", taken);
  Rest();
  Plan();
}

void Helper::Unload() {
  Stack* stack = goal_.get();
  const Carrier* hands = carrier.get();
  // The stack ends the docking itself once the hands hold nothing it takes or it is full.
  if (stack != nullptr && hands != nullptr && stack->carrier() == hands) return;
  const int dropped = hands != nullptr ? dockedWith_ - hands->count() : 0;
  if (dropped > 0) Trace("helper.drop", dropped);
  Rest();
  Plan();
}

void Helper::Rest() {
  if (Put* side = put.get()) {
    side->setCurrent(nullptr);
    side->stacks.clear();
  }
  if (NavAgent* walker = agent.get()) walker->ResetPath();
  if (Unit* actor = unit.get()) actor->capacity = capacity;
  SetWalking(false);
  task_ = Task::Idle;
  goal_ = Handle<Stack>();
  nextLook_ = engine().clock().time() + kLookSeconds;
}

void Helper::SetWalking(bool walking) {
  if (Unit* actor = unit.get()) actor->move = walking;
  if (Animator* body = animator.get()) body->SetBool(kHelperWalkFlag, walking);
}

// The carried products go to the interstitial store whenever they change, so that a dive at any
// moment finds them there.
void Helper::Keep() {
  const Carrier* hands = carrier.get();
  InterstitialSaves* store = saves_.get();
  const SaveInstance* id = saveInstance.get();
  if (hands == nullptr || store == nullptr || id == nullptr || hands->productList == kept_) return;
  kept_ = hands->productList;
  store->Set(id->id, std::make_shared<InterstitialSaves::ProductList>(kept_));
}

void Helper::Trace(const char* event, int count) const {
  GameEvents& events = engine().events();
  if (events.IsOn()) events.Emit(event, {{"name", gameObject().name()}, {"count", count}});
}

}  // namespace sushi
