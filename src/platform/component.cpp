#include "platform/component.h"

#include <memory>

#include "platform/engine.h"
#include "platform/game_object.h"

namespace sushi {

Transform& Component::transform() const {
  return gameObject_->transform();
}

Engine& Component::engine() const {
  return gameObject_->engine();
}

void Component::setEnabled(bool value) {
  if (value == enabled_) return;
  enabled_ = value;
  engine().OnEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !state_.destroyed && gameObject_->activeInHierarchy();
}

bool Component::IsBeingDestroyed() const {
  return state_.destroyQueued || state_.destroyed || gameObject_->IsBeingDestroyed();
}

void Component::StartRoutine(Routine routine) {
  if (!gameObject_->activeInHierarchy() || IsBeingDestroyed()) return;
  engine().routines().Start(*this, std::move(routine));
}

void Component::StopAllRoutines() {
  engine().routines().StopAll(*this);
}

namespace {

Routine Repeat(std::function<void()> action, double delaySeconds, double intervalSeconds) {
  co_await WaitSeconds{delaySeconds};
  while (true) {
    action();
    co_await WaitSeconds{intervalSeconds};
  }
}

Routine Once(std::function<void()> action, double delaySeconds) {
  co_await WaitSeconds{delaySeconds};
  action();
}

}  // namespace

void Component::InvokeRepeating(std::function<void()> action, double delaySeconds,
                                double intervalSeconds) {
  StartRoutine(Repeat(std::move(action), delaySeconds, intervalSeconds));
}

void Component::Invoke(std::function<void()> action, double delaySeconds) {
  StartRoutine(Once(std::move(action), delaySeconds));
}

}  // namespace sushi
