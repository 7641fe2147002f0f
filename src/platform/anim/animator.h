#pragma once

// Animation module (platform/anim/): animation controllers with flags, triggers, layers, states,
// transitions and events, the component that runs them, and blend-shape weights. Includes only
// the standard library and the platform core.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animator_controller.h"
#include "platform/callback_list.h"
#include "platform/component.h"

namespace sushi {

// Plays an animation controller on an object: holds its flags and triggers, the current state
// of each layer and how far it has played, takes the transitions, and calls the functions bound
// to the events the playing states pass. The renderer poses models from its flags and current
// states (see AnimatorPoseReader); `Pose` gives each layer's state, time and blend for game code
// and tests.
//
// Each frame (in Update), first every layer takes at most one transition, the first in declared
// order whose conditions hold; a trigger that fired transitions (on one layer or several) is then
// consumed, and a trigger no transition used stays set. Then every layer plays on by the frame
// step times `speed`, and the events its current state passed are called in time order. Events
// belong to the current state only: a state being blended out calls none.
//
// Names the controller does not declare are ignored: setting an unknown flag or trigger does
// nothing, an unknown flag reads false, and playing an unknown state (or on a layer that does
// not exist) changes nothing.
class Animator : public Component {
 public:
  // What the renderer poses one layer from: the current state and, while a transition blends,
  // the state being left, with the current state's share of the pose.
  struct LayerPose {
    const AnimatorController::State* state = nullptr;  // null: the layer has no states
    float normalizedTime = 0.0f;
    const AnimatorController::State* previous = nullptr;  // null: not blending
    float previousNormalizedTime = 0.0f;
    float weight = 1.0f;  // of `state`; `previous` has the rest
  };

  Animator() = default;
  explicit Animator(std::shared_ptr<const AnimatorController> controller);

  // Playback speed: 1 plays at the clock's pace, 2 twice as fast. At 0 (or below) the animator
  // stands still: no time passes, no event fires and no transition is taken.
  float speed = 1.0f;

  // Flags back to their defaults, triggers cleared, every layer at the start of its first state.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* controller() const { return controller_.get(); }

  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool IsTriggerSet(std::string_view name) const;

  // Enters `stateName` on `layer` at once, without a blend, at `normalizedTime` (0..1); playing
  // the current state starts it over. Events at exactly that time fire on the next frame.
  void Play(std::string_view stateName, int layer = 0, float normalizedTime = 0.0f);

  int layerCount() const { return static_cast<int>(layers_.size()); }
  // The current state's name; empty for a layer without states or one that does not exist.
  const std::string& CurrentStateName(int layer = 0) const;
  // How far the current state has played, 0..1: a looping state wraps to 0 at each end, any
  // other state stays at 1 once it has ended.
  float NormalizedTime(int layer = 0) const;
  bool IsInState(std::string_view stateName, int layer = 0) const;
  // Whether the current state has played to its end at least once since it was entered.
  bool HasStateEnded(int layer = 0) const;
  LayerPose Pose(int layer = 0) const;

  // Calls `action` each time a playing state passes an event named `name`, after the actions
  // bound to that name before it. Bind from a component of the same object (or capture a
  // Handle): the animator cannot tell when whatever the action uses is gone.
  void BindEvent(std::string name, std::function<void()> action);

  void Update() override;

 private:
  struct Playback {
    int state = -1;
    // Normalized time counting passes: 2.25 is a quarter into the third pass of a looping state.
    double time = 0.0;
    // Events exactly at `time` still fire: the state was just entered there.
    bool isAtEntry = true;
    // Counts entries, so that an event action that plays another state ends the old pass.
    std::uint32_t entries = 0;
    int previous = -1;
    double previousTime = 0.0;
    float blendElapsedSeconds = 0.0f;
    float blendSeconds = 0.0f;
  };

  // A transition with its names looked up; `isUsable` is false when a name is unknown.
  struct Route {
    int from = -1;  // -1: any state
    int to = -1;
    std::vector<std::pair<int, bool>> flags;
    int trigger = -1;
    bool waitsForEnd = false;
    float blendSeconds = 0.0f;
    bool isUsable = true;
  };

  struct FiredEvent {
    double time = 0.0;
    std::size_t index = 0;
  };

  const Playback* PlaybackAt(int layer) const;
  const AnimatorController::State& StateAt(std::size_t layer, int state) const;
  void ResolveRoutes();
  bool Holds(const Route& route, const Playback& playback) const;
  void TakeTransition(std::size_t layer, std::vector<int>& firedTriggers);
  void Enter(std::size_t layer, int state, double normalizedTime, float blendSeconds);
  void Advance(std::size_t layer, double seconds);
  void AdvanceBlend(std::size_t layer, double seconds);
  std::vector<FiredEvent> PassedEvents(const AnimatorController::State& state, double from,
                                       double to, bool includesFrom) const;
  void FireEvents(std::size_t layer, const std::vector<FiredEvent>& fired,
                  const AnimatorController::State& state);
  static double PlayedTo(const AnimatorController::State& state, double from, double seconds);
  static float Fraction(const AnimatorController::State& state, double time);

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<bool> flags_;
  std::vector<bool> triggers_;
  std::vector<Playback> layers_;
  std::vector<std::vector<Route>> routes_;
  std::map<std::string, CallbackList<>, std::less<>> bindings_;
  std::uint32_t entryCount_ = 0;
};

}  // namespace sushi
