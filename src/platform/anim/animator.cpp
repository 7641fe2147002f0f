/*
 * Runs a controller by index: SetController sizes the flag, trigger and layer arrays to match the
 * controller's lists, and ResolveRoutes turns the names in transitions into positions in them.
 * Every state change goes through Enter, which stamps the layer with a fresh entry number. Update
 * picks transitions for all layers first, then Advance moves each layer's time and fires the
 * events lying between the old time and the new one. Event actions may call back into the
 * animator, so the firing code compares entry numbers before each call.
 */
#include "platform/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"

namespace sushi {

namespace {

// A looping state played faster than the frame step (a tiny length, a huge speed) would owe
// its events for every pass; past this many in one frame, only the latest passes count.
constexpr double kMaxPassesPerFrame = 64.0;

// CurrentStateName returns a reference, so its empty answer needs a string that outlives the call.
const std::string kNoState;

}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller) {
  SetController(std::move(controller));
}

// Bindings and the entry counter survive the swap. Keeping the counter running matters: an event
// loop interrupted by the swap sees a different entry number and stops.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  flags_.clear();
  triggers_.clear();
  // Cleared first so that the resize below builds fresh playbacks with state -1 and nothing left
  // over from the old controller.
  layers_.clear();
  routes_.clear();
  if (!controller_) return;
  for (const AnimatorController::Flag& flag : controller_->flags)
    flags_.push_back(flag.defaultValue);
  triggers_.assign(controller_->triggers.size(), false);
  layers_.resize(controller_->layers.size());
  for (std::size_t l = 0; l < layers_.size(); ++l) {
    // A layer without states gets -1, which the queries and Advance treat as nothing to play.
    Enter(l, controller_->layers[l].states.empty() ? -1 : 0, 0.0, 0.0f);
  }
  ResolveRoutes();
}

// Parameters ---------------------------------------------------------------------------------

void Animator::SetBool(std::string_view name, bool value) {
  if (!controller_) return;
  const int index = controller_->FindFlag(name);
  if (index >= 0) flags_[static_cast<std::size_t>(index)] = value;
}

bool Animator::GetBool(std::string_view name) const {
  if (!controller_) return false;
  const int index = controller_->FindFlag(name);
  return index >= 0 && flags_[static_cast<std::size_t>(index)];
}

void Animator::SetTrigger(std::string_view name) {
  if (!controller_) return;
  const int index = controller_->FindTrigger(name);
  if (index >= 0) triggers_[static_cast<std::size_t>(index)] = true;
}

void Animator::ResetTrigger(std::string_view name) {
  if (!controller_) return;
  const int index = controller_->FindTrigger(name);
  if (index >= 0) triggers_[static_cast<std::size_t>(index)] = false;
}

bool Animator::IsTriggerSet(std::string_view name) const {
  if (!controller_) return false;
  const int index = controller_->FindTrigger(name);
  return index >= 0 && triggers_[static_cast<std::size_t>(index)];
}

// States -------------------------------------------------------------------------------------

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  if (!controller_) return;
  const int state = controller_->FindState(layer, stateName);
  if (state < 0) return;
  // FindState has already rejected a layer out of range, so the cast and the index are valid here.
  Enter(static_cast<std::size_t>(layer), state, std::clamp(normalizedTime, 0.0f, 1.0f), 0.0f);
}

const std::string& Animator::CurrentStateName(int layer) const {
  const Playback* playback = PlaybackAt(layer);
  if (playback == nullptr || playback->state < 0) return kNoState;
  return StateAt(static_cast<std::size_t>(layer), playback->state).name;
}

float Animator::NormalizedTime(int layer) const {
  const Playback* playback = PlaybackAt(layer);
  if (playback == nullptr || playback->state < 0) return 0.0f;
  return Fraction(StateAt(static_cast<std::size_t>(layer), playback->state), playback->time);
}

bool Animator::IsInState(std::string_view stateName, int layer) const {
  const Playback* playback = PlaybackAt(layer);
  return playback != nullptr && playback->state >= 0 && CurrentStateName(layer) == stateName;
}

bool Animator::HasStateEnded(int layer) const {
  const Playback* playback = PlaybackAt(layer);
  // Time counts whole passes and is not wrapped, so a looping state at 2.25 still reports that it
  // has ended.
  return playback != nullptr && playback->state >= 0 && playback->time >= 1.0;
}

Animator::LayerPose Animator::Pose(int layer) const {
  LayerPose pose;
  const Playback* playback = PlaybackAt(layer);
  if (playback == nullptr || playback->state < 0) return pose;
  const auto index = static_cast<std::size_t>(layer);
  pose.state = &StateAt(index, playback->state);
  pose.normalizedTime = Fraction(*pose.state, playback->time);
  if (playback->previous >= 0) {
    pose.previous = &StateAt(index, playback->previous);
    pose.previousNormalizedTime = Fraction(*pose.previous, playback->previousTime);
    // The divisor is above 0 whenever there is a previous state, because Enter records one only
    // for a positive blend time. At 0.1 s into a 0.4 s blend the weight is 0.25.
    pose.weight = std::clamp(playback->blendElapsedSeconds / playback->blendSeconds, 0.0f, 1.0f);
  }
  return pose;
}

void Animator::BindEvent(std::string name, std::function<void()> action) {
  bindings_[std::move(name)].Subscribe(std::move(action));
}

// The frame ----------------------------------------------------------------------------------

void Animator::Update() {
  if (!controller_ || speed <= 0.0f) return;
  const double seconds = static_cast<double>(engine().clock().deltaTime()) * speed;
  // A frame without elapsed time leaves before the transitions, so triggers set meanwhile wait for
  // the next frame that has some.
  if (seconds <= 0.0) return;
  // An event action may replace the controller: the states being walked stay alive meanwhile.
  const std::shared_ptr<const AnimatorController> keepAlive = controller_;
  std::vector<int> firedTriggers;
  // Transitions come before playing, so a newly entered state plays this whole step and can fire
  // an event at time 0 in the same frame. A transition that waits for the end is therefore taken
  // on the frame after the end was reached.
  for (std::size_t l = 0; l < layers_.size(); ++l) TakeTransition(l, firedTriggers);
  // Consumed only after every layer looked, so one trigger can move several layers at once.
  for (int trigger : firedTriggers) triggers_[static_cast<std::size_t>(trigger)] = false;
  // The size is read again on each round because an event action can install a controller with
  // fewer layers.
  for (std::size_t l = 0; l < layers_.size(); ++l) Advance(l, seconds);
}

const Animator::Playback* Animator::PlaybackAt(int layer) const {
  if (layer < 0 || layer >= layerCount()) return nullptr;
  return &layers_[static_cast<std::size_t>(layer)];
}

const AnimatorController::State& Animator::StateAt(std::size_t layer, int state) const {
  return controller_->layers[layer].states[static_cast<std::size_t>(state)];
}

// Keeps the declared order, which decides the winner when several transitions hold. Transitions
// with an unknown name stay in the list as unusable routes, and Holds turns them down before it
// uses any of their indexes.
void Animator::ResolveRoutes() {
  routes_.resize(controller_->layers.size());
  for (std::size_t l = 0; l < routes_.size(); ++l) {
    const int layer = static_cast<int>(l);
    for (const AnimatorController::Transition& transition : controller_->layers[l].transitions) {
      Route route;
      route.to = controller_->FindState(layer, transition.to);
      route.isUsable = route.to >= 0;
      if (!transition.from.empty()) {
        route.from = controller_->FindState(layer, transition.from);
        route.isUsable = route.isUsable && route.from >= 0;
      }
      for (const AnimatorController::FlagCondition& condition : transition.flags) {
        const int flag = controller_->FindFlag(condition.flag);
        route.isUsable = route.isUsable && flag >= 0;
        route.flags.emplace_back(flag, condition.value);
      }
      if (!transition.trigger.empty()) {
        route.trigger = controller_->FindTrigger(transition.trigger);
        route.isUsable = route.isUsable && route.trigger >= 0;
      }
      route.waitsForEnd = transition.waitsForEnd;
      route.blendSeconds = transition.blendSeconds;
      routes_[l].push_back(std::move(route));
    }
  }
}

bool Animator::Holds(const Route& route, const Playback& playback) const {
  if (!route.isUsable) return false;
  // A transition from any state does not start over the state it leads to.
  if (route.from >= 0 ? playback.state != route.from : playback.state == route.to) return false;
  for (const auto& [flag, value] : route.flags) {
    if (flags_[static_cast<std::size_t>(flag)] != value) return false;
  }
  if (route.trigger >= 0 && !triggers_[static_cast<std::size_t>(route.trigger)]) return false;
  return !route.waitsForEnd || playback.time >= 1.0;
}

void Animator::TakeTransition(std::size_t layer, std::vector<int>& firedTriggers) {
  for (const Route& route : routes_[layer]) {
    if (!Holds(route, layers_[layer])) continue;
    // Only noted here, not cleared, so the layers after this one still see the trigger as set.
    if (route.trigger >= 0) firedTriggers.push_back(route.trigger);
    Enter(layer, route.to, 0.0, route.blendSeconds);
    return;
  }
}

// The outgoing state and time are copied before they are overwritten. There is room for one
// previous state, so a transition taken during a blend drops the state that was already fading and
// blends from the current one.
void Animator::Enter(std::size_t layer, int state, double normalizedTime, float blendSeconds) {
  Playback& playback = layers_[layer];
  const bool blends = blendSeconds > 0.0f && playback.state >= 0;
  playback.previous = blends ? playback.state : -1;
  playback.previousTime = playback.time;
  playback.blendElapsedSeconds = 0.0f;
  playback.blendSeconds = blends ? blendSeconds : 0.0f;
  playback.state = state;
  playback.time = normalizedTime;
  playback.isAtEntry = true;
  // The counter is shared by all layers, and entering the same state again also gets a new number,
  // so a restart counts as a change too.
  playback.entries = ++entryCount_;
}

void Animator::Advance(std::size_t layer, double seconds) {
  // Runs before the current state plays, so a blend started this frame already counts this step.
  AdvanceBlend(layer, seconds);
  Playback& playback = layers_[layer];
  if (playback.state < 0) return;
  const AnimatorController::State& state = StateAt(layer, playback.state);
  const double from = playback.time;
  const bool includesFrom = playback.isAtEntry;
  // The new time and the cleared entry mark are stored before any event fires. Stored afterwards,
  // they would overwrite the position set by an action that calls Play.
  playback.time = PlayedTo(state, from, seconds);
  playback.isAtEntry = false;
  if (state.events.empty()) return;
  const std::vector<FiredEvent> fired = PassedEvents(state, from, playback.time, includesFrom);
  if (!fired.empty()) FireEvents(layer, fired, state);
}

void Animator::AdvanceBlend(std::size_t layer, double seconds) {
  Playback& playback = layers_[layer];
  if (playback.previous < 0) return;
  playback.blendElapsedSeconds += static_cast<float>(seconds);
  if (playback.blendElapsedSeconds >= playback.blendSeconds) {
    playback.previous = -1;
    return;
  }
  // The state being left keeps moving while it fades, but its events are not looked at.
  playback.previousTime =
      PlayedTo(StateAt(layer, playback.previous), playback.previousTime, seconds);
}

// Collects the events in the span after `from` up to and including `to`, so an event exactly on a
// frame boundary fires once, not in both frames. Playing a loop from 0.9 to 2.1 with an event at
// 0.5 tries 0.5, 1.5 and 2.5, and only 1.5 lies inside.
std::vector<Animator::FiredEvent> Animator::PassedEvents(const AnimatorController::State& state,
                                                         double from, double to,
                                                         bool includesFrom) const {
  std::vector<FiredEvent> fired;
  // A looping state passes each event once per pass: pass k holds the points k + t.
  const bool loops = state.isLooping && state.lengthSeconds > 0.0f;
  const double lastPass = loops ? std::floor(to) : 0.0;
  // Bounds the work of one frame: a step from 0 to 1000 starts looking at pass 936.
  const double firstPass = loops ? std::max(std::floor(from), lastPass - kMaxPassesPerFrame) : 0.0;
  for (double pass = firstPass; pass <= lastPass; pass += 1.0) {
    for (std::size_t i = 0; i < state.events.size(); ++i) {
      const double at = pass + static_cast<double>(state.events[i].normalizedTime);
      const bool isAfterFrom = at > from || (includesFrom && at == from);
      if (isAfterFrom && at <= to) fired.push_back({at, i});
    }
  }
  // Events need not be declared in time order. The stable sort keeps equal times in the order they
  // were found, so an event at 1 of one pass comes before an event at 0 of the next.
  std::stable_sort(fired.begin(), fired.end(),
                   [](const FiredEvent& a, const FiredEvent& b) { return a.time < b.time; });
  return fired;
}

void Animator::FireEvents(std::size_t layer, const std::vector<FiredEvent>& fired,
                          const AnimatorController::State& state) {
  // Remembered before the first action runs, as the number of the entry these events belong to.
  const std::uint32_t entries = layers_[layer].entries;
  for (const FiredEvent& event : fired) {
    // An action that played another state (or replaced the controller) ends this pass.
    if (layer >= layers_.size() || layers_[layer].entries != entries) return;
    const auto binding = bindings_.find(state.events[event.index].name);
    // Events without a bound action are passed over silently.
    if (binding != bindings_.end()) binding->second.Invoke();
  }
}

double Animator::PlayedTo(const AnimatorController::State& state, double from, double seconds) {
  // A state without length counts as ended as soon as it plays, which also avoids dividing by
  // zero.
  if (state.lengthSeconds <= 0.0f) return std::max(from, 1.0);
  const double to = from + seconds / static_cast<double>(state.lengthSeconds);
  // With a length of 2 s, half a second from 0.9 leads to 1.15 in a looping state and stops at 1
  // in any other.
  return state.isLooping ? to : std::min(to, 1.0);
}

// Wraps only looping states with a length: 2.25 becomes 0.25 and exactly 1 becomes 0. A looping
// state of zero length is held at 1 like one that does not loop, matching PassedEvents.
float Animator::Fraction(const AnimatorController::State& state, double time) {
  const bool loops = state.isLooping && state.lengthSeconds > 0.0f;
  return static_cast<float>(loops ? time - std::floor(time) : std::min(time, 1.0));
}

}  // namespace sushi
