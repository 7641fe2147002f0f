#pragma once

#include <string>
#include <vector>

#include "core/product_object.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/trigger/trigger_volume.h"

namespace sushi {

class Animator;
class Carrier;
class InterstitialSaves;
class NavAgent;
class Put;
class SaveInstance;
class Stack;
class Unit;

// Designer values of a helper.
struct HelperSettings {
  // The most products it carries on one trip.
  int capacity = 4;
  // Walking speed, world units per second.
  float speed = 2.5f;
};

// A member of staff who carries products from its source stacks (sushi tables' outputs) to its
// target stacks (counters), on foot along the navigation surface, and docks its carrier at them
// as the player does: a source hands over one product a frame, a target takes one every 0.25 s.
// It only takes what its targets have room for, so that nothing it carries is stuck in its
// hands; what it carries is kept under its save id across a dive, as a stack's contents are.
// Switched off (hidden behind a payment field) it does nothing.
class Helper : public Component, public HelperSettings {
 public:
  // Designer values, set by the builder.
  Handle<NavAgent> agent;
  Handle<Unit> unit;
  Handle<Carrier> carrier;
  // Its docking side; it docks only at the stack it walked to, never at one it passes.
  Handle<Put> put;
  // Flag "Movement" while it walks.
  Handle<Animator> animator;
  Handle<SaveInstance> saveInstance;
  // Searched in order: the first with work wins.
  std::vector<Handle<Stack>> sources;
  std::vector<Handle<Stack>> targets;

  enum class Task { Idle, ToSource, Loading, ToTarget, Unloading };
  Task task() const { return task_; }
  // The stack it walks to or is docked at; none while idle.
  Stack* goal() const;

  // How many of `source`'s products, newest first (the order it hands them over), the targets
  // have room for now, up to `capacity`.
  int LoadFrom(const Stack& source) const;
  // The first target that takes one of the carried products and has room; none when every one is
  // full or takes other kinds.
  Stack* TargetWithRoom() const;

  void Start() override;
  void Update() override;

 private:
  // While idle it looks for work this often, not every frame.
  static constexpr double kLookSeconds = 0.5;
  // What its body takes up for a stack's docking area, as the player's does.
  static constexpr TriggerVolume::Sphere kReach{{0.0f, 0.5f, 0.0f}, 0.3f};

  void Plan();
  void WalkTo(Task walking, Stack& stack);
  void Arrive();
  bool IsInDockingArea(const Stack& stack) const;
  void Load();
  void Unload();
  void Rest();
  void SetWalking(bool walking);
  void Keep();
  void Trace(const char* event, int count) const;

  Task task_ = Task::Idle;
  Handle<Stack> goal_;
  double nextLook_ = 0.0;
  // How many products it carried when it docked: the pickup or drop is the difference.
  int dockedWith_ = 0;
  Handle<InterstitialSaves> saves_;
  std::vector<const ProductObject*> kept_;
};

}  // namespace sushi
