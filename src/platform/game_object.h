#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/transform.h"

namespace sushi {

class Engine;

// A node of the scene: a name, an active flag, a transform and components. Created and destroyed
// through the engine; refer to one that may be destroyed through a Handle.
class GameObject final : public EngineObject {
 public:
  GameObject(Engine& engine, std::string name);
  ~GameObject() override;

  Engine& engine() const { return *engine_; }
  const std::string& name() const { return name_; }
  void setName(std::string value) { name_ = std::move(value); }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool value);
  // Scenery that, once placed, never moves again, with everything under it: the engine may treat
  // it as non-moving.
  bool isStatic() const { return isStatic_; }
  void setStatic(bool value) { isStatic_ = value; }
  bool IsDestroyQueued() const { return destroyQueued_; }
  bool IsBeingDestroyed() const override { return destroyQueued_ || released_; }

  // Adds a component; it gets Awake and OnEnable at once when the object is active (or at the
  // end of the Instantiate or scene build that adds it).
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    AdoptComponent(std::move(component));
    return ref;
  }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (auto* typed = dynamic_cast<T*>(c.get()); typed && !c->engineState().destroyQueued)
        return typed;
    }
    return nullptr;
  }

  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_) {
      if (auto* typed = dynamic_cast<T*>(c.get()); typed && !c->engineState().destroyQueued)
        out.push_back(typed);
    }
  }

  // Searches this object and then its children depth first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* found = GetComponent<T>()) return found;
    for (const Transform* child : transform_.children()) {
      if (T* found = child->gameObject().GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
  }

  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }

  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t != nullptr; t = t->parent()) {
      if (T* found = t->gameObject().GetComponent<T>()) return found;
    }
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Engine bookkeeping: not for game code.
  void MarkDestroyQueued() { destroyQueued_ = true; }
  void MarkReleased() { released_ = true; }
  bool IsReleased() const { return released_; }
  void RemoveComponent(const Component& component);
  bool keepAlive() const { return keepAlive_; }
  void setKeepAlive(bool value) { keepAlive_ = value; }

 private:
  void AdoptComponent(std::unique_ptr<Component> component);

  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    GetComponents(out);
    for (const Transform* child : transform_.children())
      child->gameObject().CollectInChildren(out, includeInactive);
  }

  Engine* engine_;
  std::string name_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool isStatic_ = false;
  bool destroyQueued_ = false;
  bool keepAlive_ = false;
  bool released_ = false;
};

}  // namespace sushi
