#include "platform/frame_clock.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"

namespace sushi {

namespace {

// Where the count of real time starts after a frame with nothing to measure from. A display at
// 60, 120 or 30 Hz shows its frames whole or half steps apart; counted from 0, each frame would
// land on the edge of a step, and one a moment early would run no step and the next one two.
// Counted from a quarter step, every frame at those rates stands a quarter step (4 ms) off an edge.
constexpr double kStartingCarry = Engine::kFixedStep / 4.0;
constexpr double kLongestFrame = Engine::kFixedStep * FrameClock::kMostStepsPerFrame;

}  // namespace

int FrameClock::StepsFor(double nowSeconds) {
  if (pace_ == Pace::OneStepPerFrame) return 1;
  if (!isMeasuring_) {
    isMeasuring_ = true;
    lastSeconds_ = nowSeconds;
    carriedSeconds_ = kStartingCarry;
    return 1;
  }
  // A clock that went back counts no time; a stall counts as the longest frame.
  carriedSeconds_ += std::clamp(nowSeconds - lastSeconds_, 0.0, kLongestFrame);
  lastSeconds_ = nowSeconds;
  const int steps =
      std::min(static_cast<int>(carriedSeconds_ / Engine::kFixedStep), kMostStepsPerFrame);
  carriedSeconds_ -= steps * Engine::kFixedStep;
  return steps;
}

std::int64_t FrameClock::StepsIn(double seconds) {
  return std::llround(seconds / Engine::kFixedStep);
}

void FrameClock::RunSteps(Engine& engine, int steps, const BeforeStep& beforeStep) {
  for (int i = 0; i < steps; ++i) {
    if (beforeStep) beforeStep(engine);
    engine.Step(Engine::kFixedStep);
    // The frame's pointer events were the first step's: what its UI did not take is dropped.
    if (i == 0) engine.input().ClearPointerEvents();
  }
}

}  // namespace sushi
