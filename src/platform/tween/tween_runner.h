#pragma once

// Tween module (platform/tween/): single tweens, their eases and the runner that advances them.
// Includes only the standard library, glm and the platform core (handles, transforms).

#include <cstddef>
#include <deque>
#include <glm/glm.hpp>
#include <optional>
#include <type_traits>
#include <vector>

#include "platform/handle.h"
#include "platform/tween/fadable.h"
#include "platform/tween/tween.h"

namespace sushi {

class GameObject;

// The tweening library: moves, jumps, scales, rotates and fades targets over time. The engine
// advances every running tween once a frame, in the order they were started, after routines and
// before late updates.
//
// A tween takes its start value when it is made. Transform tweens are targeted at the object,
// fades at the component that fades; kills find tweens by that target, and a target that is
// destroyed takes its tweens with it, without calling back, from the moment it is queued for
// destruction.
//
// A tween's time is the game time since it was made: one made during a frame, before the tweens'
// turn, first moves on the next frame, and one made inside a completion callback starts from the
// value at that moment and runs from the next Update on. So a tween of d seconds made in the frame
// at time t completes in the frame at t + d. A tween of duration 0 completes on the next Update.
//
// The `Tween&` returned stays valid at least until the end of the first Update that ends after the
// tween completed or was killed: finished tweens are freed only in a sweep at the end of Update,
// never while a callback may hold one, and their places are then reused. So hold one no longer
// than the frame in which the tween ends; to stop a tween later, kill it by its target.
class TweenRunner {
 public:
  TweenRunner() = default;
  TweenRunner(const TweenRunner&) = delete;
  TweenRunner& operator=(const TweenRunner&) = delete;
  ~TweenRunner() = default;

  // World position.
  Tween& Move(GameObject& target, glm::vec3 to, float seconds);
  // Position in the parent's space.
  Tween& LocalMove(GameObject& target, glm::vec3 to, float seconds);
  // A move with `jumps` arcs of height `power` on top (at least one arc), along world up or, when
  // local, the parent's up. The way along follows the ease, the arcs follow the time.
  Tween& Jump(GameObject& target, glm::vec3 to, float power, int jumps, float seconds,
              bool isLocal = false);
  // Local scale, per axis or uniform.
  Tween& Scale(GameObject& target, glm::vec3 to, float seconds);
  Tween& Scale(GameObject& target, float to, float seconds);
  // World rotation to Euler angles in degrees, the shortest way round.
  Tween& Rotate(GameObject& target, glm::vec3 eulerDegrees, float seconds);
  // The same for the rotation relative to the parent: it turns along when the parent turns.
  Tween& LocalRotate(GameObject& target, glm::vec3 eulerDegrees, float seconds);
  // Alpha of a component that is also Fadable (a UI group or image).
  template <class T>
  Tween& Fade(T& target, float alpha, float seconds) {
    static_assert(std::is_base_of_v<EngineObject, T> && std::is_base_of_v<Fadable, T>,
                  "a fade target is a component that is also Fadable");
    return FadeOf(target, target, alpha, seconds);
  }

  // Kills the running tweens of `target`; killing twice is harmless. With `complete`, each first
  // takes its end value and calls back once, in start order; tweens those callbacks start on the
  // same target are completed too, so the target ends where the whole chain would have left it
  // (a chain that never ends is cut after a thousand links). Safe inside completion callbacks.
  void Kill(const EngineObject& target, bool complete = false);
  // Kills every running tween without calling back.
  void KillAll();
  // Running tweens, all of them or those of one target.
  std::size_t Count() const;
  std::size_t CountOf(const EngineObject& target) const;

  // Marks the start of a frame: tweens made from here until this frame's Update do not move in it.
  void BeginFrame() { freshFrom_ = active_.size(); }
  void Update(float dt);

 private:
  using Slot = std::optional<Tween>;

  Tween& FadeOf(const EngineObject& target, Fadable& fadable, float alpha, float seconds);
  Tween& Start(const EngineObject& target, const Tween::Track& track, float seconds);
  Slot& TakeSlot();
  void Sweep();

  // Slots never move, so a Tween& survives tweens being started; freed slots are reused.
  std::deque<Slot> slots_;
  std::vector<Slot*> freeSlots_;
  // The live and the finished-but-not-yet-swept tweens, in start order.
  std::vector<Slot*> active_;
  // Where in `active_` the tweens made in the current frame begin; none between frames.
  std::size_t freshFrom_ = kNoneFresh;
  static constexpr std::size_t kNoneFresh = static_cast<std::size_t>(-1);
  // How deep kills with completion nest through callbacks, and how many tweens they completed.
  int killDepth_ = 0;
  std::size_t completionsInKill_ = 0;
};

}  // namespace sushi
