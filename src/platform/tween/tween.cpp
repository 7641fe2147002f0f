#include "platform/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/transform.h"
#include "platform/tween/fadable.h"

namespace sushi {

namespace {

// Fixed steps add up in floating point; a 1 s tween must end on the 60th frame, not the 61st.
constexpr double kEndTolerance = 1e-6;

}  // namespace

Tween::Tween(const EngineObject& target, const Track& track, float seconds)
    : target_(&target),
      targetLife_(target.LifeToken()),
      track_(track),
      duration_(std::max(seconds, 0.0f)) {}

Tween& Tween::SetEase(Ease ease) {
  ease_ = ease;
  return *this;
}

Tween& Tween::SetSnapping(bool isSnapping) {
  isSnapping_ = isSnapping;
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  onComplete_ = std::move(callback);
  return *this;
}

Tween::State Tween::state() const {
  if (state_ == State::Running && !IsTargetAlive()) return State::Killed;
  return state_;
}

void Tween::Complete() {
  if (!IsRunning()) return;
  ApplyEnd();
  state_ = State::Completed;
  // Moved out first: the callback may set a new one on this tween, or destroy what it captured.
  std::function<void()> callback = std::move(onComplete_);
  onComplete_ = nullptr;
  if (callback) callback();
}

void Tween::Kill() {
  if (state_ != State::Running) return;
  state_ = State::Killed;
  onComplete_ = nullptr;
}

bool Tween::Advance(float dt) {
  if (state_ != State::Running) return false;
  if (!IsTargetAlive()) {
    Kill();
    return false;
  }
  elapsed_ += dt;
  if (elapsed_ + kEndTolerance >= duration_) {
    Complete();
    return false;
  }
  Apply(static_cast<float>(elapsed_ / duration_));
  return true;
}

void Tween::Apply(float progress) const {
  const float eased = Evaluate(ease_, progress);
  switch (track_.kind) {
    case Track::Kind::Position: {
      glm::vec3 position = glm::mix(track_.from, track_.to, eased);
      position.y += JumpHeight(progress);
      SetPosition(Snapped(position));
      break;
    }
    case Track::Kind::Scale:
      track_.transform->setLocalScale(Snapped(glm::mix(track_.from, track_.to, eased)));
      break;
    case Track::Kind::Rotation:
      SetRotation(glm::slerp(track_.fromRotation, track_.toRotation, eased));
      break;
    case Track::Kind::Alpha:
      SetAlpha(track_.fromAlpha + (track_.toAlpha - track_.fromAlpha) * eased);
      break;
  }
}

// The end values are set as given, not interpolated: mixing at 1 may miss them by a rounding.
void Tween::ApplyEnd() const {
  switch (track_.kind) {
    case Track::Kind::Position:
      SetPosition(Snapped(track_.to));
      break;
    case Track::Kind::Scale:
      track_.transform->setLocalScale(Snapped(track_.to));
      break;
    case Track::Kind::Rotation:
      SetRotation(track_.toRotation);
      break;
    case Track::Kind::Alpha:
      SetAlpha(track_.toAlpha);
      break;
  }
}

void Tween::SetPosition(glm::vec3 value) const {
  if (track_.isLocal) {
    track_.transform->setLocalPosition(value);
  } else {
    track_.transform->setPosition(value);
  }
}

void Tween::SetRotation(glm::quat value) const {
  if (isSnapping_) value = QuatFromEuler(glm::round(EulerFromQuat(value)));
  if (track_.isLocal) {
    track_.transform->setLocalRotation(value);
  } else {
    track_.transform->setRotation(value);
  }
}

void Tween::SetAlpha(float value) const {
  track_.fadable->setAlpha(isSnapping_ ? std::round(value) : value);
}

// Each jump is a parabola over an equal share of the time, peaking at the jump power halfway.
float Tween::JumpHeight(float progress) const {
  if (track_.jumpCount <= 0) return 0.0f;
  const float jumps = progress * static_cast<float>(track_.jumpCount);
  const float within = jumps - std::floor(jumps);
  return track_.jumpPower * 4.0f * within * (1.0f - within);
}

glm::vec3 Tween::Snapped(glm::vec3 value) const {
  return isSnapping_ ? glm::round(value) : value;
}

}  // namespace sushi
