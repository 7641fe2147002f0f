#include "platform/component.h"

#include <algorithm>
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

// Each call is due a whole number of intervals after the first, not an interval after the last
// one ran: frames of varying length do not add up to drift. With intervals shorter than the
// frames, it falls back to one call a frame rather than piling up calls it missed.
Routine Repeat(const Clock& clock, std::function<void()> action, double delaySeconds,
               double intervalSeconds) {
  double due = clock.time() + delaySeconds;
  co_await WaitSeconds{delaySeconds};
  while (true) {
    action();
    due = std::max(due + intervalSeconds, clock.time());
    co_await WaitSeconds{due - clock.time()};
  }
}

Routine Once(std::function<void()> action, double delaySeconds) {
  co_await WaitSeconds{delaySeconds};
  action();
}

}  // namespace

void Component::InvokeRepeating(std::function<void()> action, double delaySeconds,
                                double intervalSeconds) {
  StartRoutine(Repeat(engine().clock(), std::move(action), delaySeconds, intervalSeconds));
}

void Component::Invoke(std::function<void()> action, double delaySeconds) {
  StartRoutine(Once(std::move(action), delaySeconds));
}

}  // namespace sushi
