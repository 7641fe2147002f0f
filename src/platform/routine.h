#pragma once

#include <cstdint>
#include <exception>
#include <utility>

#include "platform/coroutine.h"

namespace sushi {

// A timed routine: a coroutine started on a component that waits with `co_await
// WaitSeconds{s}` (game clock) or `co_await NextFrame{}`. Calling the coroutine function only
// makes it; its first step runs inside the call that starts it (Component::StartRoutine), so a
// routine that may not start runs no step at all. The routine runner then resumes it, at most
// once a frame, from the next frame on.
class Routine {
 public:
  enum class WaitKind { None, Seconds, Frame };
  struct WaitRequest {
    WaitKind kind = WaitKind::None;
    double seconds = 0.0;
  };

  struct promise_type {
    WaitRequest wait;
    Routine get_return_object() {
      return Routine(co::coroutine_handle<promise_type>::from_promise(*this));
    }
    co::suspend_always initial_suspend() noexcept { return {}; }
    co::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    // No exception may cross the frame loop.
    void unhandled_exception() noexcept { std::terminate(); }
  };
  using HandleType = co::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool IsDone() const { return !handle_ || handle_.done(); }
  // Hands the coroutine frame over to the runner.
  HandleType Release() { return std::exchange(handle_, nullptr); }

 private:
  explicit Routine(HandleType handle) : handle_(handle) {}
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = nullptr;
  }

  HandleType handle_ = nullptr;
};

// Waits the given number of seconds of the game clock (at least until the next frame).
struct WaitSeconds {
  double seconds = 0.0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::HandleType handle) const noexcept {
    handle.promise().wait = {Routine::WaitKind::Seconds, seconds};
  }
  void await_resume() const noexcept {}
};

// Waits until the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::HandleType handle) const noexcept {
    handle.promise().wait = {Routine::WaitKind::Frame, 0.0};
  }
  void await_resume() const noexcept {}
};

}  // namespace sushi
