/*
 * Tests the animator as a layered state machine that is driven by flags, triggers and direct Play
 * calls and advanced by engine steps. CharacterController supplies a realistic two-layer graph,
 * while OneStateController isolates a single clip where exact timing matters. Tests set inputs,
 * step a known number of frames or seconds, then read the state name, the normalized time or the
 * events recorded by AnimatorTest. Flags and triggers act in the next frame, whereas Play acts at
 * once, so the place of a step between input and check matters. The final group checks the
 * validation of controller data and what an unknown name does at run time.
 */
#include "platform/anim/animator.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "support/engine_fixture.h"

namespace sushi {
namespace {

using ::testing::ElementsAre;
using testing::EngineTest;
using ::testing::HasSubstr;
using State = AnimatorController::State;
using Transition = AnimatorController::Transition;

constexpr float kFrame = Engine::kFixedStep;

// A character: a base layer that walks and sits and eats, and an upper layer that jumps.
std::shared_ptr<AnimatorController> CharacterController() {
  auto controller = std::make_shared<AnimatorController>();
  // Flags are declared with their starting values; a name that is not declared here is ignored
  // when set.
  controller->flags = {{"Movement", false}, {"Sit", false}};
  controller->triggers = {"Eat", "Water Jump"};
  AnimatorController::Layer base;
  base.name = "Base";
  // The first state is where the layer starts, so Idle has to stay in front. The tests of broken
  // controllers also pick states and transitions by index, so a change of order here changes what
  // they break.
  base.states = {
      State{.name = "Idle"},
      State{.name = "Walk", .lengthSeconds = 0.8f},
      State{.name = "Sit"},
      State{.name = "Eat",
            .lengthSeconds = 1.0f,
            .isLooping = false,
            .events = {{0.3f, "Grab"}, {0.8f, "Consume"}}},
  };
  // Tried from top to bottom, at most one a frame. Eating can start from the seat alone, and it
  // returns there without a flag or trigger once its clip has ended.
  base.transitions = {
      Transition{
          .from = "Idle", .to = "Walk", .flags = {{"Movement", true}}, .blendSeconds = 0.25f},
      Transition{.from = "Walk", .to = "Idle", .flags = {{"Movement", false}}},
      Transition{.from = "Idle", .to = "Sit", .flags = {{"Sit", true}}},
      Transition{.from = "Sit", .to = "Idle", .flags = {{"Sit", false}}},
      Transition{.from = "Sit", .to = "Eat", .trigger = "Eat"},
      Transition{.from = "Eat", .to = "Sit", .waitsForEnd = true},
  };
  AnimatorController::Layer actions;
  actions.name = "Actions";
  actions.states = {
      State{.name = "Empty"},
      State{.name = "Jump", .lengthSeconds = 0.5f, .isLooping = false},
      State{.name = "Dive", .lengthSeconds = 0.5f, .isLooping = false},
  };
  // Nothing leads to Jump, so it is reached through Play. The second transition names no source
  // state and so applies from any state. Dive has no way out and stays once entered.
  actions.transitions = {
      Transition{.from = "Jump", .to = "Empty", .waitsForEnd = true},
      Transition{.to = "Dive", .trigger = "Water Jump"},
  };
  controller->layers = {base, actions};
  return controller;
}

// One looping or non-looping state with events, for the timing cases.
std::shared_ptr<AnimatorController> OneStateController(
    float lengthSeconds, bool isLooping, std::vector<AnimatorController::Event> events) {
  // The layer has no transitions, so nothing but Play or a new controller can leave the clip, and
  // its time depends on the steps alone.
  auto controller = std::make_shared<AnimatorController>();
  AnimatorController::Layer layer;
  layer.states = {State{.name = "Clip",
                        .lengthSeconds = lengthSeconds,
                        .isLooping = isLooping,
                        .events = std::move(events)}};
  controller->layers = {layer};
  return controller;
}

class AnimatorTest : public EngineTest {
 protected:
  Animator& MakeAnimator(std::shared_ptr<const AnimatorController> controller) {
    return engine.CreateObject("model").AddComponent<Animator>(std::move(controller));
  }
  // Records each event as "<name>@<normalized time when it fired>" in `fired`.
  void Record(Animator& animator, const std::string& name) {
    // The action outlives this call, so it keeps its own copy of the name; the animator is
    // captured by reference and must outlive its bindings.
    animator.BindEvent(name, [this, &animator, name] {
      fired.push_back(name);
      firedAt.push_back(animator.NormalizedTime());
    });
  }

  // Filled in step: firedAt[i] is the time at which fired[i] was called.
  std::vector<std::string> fired;
  std::vector<float> firedAt;
};

// Flags and transitions --------------------------------------------------------------------------

TEST_F(AnimatorTest, StartsEveryLayerInItsFirstStateWithDefaultFlags) {
  // No frame has run yet, so the starting states must be in place as soon as the component exists.
  Animator& animator = MakeAnimator(CharacterController());
  EXPECT_EQ(animator.layerCount(), 2);
  EXPECT_EQ(animator.CurrentStateName(0), "Idle");
  EXPECT_EQ(animator.CurrentStateName(1), "Empty");
  EXPECT_FALSE(animator.GetBool("Movement"));
}

TEST_F(AnimatorTest, FlagsDriveTransitionsBothWays) {
  Animator& animator = MakeAnimator(CharacterController());
  engine.Step();
  animator.SetBool("Movement", true);
  EXPECT_TRUE(animator.GetBool("Movement"));
  EXPECT_EQ(animator.CurrentStateName(), "Idle") << "transitions are taken in the frame";
  engine.Step();
  EXPECT_EQ(animator.CurrentStateName(), "Walk");
  StepFrames(5);
  EXPECT_EQ(animator.CurrentStateName(), "Walk") << "the flag keeps holding, nothing re-enters";
  // Six frames and not five: the frame that takes the transition already advances the new state.
  // At 1/60 s a frame that is 0.1 / 0.8 = 0.125.
  EXPECT_NEAR(animator.NormalizedTime(), 6 * kFrame / 0.8f, 1e-4f);
  animator.SetBool("Movement", false);
  engine.Step();
  EXPECT_EQ(animator.CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, TransitionsAreTriedInDeclaredOrder) {
  auto controller = std::make_shared<AnimatorController>();
  controller->flags = {{"Go", false}};
  AnimatorController::Layer layer;
  layer.states = {State{.name = "A"}, State{.name = "B"}, State{.name = "C"}};
  // Both transitions hold in A, and the first one wins. In C just the second still applies, which
  // gives the path A, C, B over two frames.
  layer.transitions = {Transition{.from = "A", .to = "C", .flags = {{"Go", true}}},
                       Transition{.to = "B", .flags = {{"Go", true}}}};
  controller->layers = {layer};
  Animator& animator = MakeAnimator(controller);
  animator.SetBool("Go", true);
  engine.Step();
  EXPECT_EQ(animator.CurrentStateName(), "C")
      << "only one transition a frame, the first that holds";
  engine.Step();
  EXPECT_EQ(animator.CurrentStateName(), "B") << "from any state";
  // Go is still set, so the from-any transition into B keeps holding; taking it again would set
  // the time back in every frame.
  const float timeInB = animator.NormalizedTime();
  engine.Step();
  EXPECT_GT(animator.NormalizedTime(), timeInB) << "from-any never restarts the state it leads to";
}

TEST_F(AnimatorTest, TransitionBlendIsReadableForThePose) {
  Animator& animator = MakeAnimator(CharacterController());
  animator.SetBool("Movement", true);
  engine.Step();
  // A snapshot by value, so it has to be fetched again after further steps.
  Animator::LayerPose pose = animator.Pose();
  ASSERT_NE(pose.state, nullptr);
  ASSERT_NE(pose.previous, nullptr);
  EXPECT_EQ(pose.state->name, "Walk");
  EXPECT_EQ(pose.previous->name, "Idle");
  // The blend has run for one frame of its 0.25 s: (1/60) / 0.25 is about 0.067.
  EXPECT_NEAR(pose.weight, kFrame / 0.25f, 1e-4f);
  // A further 0.25 s completes the blend, after which the old state is dropped and the new one has
  // full weight.
  StepSeconds(0.25);
  pose = animator.Pose();
  EXPECT_EQ(pose.previous, nullptr);
  EXPECT_EQ(pose.weight, 1.0f);
}

// Triggers ---------------------------------------------------------------------------------------

TEST_F(AnimatorTest, TriggerIsKeptUntilATransitionFiresAndThenConsumed) {
  Animator& animator = MakeAnimator(CharacterController());
  // Set in Idle, where no transition listens for it, so it has to wait.
  animator.SetTrigger("Eat");
  StepFrames(3);
  EXPECT_TRUE(animator.IsTriggerSet("Eat")) << "no transition from Idle uses it";
  EXPECT_EQ(animator.CurrentStateName(), "Idle");

  // Reaching Eat takes two frames, as a layer takes one transition a frame: Idle to Sit, then Sit
  // to Eat with the waiting trigger.
  animator.SetBool("Sit", true);
  engine.Step();
  EXPECT_EQ(animator.CurrentStateName(), "Sit");
  engine.Step();
  EXPECT_EQ(animator.CurrentStateName(), "Eat");
  EXPECT_FALSE(animator.IsTriggerSet("Eat"));

  // Eat lasts 1.0 s, so 1.1 s covers its end and the transition back.
  StepSeconds(1.1);
  EXPECT_EQ(animator.CurrentStateName(), "Sit") << "eating ends back in the seat";
  StepSeconds(1.0);
  EXPECT_EQ(animator.CurrentStateName(), "Sit") << "a consumed trigger does not fire again";
}

TEST_F(AnimatorTest, ResetTriggerWithdrawsAKeptTrigger) {
  Animator& animator = MakeAnimator(CharacterController());
  animator.SetBool("Sit", true);
  animator.SetTrigger("Eat");
  animator.ResetTrigger("Eat");
  // Two frames would be enough to get from Idle through Sit into Eat, so three leave no doubt that
  // the trigger is gone.
  StepFrames(3);
  EXPECT_EQ(animator.CurrentStateName(), "Sit");
  EXPECT_FALSE(animator.IsTriggerSet("Eat"));
}

TEST_F(AnimatorTest, OneTriggerMovesEveryLayerThatUsesItInTheSameFrame) {
  auto controller = CharacterController();
  // Gives the base layer its own use of the trigger. The trigger may be cleared only after all
  // layers have been tried, or the base layer would use it up before the upper one sees it.
  controller->layers[0].states.push_back(State{.name = "Swim"});
  controller->layers[0].transitions.push_back(Transition{.to = "Swim", .trigger = "Water Jump"});
  Animator& animator = MakeAnimator(controller);
  animator.SetTrigger("Water Jump");
  engine.Step();
  EXPECT_EQ(animator.CurrentStateName(0), "Swim");
  EXPECT_EQ(animator.CurrentStateName(1), "Dive");
  EXPECT_FALSE(animator.IsTriggerSet("Water Jump"));
}

// Playing states ---------------------------------------------------------------------------------

TEST_F(AnimatorTest, PlayOnAnUpperLayerLeavesTheBaseLayerAlone) {
  Animator& animator = MakeAnimator(CharacterController());
  animator.SetBool("Movement", true);
  StepFrames(10);
  const float baseTime = animator.NormalizedTime(0);
  // Play changes the state at once, so the checks below need no step. Starting at layer 1 leaves
  // the walk untouched.
  for (int layer = 1; layer < animator.layerCount(); ++layer) animator.Play("Jump", layer);
  EXPECT_EQ(animator.CurrentStateName(1), "Jump");
  EXPECT_EQ(animator.NormalizedTime(1), 0.0f);
  EXPECT_EQ(animator.CurrentStateName(0), "Walk");
  engine.Step();
  EXPECT_GT(animator.NormalizedTime(0), baseTime);
  // Together with the step above this passes the 0.5 s of Jump, and its waitsForEnd transition
  // leads back to Empty.
  StepSeconds(0.55);
  EXPECT_EQ(animator.CurrentStateName(1), "Empty") << "the jump ends and hands back";
}

TEST_F(AnimatorTest, PlayStartsAtTheGivenTimeAndRestartsTheCurrentState) {
  Animator& animator = MakeAnimator(OneStateController(2.0f, true, {}));
  // A quarter of the 2 s clip, so neither of the start times below can be mistaken for ordinary
  // playback.
  StepSeconds(0.5);
  animator.Play("Clip", 0, 0.5f);
  EXPECT_EQ(animator.NormalizedTime(), 0.5f);
  // Without further arguments Play uses layer 0 and time 0, and restarts the clip even though it
  // is already playing.
  animator.Play("Clip");
  EXPECT_EQ(animator.NormalizedTime(), 0.0f);
}

TEST_F(AnimatorTest, UnknownNamesChangeNothingAndLogNothing) {
  std::vector<std::string> lines;
  engine.log().SetListener(
      [&](DebugLog::Kind, std::string_view text) { lines.emplace_back(text); });
  Animator& animator = MakeAnimator(CharacterController());
  // Moves the time away from 0, so that an unwanted restart would show in the comparison below.
  StepFrames(6);
  const float time = animator.NormalizedTime();

  animator.Play("Nowhere");
  animator.Play("Jump", 0);  // a state of another layer
  animator.Play("Jump", 2);  // a layer that does not exist
  animator.Play("Jump", -1);
  animator.SetBool("Nope", true);
  animator.SetTrigger("Nope");
  animator.ResetTrigger("Nope");

  EXPECT_EQ(animator.CurrentStateName(0), "Idle");
  EXPECT_EQ(animator.NormalizedTime(0), time);
  EXPECT_EQ(animator.CurrentStateName(1), "Empty");
  // Reading an unknown name gives false and not an error, even after an attempt to set it.
  EXPECT_FALSE(animator.GetBool("Nope"));
  EXPECT_FALSE(animator.IsTriggerSet("Nope"));
  EXPECT_EQ(animator.CurrentStateName(5), "");
  EXPECT_TRUE(lines.empty());
}

TEST_F(AnimatorTest, WithoutAControllerEverythingIsHarmless) {
  // There are no layers to play and no declared names to store, so the calls must leave no trace
  // and the step must cope with the missing controller.
  Animator& animator = engine.CreateObject("bare").AddComponent<Animator>();
  animator.SetBool("Movement", true);
  animator.SetTrigger("Eat");
  animator.Play("Idle");
  engine.Step();
  EXPECT_EQ(animator.layerCount(), 0);
  EXPECT_EQ(animator.CurrentStateName(), "");
  EXPECT_FALSE(animator.GetBool("Movement"));
}

// Time, ends and speed ---------------------------------------------------------------------------

struct EndCase {
  bool isLooping;
  double seconds;
  float normalizedTime;
  // For a looping state this means that at least one pass is complete, so it stays true after the
  // wrap: 1.5 s reads 0.5 and has ended.
  bool hasEnded;
};

class AnimatorEnd : public AnimatorTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(AnimatorEnd, LoopingWrapsAndOtherStatesHoldTheirEnd) {
  const EndCase& c = GetParam();
  Animator& animator = MakeAnimator(OneStateController(1.0f, c.isLooping, {}));
  // The clip lasts 1 s, so seconds and normalized time are the same number until the first wrap or
  // the end.
  StepSeconds(c.seconds);
  EXPECT_NEAR(animator.NormalizedTime(), c.normalizedTime, 1e-3f);
  EXPECT_EQ(animator.HasStateEnded(), c.hasEnded);
}

INSTANTIATE_TEST_SUITE_P(Cases, AnimatorEnd,
                         ::testing::Values(EndCase{true, 0.5, 0.5f, false},
                                           EndCase{true, 1.5, 0.5f, true},
                                           EndCase{false, 0.5, 0.5f, false},
                                           EndCase{false, 1.5, 1.0f, true},
                                           EndCase{false, 5.0, 1.0f, true}));

TEST_F(AnimatorTest, SpeedScalesPlaybackAndZeroFreezesIt) {
  Animator& animator = MakeAnimator(CharacterController());
  animator.SetBool("Movement", true);
  engine.Step();
  animator.speed = 2.0f;
  const float before = animator.NormalizedTime();
  StepFrames(6);
  // Six frames at double speed are 0.2 s of clip time, and 0.2 / 0.8 = 0.25. The walk began one
  // frame earlier, so no wrap disturbs the difference.
  EXPECT_NEAR(animator.NormalizedTime() - before, 6 * 2 * kFrame / 0.8f, 1e-4f);

  animator.speed = 0.0f;
  const float frozen = animator.NormalizedTime();
  // Changed while frozen: the flag is stored, but the transition it allows waits until the speed
  // is above 0 again.
  animator.SetBool("Movement", false);
  StepFrames(30);
  EXPECT_EQ(animator.NormalizedTime(), frozen);
  EXPECT_EQ(animator.CurrentStateName(), "Walk") << "a frozen animator takes no transition";
  // The 0.25 s blend into Walk was unfinished when the speed went to 0. The 30 frames last 0.5 s
  // and would have completed it at normal speed.
  EXPECT_NE(animator.Pose().previous, nullptr) << "nor does its blend move on";

  animator.speed = 1.0f;
  engine.Step();
  EXPECT_EQ(animator.CurrentStateName(), "Idle");
}

// Events -----------------------------------------------------------------------------------------

struct EventCase {
  float speed;
  int frames;
  int firstPasses;   // how often "First" (at 0.25) fires
  int secondPasses;  // how often "Second" (at 0.75) fires
};

class AnimatorEvents : public AnimatorTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(AnimatorEvents, FireOncePerPassAtTheirPoint) {
  const EventCase& c = GetParam();
  Animator& animator =
      MakeAnimator(OneStateController(1.0f, true, {{0.25f, "First"}, {0.75f, "Second"}}));
  animator.speed = c.speed;
  Record(animator, "First");
  Record(animator, "Second");
  StepFrames(c.frames);
  int first = 0;
  int second = 0;
  // Clip time covered by one frame. An event fires in the frame that passes its point, so the
  // recorded time may lie up to one such step behind it.
  const float step = kFrame * c.speed;
  for (std::size_t i = 0; i < fired.size(); ++i) {
    const float point = fired[i] == "First" ? 0.25f : 0.75f;
    EXPECT_GE(firedAt[i], point) << fired[i] << " fired early";
    // The small extra allows for rounding in the summed frame times.
    EXPECT_LT(firedAt[i], point + step + 1e-5f) << fired[i] << " fired late";
    (fired[i] == "First" ? first : second) += 1;
  }
  EXPECT_EQ(first, c.firstPasses);
  EXPECT_EQ(second, c.secondPasses);
  // The two points take turns within a looping clip, so the same name twice in a row would mean a
  // skipped or doubled event.
  for (std::size_t i = 1; i < fired.size(); ++i) EXPECT_NE(fired[i], fired[i - 1]);
}

// At 60 frames a second, 150 frames are 2.5 passes: First fires at 0.25, 1.25 and 2.25, Second at
// 0.75 and 1.75.
INSTANTIATE_TEST_SUITE_P(Cases, AnimatorEvents,
                         ::testing::Values(EventCase{1.0f, 10, 0, 0},    // not reached yet
                                           EventCase{1.0f, 50, 1, 1},    // one pass
                                           EventCase{1.0f, 150, 3, 2},   // 2.5 passes
                                           EventCase{2.0f, 75, 3, 2}));  // the same at speed 2

struct WrapCase {
  float stepSeconds;
  int newFirings;
};

TEST_F(AnimatorTest, EventsFireAcrossALoopWrapOncePerPassEvenInLongFrames) {
  // The cases run on this one animator and add up, so their order matters: later steps start where
  // the earlier ones stopped.
  Animator& animator = MakeAnimator(OneStateController(1.0f, true, {{0.9f, "Late"}}));
  int firings = 0;
  animator.BindEvent("Late", [&] { ++firings; });
  const WrapCase cases[] = {
      {0.85f, 0},  // to 0.85
      {0.2f, 1},   // to 1.05, across the point and the wrap
      {0.8f, 0},   // to 1.85
      {2.1f, 3},   // to 3.95: 1.9, 2.9 and 3.9
  };
  for (const WrapCase& c : cases) {
    const int before = firings;
    // A single frame of the given length. The last one spans more than two passes, so the point
    // has to be counted for every pass and not once a frame.
    engine.Step(c.stepSeconds);
    EXPECT_EQ(firings - before, c.newFirings) << "step of " << c.stepSeconds << " s";
  }
}

TEST_F(AnimatorTest, EventsAtTheStartFireOnEntryAndAtEachWrap) {
  Animator& animator =
      MakeAnimator(OneStateController(0.5f, true, {{0.0f, "Start"}, {1.0f, "End"}}));
  Record(animator, "Start");
  Record(animator, "End");
  // The clip lasts 0.5 s and 70 frames about 1.17 s. Start fires on entry and at two wraps, End at
  // the same two wraps: the end of one pass and the start of the next are one moment, yet both
  // events count.
  StepFrames(70);  // 2.33 passes
  EXPECT_EQ(std::count(fired.begin(), fired.end(), "Start"), 3);
  EXPECT_EQ(std::count(fired.begin(), fired.end(), "End"), 2);
  EXPECT_EQ(fired.front(), "Start");
}

TEST_F(AnimatorTest, EventsOfOneFrameFireInTimeOrderWhateverTheirDeclaredOrder) {
  Animator& animator =
      MakeAnimator(OneStateController(1.0f, false, {{0.75f, "Late"}, {0.25f, "Early"}}));
  Record(animator, "Late");
  Record(animator, "Early");
  // One frame passes both points of the clip, so the order comes from the animator and not from
  // the stepping.
  engine.Step(1.5f);
  EXPECT_THAT(fired, ElementsAre("Early", "Late"));
}

TEST_F(AnimatorTest, AStateThatDoesNotLoopPassesItsEventsOnce) {
  Animator& animator =
      MakeAnimator(OneStateController(0.5f, false, {{0.0f, "Begin"}, {1.0f, "Done"}}));
  Record(animator, "Begin");
  Record(animator, "Done");
  // Four times the length of the clip: holding the end must not fire Done again in each frame.
  StepSeconds(2.0);
  EXPECT_THAT(fired, ElementsAre("Begin", "Done"));
}

TEST_F(AnimatorTest, EatingCallsGrabThenConsumeOncePerMeal) {
  Animator& animator = MakeAnimator(CharacterController());
  Record(animator, "Grab");
  Record(animator, "Consume");
  animator.SetBool("Sit", true);
  // Brings the character into the seat before the first meal is triggered.
  StepFrames(2);
  for (int meal = 0; meal < 2; ++meal) {
    animator.SetTrigger("Eat");
    // Covers the 1 s meal and the return to Sit, so the next trigger finds the character seated
    // again.
    StepSeconds(1.5);
  }
  EXPECT_THAT(fired, ElementsAre("Grab", "Consume", "Grab", "Consume"));
}

TEST_F(AnimatorTest, AnActionThatPlaysAnotherStateEndsThePass) {
  Animator& animator = MakeAnimator(CharacterController());
  animator.SetBool("Sit", true);
  StepFrames(2);
  animator.BindEvent("Grab", [&] {
    fired.push_back("Grab");
    animator.Play("Idle");
  });
  Record(animator, "Consume");
  animator.SetTrigger("Eat");
  // Enters Eat with a short frame, so that the long one below starts just after the beginning and
  // passes 0.3 and 0.8 together.
  engine.Step();
  engine.Step(2.0f);  // one long frame passing both points
  EXPECT_THAT(fired, ElementsAre("Grab"));
  // Checked without another step: Sit is still set, so the next frame would lead from Idle back to
  // the seat.
  EXPECT_EQ(animator.CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, AnActionMayReplaceTheController) {
  Animator& animator =
      MakeAnimator(OneStateController(1.0f, true, {{0.1f, "Swap"}, {0.2f, "After"}}));
  // Swaps the controller while the animator is still working through events of the old one. After
  // belongs to the old clip and must be dropped, although the same frame passes its point.
  animator.BindEvent("Swap", [&] { animator.SetController(CharacterController()); });
  Record(animator, "After");
  engine.Step(0.5f);
  EXPECT_TRUE(fired.empty());
  EXPECT_EQ(animator.CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, SeveralActionsShareAnEventInBindingOrder) {
  Animator& animator = MakeAnimator(OneStateController(1.0f, false, {{0.5f, "Hit"}}));
  animator.BindEvent("Hit", [&] { fired.push_back("one"); });
  animator.BindEvent("Hit", [&] { fired.push_back("two"); });
  // The clip has no event of this name, so binding it is allowed and has no effect.
  animator.BindEvent("Unused", [&] { fired.push_back("never"); });
  StepSeconds(1.0);
  EXPECT_THAT(fired, ElementsAre("one", "two"));
}

// Controller data --------------------------------------------------------------------------------

TEST(AnimatorControllerProblems, ASoundControllerHasNone) {
  EXPECT_TRUE(CharacterController()->Problems().empty());
}

TEST(AnimatorControllerProblems, EachNamesThePlaceAndTheName) {
  struct Case {
    // Breaks one thing in a sound controller. A plain function pointer is enough because the
    // lambdas below capture nothing.
    void (*spoil)(AnimatorController&);
    const char* expected;
  };
  // The indices refer to CharacterController: transition 0 of the base layer is Idle to Walk, and
  // state 3 is Eat. Renaming Dive or clearing the states also leaves transitions without their
  // target, yet the cause in the state list has to be reported first.
  const Case cases[] = {
      {[](AnimatorController& c) { c.layers[0].transitions[0].to = "Run"; },
       "unknown state \"Run\""},
      {[](AnimatorController& c) { c.layers[0].transitions[0].from = "Stand"; },
       "unknown state \"Stand\""},
      {[](AnimatorController& c) { c.layers[0].transitions[0].flags[0].flag = "Moving"; },
       "undeclared flag \"Moving\""},
      {[](AnimatorController& c) { c.layers[1].transitions[1].trigger = "Jump In"; },
       "undeclared trigger \"Jump In\""},
      {[](AnimatorController& c) { c.layers[0].states[3].events[0].normalizedTime = 1.5f; },
       "event \"Grab\" at 1.5 lies outside 0..1"},
      {[](AnimatorController& c) { c.layers[1].states[2].name = "Jump"; },
       "state \"Jump\" is declared twice"},
      {[](AnimatorController& c) { c.layers[1].states.clear(); }, "has no states"},
  };
  for (const Case& c : cases) {
    // Built anew for each case, so that the damage of one does not show up in the next.
    auto controller = CharacterController();
    c.spoil(*controller);
    const std::vector<std::string> problems = controller->Problems();
    // Stops here when the list is empty, because front() on an empty vector is undefined.
    ASSERT_FALSE(problems.empty()) << c.expected;
    EXPECT_THAT(problems.front(), HasSubstr(c.expected));
    EXPECT_THAT(problems.front(), HasSubstr("layer "));
  }
}

TEST_F(AnimatorTest, ATransitionWithAnUnknownNameIsNeverTaken) {
  auto controller = CharacterController();
  // Movement is still declared and gets set below, but the transition now asks for a flag that
  // does not exist. Such a condition never holds, so the faulty transition is skipped while the
  // animator keeps running.
  controller->layers[0].transitions[0].flags[0].flag = "Moving";
  Animator& animator = MakeAnimator(controller);
  animator.SetBool("Movement", true);
  StepFrames(3);
  EXPECT_EQ(animator.CurrentStateName(), "Idle");
}

}  // namespace
}  // namespace sushi
