#pragma once

#include <cstdint>
#include <functional>

namespace sushi {

class Engine;

// How the frames a run shows turn into steps of the game. The game steps at the engine's fixed
// step (`Engine::kFixedStep`, 1/60 s) in every build, so that a run shown in a window or a page
// steps as the headless run of the same input does, frame for frame:
// - Real time (the interactive window, the browser page): a displayed frame runs as many fixed
//   steps as the real time since the last displayed frame covers, whole steps only; the rest
//   carries over to the next frame. At most `kMostStepsPerFrame` steps (0.1 s) a frame: the time
//   past them (a stall, a debugger) is dropped, so the game never races to catch up. The first
//   frame, and the first after a pause, has no frame before it to measure from: it runs one step,
//   and none of the time spent paused counts.
// - One step per frame (a screenshot run): N frames are N steps, the headless run of N/60 s.
// Within a displayed frame (`RunSteps`) the per-step callback (a test's input) is fed before each
// step; the pointer events that came with the frame go to its first step, and whatever that step
// did not take is dropped. A frame that runs no step keeps them for the next step.
class FrameClock {
 public:
  enum class Pace { RealTime, OneStepPerFrame };
  using BeforeStep = std::function<void(Engine&)>;

  static constexpr int kMostStepsPerFrame = 6;

  explicit FrameClock(Pace pace) : pace_(pace) {}

  // The fixed steps that the frame displayed at `nowSeconds` (a real-time clock) runs.
  int StepsFor(double nowSeconds);
  // The run is paused (minimised, out of focus, hidden): the time until the next frame is not
  // the game's.
  void Pause() { isMeasuring_ = false; }

  // The fixed steps that `seconds` of game time take: a headless run's length.
  static std::int64_t StepsIn(double seconds);
  // Runs one displayed frame's `steps`, `beforeStep` (if any) before each.
  static void RunSteps(Engine& engine, int steps, const BeforeStep& beforeStep);

 private:
  Pace pace_;
  bool isMeasuring_ = false;  // a frame before this one to measure from
  double lastSeconds_ = 0.0;
  double carriedSeconds_ = 0.0;  // real time not yet stepped, less than a step after a frame
};

}  // namespace sushi
