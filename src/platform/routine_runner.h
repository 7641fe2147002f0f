#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/routine.h"

namespace sushi {

class Clock;
class Component;

// Resumes the suspended routines of all components once a frame, in the order they were
// started. A routine whose component is gone or was stopped is never resumed again.
class RoutineRunner {
 public:
  explicit RoutineRunner(const Clock& clock) : clock_(clock) {}
  RoutineRunner(const RoutineRunner&) = delete;
  RoutineRunner& operator=(const RoutineRunner&) = delete;
  ~RoutineRunner();

  // Takes over a routine made for `owner` and runs its first step at once. A routine stopped
  // during that step (by itself or by what it does to its component) ends there.
  void Start(Component& owner, Routine routine);
  // Stops every routine of `owner`. A routine stopping itself ends at its next suspension.
  void StopAll(const Component& owner);
  std::size_t CountOf(const Component& owner) const;
  std::size_t Count() const;

  void Step();

 private:
  struct Entry {
    Routine::HandleType handle = nullptr;
    const Component* owner = nullptr;
    std::weak_ptr<const void> ownerLife;
    double wakeTime = 0.0;
    std::int64_t earliestFrame = 0;
    bool running = false;
    bool killed = false;
  };

  // Runs the routine of entries_[index] to its next wait and schedules it; false when it ended
  // or was stopped meanwhile (it is then marked for the next compaction).
  bool Resume(std::size_t index);
  void Schedule(Entry& entry);
  void Compact();

  const Clock& clock_;
  std::vector<Entry> entries_;
  bool stepping_ = false;
};

}  // namespace sushi
