#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "platform/handle.h"
#include "platform/tween/ease.h"

namespace sushi {

class Fadable;
class Transform;

// One animation of a target's position, scale, rotation or alpha from the value it had when the
// tween started to an end value. Made by TweenRunner, which owns it and advances it once a frame;
// game code chains its settings onto the reference it gets back:
//   tweens.Move(box, to, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ... });
// A tween is running until it completes (it reached its end value and called back) or is killed
// (it stops where it is and never calls back). A tween whose target is destroyed counts as killed.
class Tween {
 public:
  enum class State : std::uint8_t { Running, Completed, Killed };

  // What a tween drives and between which values, captured when it starts.
  struct Track {
    enum class Kind : std::uint8_t { Position, Scale, Rotation, Alpha };

    Kind kind = Kind::Position;
    // Positions and rotations: the parent's space instead of the world.
    bool isLocal = false;
    Transform* transform = nullptr;
    Fadable* fadable = nullptr;
    // Positions and scales.
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    // Rotations.
    glm::quat fromRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat toRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fromAlpha = 0.0f;
    float toAlpha = 0.0f;
    // Positions: arcs of this height added along the up axis, over the raw time.
    int jumpCount = 0;
    float jumpPower = 0.0f;
  };

  // `target` identifies the tween for kills and its death kills the tween.
  Tween(const EngineObject& target, const Track& track, float seconds);
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;
  ~Tween() = default;

  Tween& SetEase(Ease ease);
  // Rounds every value the tween sets, its end value too, to whole numbers.
  Tween& SetSnapping(bool isSnapping);
  // Called once when the tween completes, never when it is killed. It may start and kill tweens.
  Tween& OnComplete(std::function<void()> callback);

  State state() const;
  bool IsRunning() const { return state() == State::Running; }
  bool IsCompleted() const { return state() == State::Completed; }
  bool IsKilled() const { return state() == State::Killed; }
  bool IsOf(const EngineObject& target) const { return target_ == &target; }
  float duration() const { return duration_; }

  // Sets the end value, then calls back. Does nothing unless the tween is running.
  void Complete();
  // Stops the tween where its target is now. Killing twice is harmless.
  void Kill();
  // Moves the tween `dt` seconds on and sets its value there; completes it at its duration.
  // Called by TweenRunner once a frame; tells whether the tween is still running.
  bool Advance(float dt);

 private:
  // A target queued for destruction counts as gone: its tweens die with it that frame.
  bool IsTargetAlive() const { return !targetLife_.expired() && !target_->IsBeingDestroyed(); }
  void Apply(float progress) const;
  void ApplyEnd() const;
  void SetPosition(glm::vec3 value) const;
  void SetRotation(glm::quat value) const;
  void SetAlpha(float value) const;
  float JumpHeight(float progress) const;
  glm::vec3 Snapped(glm::vec3 value) const;

  const EngineObject* target_;
  std::weak_ptr<const void> targetLife_;
  Track track_;
  std::function<void()> onComplete_;
  double elapsed_ = 0.0;
  float duration_ = 0.0f;
  Ease ease_ = kDefaultEase;
  bool isSnapping_ = false;
  State state_ = State::Running;
};

}  // namespace sushi
