#pragma once

#include <cstdint>

namespace sushi {

// The engine's clocks: the game clock (seconds since start, running on across scene loads), the
// scene clock (seconds since the current scene was activated) and the frame step.
class Clock {
 public:
  double time() const { return time_; }
  double sceneTime() const { return time_ - sceneStart_; }
  float deltaTime() const { return deltaTime_; }
  std::int64_t frameCount() const { return frame_; }

  // Starts a new frame `dt` seconds after the last one. The first frame is at time 0.
  void BeginFrame(double dt) {
    if (started_) {
      time_ += dt;
      ++frame_;
    }
    started_ = true;
    deltaTime_ = static_cast<float>(dt);
  }
  // The game clock of the frame that `BeginFrame(dt)` would start.
  double NextFrameTime(double dt) const { return started_ ? time_ + dt : 0.0; }
  void RestartSceneClock() { sceneStart_ = time_; }

 private:
  double time_ = 0.0;
  double sceneStart_ = 0.0;
  float deltaTime_ = 0.0f;
  std::int64_t frame_ = 0;
  bool started_ = false;
};

}  // namespace sushi
