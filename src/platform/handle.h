#pragma once

#include <memory>

namespace sushi {

// Base of everything a handle may point at (game objects and components). The life token dies
// with the object, so every handle to it reads empty from then on.
class EngineObject {
 public:
  EngineObject() = default;
  EngineObject(const EngineObject&) = delete;
  EngineObject& operator=(const EngineObject&) = delete;
  virtual ~EngineObject() = default;

  std::weak_ptr<const void> LifeToken() const { return life_; }
  // Destroyed, or queued for destruction at the end of the frame: it takes no more calls.
  virtual bool IsBeingDestroyed() const = 0;

 private:
  std::shared_ptr<const int> life_ = std::make_shared<const int>(0);
};

// A reference to an object or component that reads empty once its target is destroyed.
template <class T>
class Handle {
 public:
  Handle() = default;
  explicit Handle(T* target) : target_(target) {
    if (target != nullptr) life_ = target->LifeToken();
  }
  explicit Handle(T& target) : Handle(&target) {}

  T* get() const { return life_.expired() ? nullptr : target_; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() { *this = Handle(); }

  // Two handles are equal when they were made from the same target (alive or not).
  friend bool operator==(const Handle& a, const Handle& b) { return a.target_ == b.target_; }
  bool Is(const T* other) const { return get() != nullptr && target_ == other; }

 private:
  T* target_ = nullptr;
  std::weak_ptr<const void> life_;
};

}  // namespace sushi
