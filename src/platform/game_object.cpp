/*
 * Keeps an object's own active flag and component list, and reports changes to the engine, which
 * runs the lifecycle calls.
 */
#include "platform/game_object.h"

#include <algorithm>

#include "platform/engine.h"

namespace sushi {

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
  for (const Transform* t = &transform_; t != nullptr; t = t->parent()) {
    if (!t->gameObject().activeSelf_) return false;
  }
  return true;
}

void GameObject::SetActive(bool value) {
  if (value == activeSelf_) return;
  const bool parentActive =
      transform_.parent() == nullptr || transform_.parent()->gameObject().activeInHierarchy();
  activeSelf_ = value;
  // Under an inactive parent the effective state stays false either way, so only the flag is
  // stored.
  if (parentActive) engine_->OnActiveChanged(*this, value);
}

void GameObject::AdoptComponent(std::unique_ptr<Component> component) {
  Component& ref = *component;
  // Attached and stored before the engine is told, because Awake may run inside that call and look
  // up its object.
  ref.Attach(*this);
  components_.push_back(std::move(component));
  engine_->OnComponentAdded(ref);
}

void GameObject::RemoveComponent(const Component& component) {
  std::erase_if(components_, [&](const auto& c) { return c.get() == &component; });
}

}  // namespace sushi
