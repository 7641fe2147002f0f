/*
 * Runs tweens inside a real engine, one frame at a time, and checks how they end and what they
 * leave behind. Tests start tweens on the fixture's objects, step the engine, and then compare the
 * value on the target, the runner's counts and a log that completion callbacks write into. The
 * log's order and length show which callbacks ran, in what order and how often. Frame counts are
 * worked out from durations at 60 frames per second, so a change to the engine's default step
 * would shift the expected end frames.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/tween/fadable.h"
#include "support/fading_image.h"

// How tweens end: completion, kills, callbacks that start and kill tweens, destroyed targets.

namespace sushi {
namespace {

constexpr int kFramesPerSecond = 60;

using testing::FadingImage;

class TweensTest : public ::testing::Test {
 protected:
  void StepFrames(int count) {
    for (int i = 0; i < count; ++i) engine.Step();
  }
  // A callback that writes `name` into the log.
  std::function<void()> Logs(std::string name) {
    return [this, name] { log.push_back(name); };
  }

  Engine engine;
  TweenRunner& tweens = engine.tweens();
  GameObject& box = engine.CreateObject("box");
  GameObject& crate = engine.CreateObject("crate");
  FadingImage& image = engine.CreateObject("image").AddComponent<FadingImage>();
  std::vector<std::string> log;
};

const glm::vec3 kFar(10.0f, 0.0f, 0.0f);

TEST_F(TweensTest, CompletesOnceAtItsDurationAndIsGoneAfterThatUpdate) {
  tweens.Move(box, kFar, 0.5f).OnComplete(Logs("box"));
  EXPECT_EQ(tweens.Count(), 1u);
  EXPECT_EQ(tweens.CountOf(box), 1u);
  // 29 of the 30 frames that 0.5 s takes, so the single step after it is the one that ends the
  // tween.
  StepFrames(kFramesPerSecond / 2 - 1);
  EXPECT_TRUE(log.empty());
  engine.Step();
  EXPECT_EQ(log, std::vector<std::string>{"box"});
  EXPECT_EQ(tweens.Count(), 0u);
  StepFrames(kFramesPerSecond);
  EXPECT_EQ(log.size(), 1u);
}

// Starts a tween in one of its frame calls at a given frame time, and notes when it completes.
class TweenStarter : public Component {
 public:
  enum class Phase { Update, LateUpdate };
  TweenStarter(Phase phase, double at) : phase_(phase), at_(at) {}

  void Update() override {
    if (phase_ == Phase::Update) StartAtTime();
  }
  void LateUpdate() override {
    if (phase_ == Phase::LateUpdate) StartAtTime();
  }

  double startedAt = -1.0;
  double completedAt = -1.0;

 private:
  void StartAtTime() {
    // Starts once: startedAt stays negative until then. The clock is a sum of frame steps and may
    // fall a hair short of at_, so without the 1e-9 the start could slip to the next frame.
    if (startedAt >= 0.0 || engine().clock().time() + 1e-9 < at_) return;
    startedAt = engine().clock().time();
    engine().tweens().Move(gameObject(), kFar, 0.5f).OnComplete([this] {
      completedAt = engine().clock().time();
    });
  }

  Phase phase_;
  double at_;
};

TEST_F(TweensTest, ATweenMadeDuringAFrameCompletesItsDurationAfterThatFrame) {
  for (const auto phase : {TweenStarter::Phase::Update, TweenStarter::Phase::LateUpdate}) {
    // Taken from the current clock, since the second round begins about a second in. The start
    // falls on frame 12 of the round and the end on frame 42, both within the 60 frames stepped.
    const double at = engine.clock().time() + 0.2;
    TweenStarter& starter = engine.CreateObject("starter").AddComponent<TweenStarter>(phase, at);
    StepFrames(kFramesPerSecond);
    EXPECT_NEAR(starter.startedAt, at, 1e-9);
    EXPECT_NEAR(starter.completedAt, at + 0.5, 1e-9) << "0.5 s after the frame it was made in";
    engine.Destroy(starter.gameObject());
    engine.Step();
  }
}

TEST_F(TweensTest, ATweenDueInTheFrameItsTargetIsDestroyedNeverCallsBack) {
  tweens.Move(box, kFar, 0.5f).OnComplete(Logs("box"));
  tweens.Fade(image, 0.0f, 0.5f).OnComplete(Logs("image"));
  StepFrames(kFramesPerSecond / 2 - 1);
  // Queued for destruction in the frame the tweens would end, before the tweens' turn.
  engine.Destroy(box);
  engine.Destroy(image);
  // The count drops at the Destroy calls themselves, before the frame that carries out the
  // destruction.
  EXPECT_EQ(tweens.Count(), 0u);
  engine.Step();
  EXPECT_TRUE(log.empty());
}

// Steps that add up a little short of the duration in floating point (0.1 s three times is
// less than 0.3 s) still end the tween on the step that reaches it.
struct StepCase {
  float stepSeconds;
  float durationSeconds;
  int steps;
};

void PrintTo(const StepCase& c, std::ostream* os) {
  *os << c.steps << " steps of " << c.stepSeconds << " s";
}

class TweenEndStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(TweenEndStep, EndsOnTheStepThatReachesItsDuration) {
  const StepCase& c = GetParam();
  Engine engine;
  GameObject& box = engine.CreateObject("box");
  Tween& tween = engine.tweens().Move(box, kFar, c.durationSeconds);
  for (int i = 1; i < c.steps; ++i) engine.Step(c.stepSeconds);
  // One step short of the end, such as 0.2 s of 0.3 s: the tween must not end early because of a
  // tolerance.
  EXPECT_TRUE(tween.IsRunning());
  engine.Step(c.stepSeconds);
  // Compared exactly: the last step must write the end value itself, not a value interpolated near
  // it.
  EXPECT_EQ(box.transform().position(), kFar);
  EXPECT_EQ(engine.tweens().Count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(TweenEndSteps, TweenEndStep,
                         ::testing::Values(StepCase{Engine::kFixedStep, 1.0f, 60},
                                           StepCase{0.1f, 0.3f, 3}, StepCase{0.02f, 0.1f, 5},
                                           StepCase{0.033f, 0.165f, 5}));

TEST_F(TweensTest, AnEndedTweenKeepsItsStateUntilTheNextUpdateIsOver) {
  Tween& killed = tweens.Move(box, kFar, 1.0f);
  tweens.Kill(box);
  Tween& started = tweens.Move(crate, kFar, 1.0f);
  // The killed tween's storage is not handed to the next one straight away, so the reference from
  // before the kill still reads its own state.
  EXPECT_NE(&killed, &started);
  EXPECT_TRUE(killed.IsKilled());

  // Inside an update: one tween completes, the next one's callback kills a third and starts more.
  Tween& first = tweens.Scale(box, 2.0f, 0.0f);
  Tween& third = tweens.Fade(image, 0.0f, 1.0f);
  tweens.Scale(crate, 2.0f, 0.0f).OnComplete([&] {
    tweens.Kill(image);
    for (int i = 0; i < 4; ++i) {
      EXPECT_NE(&tweens.Move(box, kFar, 1.0f), &third);
    }
    EXPECT_TRUE(first.IsCompleted());
    EXPECT_TRUE(third.IsKilled());
  });
  engine.Step();
  // The crate's move from before the update and the four moves from the callback: 1 + 4. The two
  // scales and the fade are gone.
  EXPECT_EQ(tweens.Count(), 5u);
}

TEST_F(TweensTest, KillWithCompletionSetsTheEndValueAndCallsBackOnce) {
  Tween& tween = tweens.Move(box, kFar, 1.0f).OnComplete(Logs("box"));
  StepFrames(10);
  // Works at once, with no step needed: the position, the log and the count are checked right
  // after the call.
  tweens.Kill(box, true);
  EXPECT_EQ(box.transform().position(), kFar);
  EXPECT_EQ(log, std::vector<std::string>{"box"});
  EXPECT_TRUE(tween.IsCompleted());
  EXPECT_EQ(tweens.CountOf(box), 0u);

  tweens.Kill(box, true);
  StepFrames(kFramesPerSecond);
  EXPECT_EQ(log.size(), 1u);
  EXPECT_EQ(box.transform().position(), kFar);
}

TEST_F(TweensTest, KillWithoutCompletionLeavesTheValueAndNeverCallsBack) {
  Tween& tween = tweens.Move(box, kFar, 1.0f).OnComplete(Logs("box"));
  StepFrames(10);
  const glm::vec3 halted = box.transform().position();
  // Makes sure the tween had moved the box; otherwise the comparison with the halted position
  // would pass even if nothing had ever run.
  ASSERT_GT(halted.x, 0.0f);
  tweens.Kill(box);
  EXPECT_TRUE(tween.IsKilled());
  tweens.Kill(box);
  StepFrames(kFramesPerSecond);
  EXPECT_EQ(box.transform().position(), halted);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(tweens.Count(), 0u);
}

TEST_F(TweensTest, KillFindsOnlyItsOwnTarget) {
  tweens.Move(box, kFar, 1.0f).OnComplete(Logs("box"));
  tweens.Move(crate, kFar, 1.0f).OnComplete(Logs("crate"));
  tweens.Fade(image, 0.0f, 1.0f).OnComplete(Logs("image"));
  // The image's object is not the fade's target: the image component is.
  tweens.Kill(image.gameObject(), true);
  tweens.Kill(box, true);
  EXPECT_EQ(log, std::vector<std::string>{"box"});
  EXPECT_EQ(tweens.CountOf(crate), 1u);
  EXPECT_EQ(tweens.CountOf(image), 1u);
  StepFrames(kFramesPerSecond);
  EXPECT_EQ(log, (std::vector<std::string>{"box", "crate", "image"}));
}

TEST_F(TweensTest, CompletionsRunInStartOrder) {
  // Same end frame, started in an order that is neither by object nor by kind.
  tweens.Scale(crate, 2.0f, 0.5f).OnComplete(Logs("crate scale"));
  tweens.Move(box, kFar, 0.5f).OnComplete(Logs("box move"));
  tweens.Fade(image, 0.0f, 0.5f).OnComplete(Logs("image fade"));
  tweens.Rotate(crate, {0.0f, 90.0f, 0.0f}, 0.5f).OnComplete(Logs("crate rotate"));
  StepFrames(kFramesPerSecond / 2);
  EXPECT_EQ(log,
            (std::vector<std::string>{"crate scale", "box move", "image fade", "crate rotate"}));
}

// The second move has the shortest duration, yet it finishes last because a kill goes by start
// order. Its x of 2 therefore overwrites the first move's 1; ordering by time left would leave the
// box at 1.
TEST_F(TweensTest, KillWithCompletionFinishesInStartOrderSoTheLastStartedEndValueStays) {
  tweens.Move(box, {1.0f, 0.0f, 0.0f}, 1.0f).OnComplete(Logs("first"));
  tweens.Scale(box, 3.0f, 2.0f).OnComplete(Logs("scale"));
  tweens.Move(box, {2.0f, 0.0f, 0.0f}, 0.5f).OnComplete(Logs("second"));
  StepFrames(5);
  tweens.Kill(box, true);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "scale", "second"}));
  EXPECT_EQ(box.transform().position(), glm::vec3(2.0f, 0.0f, 0.0f));
  EXPECT_EQ(box.transform().localScale(), glm::vec3(3.0f));
}

// A squash-and-stretch: each stage starts the next when it completes.
TEST_F(TweensTest, KillWithCompletionFollowsAChainOnTheSameTargetToItsEnd) {
  tweens.Scale(box, {1.1f, 0.9f, 1.1f}, 0.08f).OnComplete([this] {
    log.push_back("squash");
    tweens.Scale(box, {0.95f, 1.05f, 0.95f}, 0.14f).OnComplete([this] {
      log.push_back("stretch");
      tweens.Scale(box, 1.0f, 0.18f).OnComplete(Logs("rest"));
    });
  });
  // Two frames are about 0.033 s, still within the 0.08 s squash, so one stage exists when the
  // kill comes. The kill must also finish the stages that its own callbacks start.
  StepFrames(2);
  tweens.Kill(box, true);
  EXPECT_EQ(log, (std::vector<std::string>{"squash", "stretch", "rest"}));
  EXPECT_EQ(box.transform().localScale(), glm::vec3(1.0f));
  EXPECT_EQ(tweens.Count(), 0u);
}

TEST_F(TweensTest, KillWithCompletionCutsAChainThatNeverEnds) {
  for (const bool isKillingAgain : {false, true}) {
    SCOPED_TRACE(isKillingAgain ? "each lap kills again" : "each lap restarts");
    int laps = 0;
    // Captures itself by reference so that a lap can start another. It and the counter live for
    // one round only, so no tween may hold it after the round; the zero count below makes sure of
    // that.
    std::function<void()> lap = [&] {
      ++laps;
      tweens.Move(box, glm::vec3(static_cast<float>(laps), 0.0f, 0.0f), 1.0f).OnComplete(lap);
      if (isKillingAgain) tweens.Kill(box, true);
    };
    tweens.Move(box, kFar, 1.0f).OnComplete(lap);
    tweens.Kill(box, true);
    EXPECT_GT(laps, 1);
    EXPECT_EQ(tweens.CountOf(box), 0u);
    const int lapsAtKill = laps;
    StepFrames(kFramesPerSecond * 2);
    EXPECT_EQ(laps, lapsAtKill);
  }
}

TEST_F(TweensTest, CallbacksMayKillTweensAheadAndBehindInTheSameUpdate) {
  // Start order matters here: when the box's callback runs, the crate's tween has ended and the
  // image's has not had its turn in this frame, though all three are due.
  Tween& before = tweens.Move(crate, kFar, 0.5f).OnComplete(Logs("crate"));
  tweens.Move(box, kFar, 0.5f).OnComplete([&] {
    log.push_back("box");
    // Finished earlier in this update: still readable, and killing it again changes nothing.
    EXPECT_TRUE(before.IsCompleted());
    tweens.Kill(crate, true);
    tweens.Kill(image);
    // The box's own tween is the one calling back, so killing it with completion here must not
    // call back a second time.
    tweens.Kill(box, true);
  });
  tweens.Fade(image, 0.0f, 0.5f).OnComplete(Logs("image"));
  StepFrames(kFramesPerSecond / 2);
  EXPECT_EQ(log, (std::vector<std::string>{"crate", "box"}));
  EXPECT_GT(image.alpha(), 0.0f) << "killed before it reached its end";
  StepFrames(kFramesPerSecond);
  EXPECT_EQ(log.size(), 2u);
  EXPECT_EQ(tweens.Count(), 0u);
}

TEST_F(TweensTest, KillAllKillsEverythingWithoutCallingBack) {
  tweens.Move(box, kFar, 1.0f).OnComplete(Logs("box"));
  tweens.Scale(crate, 0.0f, 0.0f).OnComplete(Logs("crate"));
  tweens.Fade(image, 0.0f, 1.0f).OnComplete(Logs("image"));
  StepFrames(1);
  EXPECT_EQ(log, std::vector<std::string>{"crate"});
  const glm::vec3 halted = box.transform().position();
  const float alpha = image.alpha();
  tweens.KillAll();
  EXPECT_EQ(tweens.Count(), 0u);
  tweens.KillAll();
  StepFrames(kFramesPerSecond * 2);
  EXPECT_EQ(log, std::vector<std::string>{"crate"});
  EXPECT_EQ(box.transform().position(), halted);
  EXPECT_EQ(image.alpha(), alpha);
}

// A scene switch: when the screen is dark, every tween goes and the next scene's start new ones.
TEST_F(TweensTest, KillAllFromACallbackSparesTweensStartedAfterIt) {
  // Started before the fade, while the crate's move is started after it, so KillAll has a tween on
  // both sides of the running callback. Both would end at 2 s, within the 3 s stepped, and would
  // show in the log if they survived.
  tweens.Move(box, kFar, 2.0f).OnComplete(Logs("box"));
  tweens.Fade(image, 1.0f, 0.5f).OnComplete([&] {
    tweens.KillAll();
    tweens.Fade(image, 0.0f, 0.5f).OnComplete(Logs("faded in"));
  });
  tweens.Move(crate, kFar, 2.0f).OnComplete(Logs("crate"));
  StepFrames(kFramesPerSecond * 3);
  EXPECT_EQ(log, std::vector<std::string>{"faded in"});
  EXPECT_EQ(image.alpha(), 0.0f);
}

TEST_F(TweensTest, ZeroDurationCompletesOnTheNextUpdate) {
  tweens.Scale(box, 0.0f, 0.0f).OnComplete(Logs("box"));
  // Starting a tween writes nothing, not even with no duration: the value and the callback wait
  // for the runner's turn.
  EXPECT_EQ(box.transform().localScale(), glm::vec3(1.0f));
  EXPECT_TRUE(log.empty());
  engine.Step();
  EXPECT_EQ(box.transform().localScale(), glm::vec3(0.0f));
  EXPECT_EQ(log, std::vector<std::string>{"box"});
}

// The scene transition: drop a running fade, snap to opaque at once, then clear over 0.5 s.
TEST_F(TweensTest, CallbackStartsANewTweenOnItsTargetFromTheCurrentValueNextUpdate) {
  image.setAlpha(0.3f);
  tweens.Fade(image, 0.8f, 1.0f).OnComplete(Logs("superseded"));
  StepFrames(3);
  // Needed because a new tween does not replace one already running on the same target; both fades
  // would go on writing the alpha.
  tweens.Kill(image);
  Tween* second = nullptr;
  tweens.Fade(image, 1.0f, 0.0f).OnComplete([&] {
    second = &tweens.Fade(image, 0.0f, 0.5f).OnComplete(Logs("clear"));
  });

  engine.Step();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(image.alpha(), 1.0f) << "the second fade waits for the next update";
  EXPECT_TRUE(second->IsRunning());

  // 15 frames are 0.25 s, half the duration. Out-quad gives 1 - (1 - 0.5)² = 0.75 of the way, so
  // the alpha has gone from 1 to 0.25.
  StepFrames(kFramesPerSecond / 4);
  EXPECT_NEAR(image.alpha(), 0.25f, 1e-4f) << "out-quad from 1 to 0, at half time";
  StepFrames(kFramesPerSecond / 4);
  EXPECT_EQ(image.alpha(), 0.0f);
  EXPECT_EQ(log, std::vector<std::string>{"clear"});
}

TEST_F(TweensTest, DestroyedTargetsTakeTheirTweensWithoutCallingBack) {
  GameObject& parent = engine.CreateObject("parent");
  GameObject& child = engine.CreateObject("child", &parent);
  tweens.Move(child, kFar, 1.0f).OnComplete(Logs("child"));
  Tween& fade = tweens.Fade(image, 0.0f, 1.0f).OnComplete(Logs("image"));
  tweens.Move(box, kFar, 1.0f).OnComplete(Logs("box"));
  StepFrames(5);

  // Only the parent is named, yet the child's move must end too. The image is destroyed as a
  // component, which is how its fade is keyed.
  engine.Destroy(parent);
  engine.Destroy(image);
  engine.Step();  // both are gone at the end of this frame
  EXPECT_TRUE(fade.IsKilled());
  EXPECT_EQ(tweens.Count(), 1u);
  tweens.Kill(box, true);
  StepFrames(kFramesPerSecond);
  EXPECT_EQ(log, std::vector<std::string>{"box"});
  EXPECT_EQ(tweens.Count(), 0u);
}

}  // namespace
}  // namespace sushi
