/*
 * Checks when coroutine routines start, resume and stop as the engine steps through frames. A
 * routine runs its first part inside StartRoutine, then waits for a time or for the next frame,
 * and is resumed by later steps as long as its component stays active and alive. Most tests have
 * routines write notes into a host component and compare the list afterwards; others count
 * resumptions or calls. Some step once before starting anything, so that waits count from frame 0
 * at time 0.
 */
#include <gmock/gmock.h>

#include "support/engine_fixture.h"

namespace sushi {
namespace {

using ::testing::ElementsAre;
using testing::EngineTest;

// A component that records when its routines reach each step.
struct Host : Component {
  std::vector<std::string> steps;
  void Note(const std::string& what) { steps.push_back(what); }
};

// The label is taken by value so that the coroutine keeps its own copy across the wait; a
// reference to the caller's temporary would dangle by then. The host is only referenced, so the
// routine must not resume after it is gone.
Routine WaitThenNote(Host& host, double seconds, std::string label) {
  host.Note(label + ".begin");
  co_await WaitSeconds{seconds};
  host.Note(label + ".end@" + std::to_string(host.engine().clock().frameCount()));
}

Routine NoteEveryFrame(Host& host, int frames) {
  for (int i = 0; i < frames; ++i) {
    host.Note("frame" + std::to_string(host.engine().clock().frameCount()));
    co_await NextFrame{};
  }
}

class Routines : public EngineTest {
 protected:
  Host& host = engine.CreateObject("host").AddComponent<Host>();
};

TEST_F(Routines, FirstStepRunsInsideTheStartingCall) {
  host.StartRoutine(WaitThenNote(host, 1.0, "r"));
  EXPECT_THAT(host.steps, ElementsAre("r.begin"));
}

TEST_F(Routines, WaitOfOneSecondEndsOnTheSixtiethFrame) {
  engine.Step();  // frame 0, t = 0
  host.StartRoutine(WaitThenNote(host, 1.0, "r"));
  // Sixty frames of 1/60 s make up the second exactly, so rounding in the summed time must not
  // push the end to frame 61.
  StepFrames(60);
  EXPECT_THAT(host.steps, ElementsAre("r.begin", "r.end@60"));
}

TEST_F(Routines, NextFrameResumesOncePerFrame) {
  engine.Step();
  host.StartRoutine(NoteEveryFrame(host, 3));
  StepFrames(5);
  // The first note is written in the starting call, still in frame 0. The routine resumes in frame
  // 3 only to leave its loop, which is why none is left afterwards.
  EXPECT_THAT(host.steps, ElementsAre("frame0", "frame1", "frame2"));
  EXPECT_EQ(engine.routines().CountOf(host), 0u);
}

TEST_F(Routines, SeveralRoutinesOnOneComponentRunSideBySide) {
  engine.Step();
  host.StartRoutine(WaitThenNote(host, 0.5, "a"));
  host.StartRoutine(WaitThenNote(host, 0.25, "b"));
  StepSeconds(1.0);
  // At 60 frames a second, 0.25 s is frame 15 and 0.5 s is frame 30, so b ends first although it
  // started second.
  EXPECT_THAT(host.steps, ElementsAre("a.begin", "b.begin", "b.end@15", "a.end@30"));
}

TEST_F(Routines, StopAllEndsEveryRoutineOfTheComponent) {
  host.StartRoutine(WaitThenNote(host, 0.5, "a"));
  host.StartRoutine(WaitThenNote(host, 0.5, "b"));
  host.StopAllRoutines();
  StepSeconds(1.0);
  EXPECT_THAT(host.steps, ElementsAre("a.begin", "b.begin"));
}

TEST_F(Routines, NeverResumeAfterDeactivationOrDestruction) {
  struct Case {
    const char* name;
    std::function<void(Engine&, GameObject&)> act;
  };
  const std::vector<Case> cases = {
      {"deactivated", [](Engine&, GameObject& o) { o.SetActive(false); }},
      {"parent deactivated",
       [](Engine&, GameObject& o) { o.transform().parent()->gameObject().SetActive(false); }},
      {"destroyed", [](Engine& e, GameObject& o) { e.Destroy(o); }},
  };
  for (const auto& c : cases) {
    GameObject& parent = engine.CreateObject("parent");
    GameObject& object = engine.CreateObject("object", &parent);
    Host& h = object.AddComponent<Host>();
    Handle<Host> handle(h);
    h.StartRoutine(WaitThenNote(h, 0.1, "r"));
    c.act(engine, object);
    // Well past the wait of 0.1 s, so a routine that was still alive would have written its second
    // note.
    StepSeconds(0.5);
    if (!handle) {
      // Counts the routines of the whole engine, as h can no longer be used; the earlier cases
      // must have left none behind either.
      EXPECT_EQ(engine.routines().Count(), 0u) << c.name;
      continue;
    }
    // Switching both objects on undoes either kind of deactivation. The routine must stay stopped,
    // not just paused.
    object.SetActive(true);
    parent.SetActive(true);
    StepSeconds(0.5);
    EXPECT_EQ(engine.routines().CountOf(h), 0u) << c.name;
    EXPECT_THAT(h.steps, ElementsAre("r.begin")) << c.name;
  }
}

TEST_F(Routines, DestroyedObjectStopsAtOnceEvenBeforeTheEndOfTheFrame) {
  struct Killer : Component {
    GameObject* victim = nullptr;
    void Update() override {
      if (victim) engine().Destroy(*victim);
      victim = nullptr;
    }
  };
  engine.Step();
  host.StartRoutine(NoteEveryFrame(host, 10));
  engine.CreateObject("killer").AddComponent<Killer>().victim = &host.gameObject();
  Handle<Host> handle(host);
  // The routine holds a reference to the host, so resuming it in this step would reach a destroyed
  // component. For the same reason only the handle is checked afterwards.
  engine.Step();  // Update destroys before the routines phase of the same frame
  EXPECT_FALSE(handle);
}

TEST_F(Routines, RoutineMayStopItselfAndStartAnother) {
  struct SelfStopper : Component {
    int resumed = 0;
    Routine Run() {
      co_await NextFrame{};
      ++resumed;
      // Run is itself one of the routines being stopped, yet it keeps going until its next
      // co_await. Tail is started after the stop and so survives it, which makes two resumptions:
      // one in Run and one in Tail.
      StopAllRoutines();
      StartRoutine(Tail());
      co_await NextFrame{};
      ++resumed;  // never reached
    }
    Routine Tail() {
      co_await NextFrame{};
      ++resumed;
    }
  };
  auto& c = engine.CreateObject("s").AddComponent<SelfStopper>();
  c.StartRoutine(c.Run());
  StepFrames(5);
  EXPECT_EQ(c.resumed, 2);
}

TEST_F(Routines, InvokeRepeatingCallsAfterTheDelayAndThenEveryInterval) {
  engine.Step();
  std::vector<std::int64_t> frames;
  host.InvokeRepeating([&] { frames.push_back(engine.clock().frameCount()); }, 1.0, 1.0);
  StepSeconds(3.5);
  // The calls fall at 1, 2 and 3 seconds; the fourth would be due at 4, after the 3.5 seconds
  // stepped here.
  EXPECT_THAT(frames, ElementsAre(60, 120, 180));
}

TEST_F(Routines, InvokeRepeatingDoesNotDriftWithFramesOfVaryingLength) {
  std::vector<double> times;
  host.InvokeRepeating([&] { times.push_back(engine.clock().time()); }, 1.0, 1.0);
  const double steps[] = {0.07, 0.031, 0.1, 0.013};
  for (int i = 0; engine.clock().time() < 10.5; ++i) engine.Step(steps[i % 4]);
  ASSERT_EQ(times.size(), 10u);
  for (std::size_t k = 0; k < times.size(); ++k) {
    EXPECT_GE(times[k], static_cast<double>(k + 1) - 1e-6) << "call " << k + 1;
    // The longest step is 0.1 s, so a call can be at most that late. If each interval were counted
    // from the actual call instead of the due time, the delays would add up and break this bound.
    EXPECT_LT(times[k], static_cast<double>(k + 1) + 0.1) << "call " << k + 1;
  }
}

TEST_F(Routines, InvokeWithZeroDelayCallsOnTheNextFrame) {
  engine.Step();
  int calls = 0;
  host.Invoke([&] { ++calls; }, 0.0);
  // Even with no delay, the callback must not run inside Invoke itself.
  EXPECT_EQ(calls, 0);
  engine.Step();
  EXPECT_EQ(calls, 1);
}

// The coroutine is created before StartRoutine can refuse it, so its body must not begin on
// creation. Both an inactive object and a destroyed component are refused.
TEST_F(Routines, ARefusedRoutineRunsNoStepAtAll) {
  host.gameObject().SetActive(false);
  host.StartRoutine(WaitThenNote(host, 0.1, "inactive"));
  host.gameObject().SetActive(true);
  engine.Destroy(host);
  host.StartRoutine(WaitThenNote(host, 0.1, "destroyed"));
  EXPECT_TRUE(host.steps.empty());
  EXPECT_EQ(engine.routines().CountOf(host), 0u);
}

TEST_F(Routines, ARoutineStoppedInItsFirstStepEndsThere) {
  struct Hider : Component {
    int steps = 0;
    Routine Run() {
      ++steps;
      // This runs while StartRoutine is still in progress, before the first wait. The routine has
      // to be dropped at the co_await, and activating the object later must not bring it back.
      gameObject().SetActive(false);  // stops this component's routines
      co_await NextFrame{};
      ++steps;
    }
  };
  auto& hider = engine.CreateObject("hider").AddComponent<Hider>();
  hider.StartRoutine(hider.Run());
  hider.gameObject().SetActive(true);
  StepFrames(3);
  EXPECT_EQ(hider.steps, 1);
  EXPECT_EQ(engine.routines().CountOf(hider), 0u);
}

}  // namespace
}  // namespace sushi
