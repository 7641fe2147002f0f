#pragma once

#include <functional>

#include "platform/handle.h"
#include "platform/routine.h"

namespace sushi {

class Engine;
class GameObject;
class Transform;
class TriggerVolume;

// Base of every behaviour on a game object. The engine calls the lifecycle in this order:
//   Awake      once, when the component exists and its object is first active in the hierarchy
//              (inside an Instantiate or a scene build: after the whole tree is built and wired);
//   OnEnable   each time it becomes enabled and active in the hierarchy (right after Awake too);
//   Start      once, on the first frame it is enabled and active, before its first Update;
//   Update     every frame while enabled and active;
//   LateUpdate every frame after all updates, routines and tweens;
//   OnDisable  each time it stops being enabled and active (and before OnDestroy);
//   OnDestroy  once, at the end of the frame in which it or its object was destroyed.
// Trigger enter and leave come between Start and Update. Leaving Update or LateUpdate as the
// base version costs one call: the engine then drops the component from that per-frame list.
// Deactivating the object or destroying it stops the component's routines at once.
class Component : public EngineObject {
 public:
  Component() = default;
  ~Component() override = default;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  Engine& engine() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool value);
  bool isActiveAndEnabled() const;

  // Queued for destruction or destroyed, itself or with its object.
  bool IsBeingDestroyed() const override;

  // Starts a routine on this component, running its first step at once. A routine of an inactive
  // component, or of one being destroyed, is dropped without running: it could never resume.
  void StartRoutine(Routine routine);
  void StopAllRoutines();
  // Calls `action` after `delaySeconds`, then every `intervalSeconds` while the component lives
  // and its object stays active.
  void InvokeRepeating(std::function<void()> action, double delaySeconds, double intervalSeconds);
  // Calls `action` once after `delaySeconds`.
  void Invoke(std::function<void()> action, double delaySeconds);

  // Lifecycle, called by the engine only.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() { wantsUpdate_ = false; }
  virtual void LateUpdate() { wantsLateUpdate_ = false; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(TriggerVolume& /*other*/) {}
  virtual void OnTriggerExit(TriggerVolume& /*other*/) {}

  // Engine bookkeeping: not for game code.
  struct State {
    bool awoken = false;
    bool started = false;
    bool startQueued = false;
    bool enabledCalled = false;
    bool destroyQueued = false;
    bool destroyed = false;
    int updateSlot = -1;
    int lateSlot = -1;
  };
  State& engineState() { return state_; }
  bool wantsUpdate() const { return wantsUpdate_; }
  bool wantsLateUpdate() const { return wantsLateUpdate_; }
  void Attach(GameObject& owner) { gameObject_ = &owner; }

 private:
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool wantsUpdate_ = true;
  bool wantsLateUpdate_ = true;
  State state_;
};

}  // namespace sushi
