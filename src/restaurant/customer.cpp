#include "restaurant/customer.h"

#include "core/game_manager.h"
#include "platform/anim/animator.h"
#include "platform/engine.h"
#include "platform/nav/nav_agent.h"
#include "restaurant/customer_manager.h"

namespace sushi {

namespace {

constexpr const char* kMovementFlag = "Movement";

}  // namespace

void Customer::Go(glm::vec3 position, std::function<void()> reach) {
  if (NavAgent* walker = agent.get()) walker->SetDestination(position);
  onReach = std::move(reach);
  move = true;
  if (Animator* body = animator.get()) body->SetBool(kMovementFlag, true);
}

void Customer::Return() {
  const GameManager* hub = GameManager::Singleton.get();
  if (CustomerManager* flow = hub != nullptr ? hub->customerManager.get() : nullptr) {
    flow->Return(*this);
  }
}

void Customer::setChopsticks(bool value) {
  const glm::vec3 scale(value ? 1.0f : 0.0f);
  for (const Handle<GameObject>& stick : chopsticks) {
    if (GameObject* object = stick.get()) object->transform().setLocalScale(scale);
  }
}

void Customer::Start() {
  setChopsticks(false);
}

void Customer::Update() {
  if (!move) return;
  const NavAgent* walker = agent.get();
  if (walker == nullptr) return;
  // In 3D, from the object itself: a seat above the floor still counts once it is within reach.
  const float distance = glm::length(transform().position() - walker->destination());
  if (!(distance < walker->stoppingDistance)) return;
  move = false;
  if (Animator* body = animator.get()) body->SetBool(kMovementFlag, false);
  // A copy: the callback may send the customer on with a new one.
  const std::function<void()> reached = onReach;
  if (reached) reached();
}

}  // namespace sushi
