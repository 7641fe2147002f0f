#include "platform/tween/tween_runner.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/transform.h"

namespace sushi {

namespace {

// A callback that restarts its own tween for ever would keep a completing kill going for ever:
// past this many completions in one kill (with the kills its callbacks make), the rest of the
// chain is killed without completing.
constexpr std::size_t kMaxCompletionsPerKill = 1000;

Tween::Track PositionTrack(Transform& transform, glm::vec3 to, bool isLocal) {
  Tween::Track track;
  track.kind = Tween::Track::Kind::Position;
  track.isLocal = isLocal;
  track.transform = &transform;
  track.from = isLocal ? transform.localPosition() : transform.position();
  track.to = to;
  return track;
}

Tween::Track RotationTrack(Transform& transform, glm::vec3 eulerDegrees, bool isLocal) {
  Tween::Track track;
  track.kind = Tween::Track::Kind::Rotation;
  track.isLocal = isLocal;
  track.transform = &transform;
  track.fromRotation = isLocal ? transform.localRotation() : transform.rotation();
  track.toRotation = QuatFromEuler(eulerDegrees);
  // q and -q are the same rotation; the one nearer the start is the short way round.
  if (glm::dot(track.fromRotation, track.toRotation) < 0.0f) track.toRotation = -track.toRotation;
  return track;
}

}  // namespace

Tween& TweenRunner::Move(GameObject& target, glm::vec3 to, float seconds) {
  return Start(target, PositionTrack(target.transform(), to, false), seconds);
}

Tween& TweenRunner::LocalMove(GameObject& target, glm::vec3 to, float seconds) {
  return Start(target, PositionTrack(target.transform(), to, true), seconds);
}

Tween& TweenRunner::Jump(GameObject& target, glm::vec3 to, float power, int jumps, float seconds,
                         bool isLocal) {
  Tween::Track track = PositionTrack(target.transform(), to, isLocal);
  track.jumpCount = std::max(jumps, 1);
  track.jumpPower = power;
  return Start(target, track, seconds);
}

Tween& TweenRunner::Scale(GameObject& target, glm::vec3 to, float seconds) {
  Tween::Track track;
  track.kind = Tween::Track::Kind::Scale;
  track.transform = &target.transform();
  track.from = target.transform().localScale();
  track.to = to;
  return Start(target, track, seconds);
}

Tween& TweenRunner::Scale(GameObject& target, float to, float seconds) {
  return Scale(target, glm::vec3(to), seconds);
}

Tween& TweenRunner::Rotate(GameObject& target, glm::vec3 eulerDegrees, float seconds) {
  return Start(target, RotationTrack(target.transform(), eulerDegrees, false), seconds);
}

Tween& TweenRunner::LocalRotate(GameObject& target, glm::vec3 eulerDegrees, float seconds) {
  return Start(target, RotationTrack(target.transform(), eulerDegrees, true), seconds);
}

Tween& TweenRunner::FadeOf(const EngineObject& target, Fadable& fadable, float alpha,
                           float seconds) {
  Tween::Track track;
  track.kind = Tween::Track::Kind::Alpha;
  track.fadable = &fadable;
  track.fromAlpha = fadable.alpha();
  track.toAlpha = alpha;
  return Start(target, track, seconds);
}

void TweenRunner::Kill(const EngineObject& target, bool complete) {
  ++killDepth_;
  // Indexed, and the size read each time: completion callbacks may start tweens.
  for (std::size_t i = 0; i < active_.size(); ++i) {
    Tween& tween = **active_[i];
    if (!tween.IsOf(target) || !tween.IsRunning()) continue;
    if (complete && completionsInKill_ < kMaxCompletionsPerKill) {
      ++completionsInKill_;
      tween.Complete();
    } else {
      tween.Kill();
    }
  }
  // Kills from inside those callbacks share the budget of the outermost one.
  if (--killDepth_ == 0) completionsInKill_ = 0;
}

void TweenRunner::KillAll() {
  for (Slot* slot : active_) (*slot)->Kill();
}

std::size_t TweenRunner::Count() const {
  return static_cast<std::size_t>(std::count_if(
      active_.begin(), active_.end(), [](const Slot* slot) { return (*slot)->IsRunning(); }));
}

std::size_t TweenRunner::CountOf(const EngineObject& target) const {
  return static_cast<std::size_t>(std::count_if(
      active_.begin(), active_.end(),
      [&target](const Slot* slot) { return (*slot)->IsOf(target) && (*slot)->IsRunning(); }));
}

void TweenRunner::Update(float dt) {
  if (active_.empty()) {
    freshFrom_ = kNoneFresh;
    return;
  }
  // Tweens that callbacks start during this loop lie beyond `count`: they wait for the next one.
  const std::size_t count = active_.size();
  bool hasFinished = false;
  for (std::size_t i = 0; i < count; ++i) {
    const float step = i >= freshFrom_ ? 0.0f : dt;
    if (!(*active_[i])->Advance(step)) hasFinished = true;
  }
  freshFrom_ = kNoneFresh;
  // Tweens killed beyond `count` are swept by the next Update.
  if (hasFinished) Sweep();
}

Tween& TweenRunner::Start(const EngineObject& target, const Tween::Track& track, float seconds) {
  Slot& slot = TakeSlot();
  slot.emplace(target, track, seconds);
  active_.push_back(&slot);
  return *slot;
}

TweenRunner::Slot& TweenRunner::TakeSlot() {
  if (freeSlots_.empty()) return slots_.emplace_back();
  Slot& slot = *freeSlots_.back();
  freeSlots_.pop_back();
  return slot;
}

// The only place tweens are freed: no callback is running, so no one holds a finished one.
void TweenRunner::Sweep() {
  std::size_t kept = 0;
  for (Slot* slot : active_) {
    if ((*slot)->IsRunning()) {
      active_[kept++] = slot;
    } else {
      slot->reset();
      freeSlots_.push_back(slot);
    }
  }
  active_.resize(kept);
}

}  // namespace sushi
