#include "platform/routine_runner.h"

#include <algorithm>
#include <utility>

#include "platform/clock.h"
#include "platform/component.h"

namespace sushi {

namespace {
// Fixed steps add up in floating point; a wait of 1 s must end on the 60th frame, not the 61st.
constexpr double kWakeTolerance = 1e-6;
}  // namespace

RoutineRunner::~RoutineRunner() {
  for (auto& entry : entries_) {
    if (entry.handle) entry.handle.destroy();
  }
}

void RoutineRunner::Start(Component& owner, Routine routine) {
  if (routine.IsDone()) return;
  // Listed before its first step, so that a stop during that step finds it.
  const std::size_t index = entries_.size();
  Entry& listed = entries_.emplace_back();
  listed.handle = routine.Release();
  listed.owner = &owner;
  listed.ownerLife = owner.LifeToken();
  // No compaction while the step runs: `index` must stay valid.
  const bool wasStepping = std::exchange(stepping_, true);
  const bool goesOn = Resume(index);
  stepping_ = wasStepping;
  if (!goesOn && !stepping_) Compact();
}

bool RoutineRunner::Resume(std::size_t index) {
  Routine::HandleType handle = entries_[index].handle;
  entries_[index].running = true;
  handle.resume();
  // The vector may have grown while the routine ran: index again.
  Entry& entry = entries_[index];
  entry.running = false;
  if (entry.killed || handle.done()) {
    handle.destroy();
    entry.handle = nullptr;
    entry.killed = true;
    return false;
  }
  Schedule(entry);
  return true;
}

void RoutineRunner::Schedule(Entry& entry) {
  const Routine::WaitRequest wait = entry.handle.promise().wait;
  entry.earliestFrame = clock_.frameCount() + 1;
  entry.wakeTime = wait.kind == Routine::WaitKind::Seconds ? clock_.time() + wait.seconds : 0.0;
}

void RoutineRunner::StopAll(const Component& owner) {
  for (auto& entry : entries_) {
    if (entry.owner != &owner || entry.killed) continue;
    entry.killed = true;
    if (!entry.running && entry.handle) {
      entry.handle.destroy();
      entry.handle = nullptr;
    }
  }
  if (!stepping_) Compact();
}

std::size_t RoutineRunner::CountOf(const Component& owner) const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(),
                    [&](const Entry& e) { return e.owner == &owner && !e.killed; }));
}

std::size_t RoutineRunner::Count() const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.killed; }));
}

void RoutineRunner::Step() {
  stepping_ = true;
  const double now = clock_.time();
  const std::int64_t frame = clock_.frameCount();
  // Routines started during this step wait for the next frame, so only the first `count` run.
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (entries_[i].killed) continue;
    if (entries_[i].ownerLife.expired()) {
      entries_[i].killed = true;
      entries_[i].handle.destroy();
      entries_[i].handle = nullptr;
      continue;
    }
    if (frame < entries_[i].earliestFrame || now + kWakeTolerance < entries_[i].wakeTime) continue;
    Resume(i);
  }
  stepping_ = false;
  Compact();
}

void RoutineRunner::Compact() {
  std::erase_if(entries_, [](const Entry& e) { return e.killed; });
}

}  // namespace sushi
