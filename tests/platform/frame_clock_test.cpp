#include "platform/frame_clock.h"

#include <gmock/gmock.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/engine_fixture.h"

namespace sushi {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::EngineTest;

// A pause before the frame shown at that time.
constexpr double kPauseClock = -1.0;

struct ClockCase {
  std::string name;
  FrameClock::Pace pace = FrameClock::Pace::RealTime;
  // Seconds since the first frame of each displayed frame; kPauseClock pauses before the next one.
  std::vector<double> frames;
  std::vector<int> steps;  // the fixed steps each displayed frame runs
};

// The displays' frame times, from a real-time clock that does not start at 0.
std::vector<double> FramesEvery(double seconds, int count, double from = 0.0) {
  std::vector<double> times;
  for (int i = 0; i < count; ++i) times.push_back(from + seconds * i);
  return times;
}

std::vector<double> FollowedBy(std::vector<double> first, const std::vector<double>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

std::vector<int> StepsShown(const ClockCase& c) {
  constexpr double kClockStart = 1234.5;
  FrameClock clock(c.pace);
  std::vector<int> steps;
  for (const double at : c.frames) {
    if (at == kPauseClock) {
      clock.Pause();
      continue;
    }
    steps.push_back(clock.StepsFor(kClockStart + at));
  }
  return steps;
}

TEST(FrameClock, EachFrameRunsTheWholeStepsOfTheRealTimeSinceTheLast) {
  const double ms = 0.001;
  const std::vector<ClockCase> cases = {
      {"60 Hz: a step a frame",
       FrameClock::Pace::RealTime,
       FramesEvery(1.0 / 60, 6),
       {1, 1, 1, 1, 1, 1}},
      {"60 Hz, frames 3 ms early or late: still a step a frame",
       FrameClock::Pace::RealTime,
       {0.0, 1.0 / 60 + 3 * ms, 2.0 / 60 - 3 * ms, 3.0 / 60 + 3 * ms, 4.0 / 60 - 3 * ms, 5.0 / 60},
       {1, 1, 1, 1, 1, 1}},
      {"120 Hz: a step every other frame",
       FrameClock::Pace::RealTime,
       FramesEvery(1.0 / 120, 7),
       {1, 0, 1, 0, 1, 0, 1}},
      {"30 Hz: two steps a frame",
       FrameClock::Pace::RealTime,
       FramesEvery(1.0 / 30, 4),
       {1, 2, 2, 2}},
      {"a stall of 2 s runs 0.1 s, and the game goes on from there",
       FrameClock::Pace::RealTime,
       FollowedBy(FramesEvery(1.0 / 60, 3), FramesEvery(1.0 / 60, 3, 2.0 + 2.0 / 60)),
       {1, 1, 1, 6, 1, 1}},
      {"no time counts while paused: the first frame after runs one step",
       FrameClock::Pace::RealTime,
       FollowedBy(FollowedBy(FramesEvery(1.0 / 60, 3), {kPauseClock}),
                  FramesEvery(1.0 / 60, 3, 30.0)),
       {1, 1, 1, 1, 1, 1}},
      {"a pause right after a 30 Hz frame drops the time of the frame it cut",
       FrameClock::Pace::RealTime,
       FollowedBy(FollowedBy(FramesEvery(1.0 / 30, 2), {kPauseClock}),
                  FramesEvery(1.0 / 30, 2, 5.0)),
       {1, 2, 1, 2}},
      {"a clock that goes back counts no time",
       FrameClock::Pace::RealTime,
       {0.0, 1.0 / 60, 0.5 / 60, 1.5 / 60},
       {1, 1, 0, 1}},
      {"a screenshot run: a step a frame, whatever the real time",
       FrameClock::Pace::OneStepPerFrame,
       {0.0, 5.0, 5.001, kPauseClock, 9.0, 9.0},
       {1, 1, 1, 1, 1}},
  };
  for (const ClockCase& c : cases) {
    EXPECT_THAT(StepsShown(c), ElementsAreArray(c.steps)) << c.name;
  }
}

TEST(FrameClock, OverALongRunTheStepsKeepToRealTime) {
  // Displays whose frames are no whole number of steps apart: 10 s of them run 10 s of game.
  for (const double hertz : {24.0, 50.0, 59.94, 75.0, 144.0}) {
    FrameClock clock(FrameClock::Pace::RealTime);
    int steps = 0;
    int most = 0;
    const int frames = static_cast<int>(std::lround(10.0 * hertz));
    for (int i = 0; i <= frames; ++i) {
      const int frame = clock.StepsFor(100.0 + i / hertz);
      steps += frame;
      most = std::max(most, frame);
    }
    // The first frame's step stands for time 0; the rest count the 10 s.
    EXPECT_NEAR(steps - 1, 10.0 * 60.0, 1.0) << hertz << " Hz";
    EXPECT_LE(most, static_cast<int>(std::ceil(60.0 / hertz))) << hertz << " Hz";
  }
}

TEST(FrameClock, AHeadlessRunTakesAStepForEachSixtiethOfASecond) {
  EXPECT_EQ(FrameClock::StepsIn(0.0), 0);
  EXPECT_EQ(FrameClock::StepsIn(1.0), 60);
  EXPECT_EQ(FrameClock::StepsIn(15.0), 900);
  EXPECT_EQ(FrameClock::StepsIn(900 / 60.0), 900);
  EXPECT_EQ(FrameClock::StepsIn(0.05), 3);
}

// Writes down, at each step, the game clock and the pointer events the step could see.
class StepProbe : public Component {
 public:
  void Update() override {
    times.push_back(engine().clock().time());
    pointers.push_back(static_cast<int>(engine().input().pointerEvents().size()));
  }
  std::vector<double> times;
  std::vector<int> pointers;
};

class FrameClockSteps : public EngineTest {
 protected:
  FrameClockSteps() : probe(engine.CreateObject("probe").AddComponent<StepProbe>()) {}
  void Touch() { engine.input().PushPointer({PointerEvent::Type::Down, 1, {10.0f, 20.0f}}); }
  StepProbe& probe;
};

TEST_F(FrameClockSteps, TheInputIsFedBeforeEachFixedStep) {
  std::vector<double> fedFor;
  const FrameClock::BeforeStep feed = [&fedFor](Engine& e) {
    fedFor.push_back(e.clock().NextFrameTime(Engine::kFixedStep));
  };
  FrameClock::RunSteps(engine, 1, feed);
  FrameClock::RunSteps(engine, 3, feed);
  FrameClock::RunSteps(engine, 0, feed);
  // Each step is the double 1/60 s: frame n's game clock is the headless run's.
  const double step = Engine::kFixedStep;
  EXPECT_THAT(fedFor, ElementsAre(0.0, step, step + step, step + step + step));
  EXPECT_EQ(probe.times, fedFor);
  EXPECT_EQ(engine.clock().frameCount(), 3);
}

TEST_F(FrameClockSteps, PointerEventsGoToTheFirstStepAndWaitThroughAFrameWithoutSteps) {
  Touch();
  FrameClock::RunSteps(engine, 2, {});
  EXPECT_THAT(probe.pointers, ElementsAre(1, 0));
  EXPECT_TRUE(engine.input().pointerEvents().empty()) << "what the first step left is dropped";

  // 120 Hz: a touch comes with a frame that runs no step, and another with the next frame.
  Touch();
  FrameClock::RunSteps(engine, 0, {});
  Touch();
  FrameClock::RunSteps(engine, 1, {});
  EXPECT_THAT(probe.pointers, ElementsAre(1, 0, 2));
}

}  // namespace
}  // namespace sushi
