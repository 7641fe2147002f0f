/*
 * Feeds scripted pointer events to a held button and checks how often onHeld fires and which
 * values onProgress reports. Pushed events take effect in the next engine.Step(), so the tests
 * push, step, and then read held, progress() or the recorded reports. Time is counted in frames,
 * 60 to the second, and the expected values put a full hold at two seconds, or 120 frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_event_system.h"
#include "platform/ui/ui_hold.h"
#include "platform/ui/ui_rect.h"

// A button that acts only when held: how long a finger must stay down, and what cancels it.

namespace sushi {
namespace {

// A screen at the reference size with one held button covering its top-left corner.
class UiHoldTest : public ::testing::Test {
 protected:
  UiHoldTest() {
    engine.log().SetEchoToStderr(false);
    GameObject& object = engine.CreateObject("reset", &canvas.gameObject());
    UiRect& rect = object.AddComponent<UiRect>();
    // Pivot {0, 1} is the top-left corner, so putting it on window pixel (0, 0) makes the button
    // span 0 to 100 on both axes. Push's default {50, 50} lies inside it and {300, 300} outside.
    rect.setPivot({0, 1});
    rect.setSizeDelta({100, 100});
    rect.transform().setPosition({0, 0, 0});
    button = &object.AddComponent<UiButton>();
    hold = &object.AddComponent<UiHold>();
    hold->onHeld.Subscribe([this] {
      ++held;
      progressWhenHeld = hold->progress();
    });
    hold->onProgress.Subscribe([this](float value) { reported.push_back(value); });
    engine.Step();
  }

  void Push(PointerEvent::Type type, glm::vec2 at = {50, 50}) {
    engine.input().PushPointer({type, 0, at});
  }
  void StepSeconds(double seconds) {
    // Adding 0.5 before the cast rounds to the nearest frame, so a product such as 1.9 * 60 gives
    // 114 even if it lands just below.
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) engine.Step();
  }

  // Must stay declared before events and canvas, whose initializers use it: members are
  // initialized in declaration order.
  Engine engine;
  UiEventSystem& events = engine.CreateObject("events").AddComponent<UiEventSystem>();
  Canvas& canvas = engine.CreateObject("canvas").AddComponent<Canvas>();
  UiButton* button = nullptr;
  UiHold* hold = nullptr;
  int held = 0;
  // Starts at -1 so that a later 0 can only have been stored by the onHeld callback.
  float progressWhenHeld = -1.0f;
  std::vector<float> reported;
};

TEST_F(UiHoldTest, ActsOnceWhenHeldLongEnoughAndNeverOnAnEarlierLift) {
  struct Case {
    double holdFor;
    int expected;
  };
  for (const Case& c : {Case{1.9, 0}, Case{2.0, 1}, Case{5.0, 1}}) {
    held = 0;
    Push(PointerEvent::Type::Down);
    // The press gets a frame of its own, so holdFor counts from the finger being down. At 1.9 s
    // that is 114 frames; the 30 run after the lift would pass 120 if the hold lived on.
    engine.Step();
    StepSeconds(c.holdFor);
    Push(PointerEvent::Type::Up);
    StepSeconds(0.5);
    EXPECT_EQ(held, c.expected) << "held for " << c.holdFor << " s";
  }
}

TEST_F(UiHoldTest, ATapOrAPressByNameNeverHolds) {
  Push(PointerEvent::Type::Down);
  Push(PointerEvent::Type::Up);
  StepSeconds(3.0);
  EXPECT_TRUE(button->Tap());
  StepSeconds(3.0);
  EXPECT_EQ(held, 0);
}

TEST_F(UiHoldTest, AButtonTurningUnclickableOrTheHoldDisabledCancelsIt) {
  Push(PointerEvent::Type::Down);
  StepSeconds(1.0);
  button->isInteractable = false;
  // One locked frame is enough to cancel. The finger stays down for 120 more frames after
  // unlocking, so a hold that resumed or restarted without a new press would act.
  engine.Step();
  button->isInteractable = true;
  StepSeconds(2.0);
  EXPECT_EQ(held, 0) << "locked while held";

  Push(PointerEvent::Type::Up);
  Push(PointerEvent::Type::Down);
  StepSeconds(1.0);
  // No frame runs between these two calls, so the cancel can't rely on a step seeing the hold
  // disabled.
  hold->setEnabled(false);
  hold->setEnabled(true);
  StepSeconds(2.0);
  EXPECT_EQ(held, 0) << "disabled while held";
}

TEST_F(UiHoldTest, SlidingOffTheButtonOrTheEventSystemGoingAwayCancelsIt) {
  Push(PointerEvent::Type::Down);
  StepSeconds(1.0);
  // Both moves are queued for the same frame; looking only at the pointer's last position would
  // miss the slide.
  Push(PointerEvent::Type::Move, {300, 300});
  Push(PointerEvent::Type::Move, {50, 50});  // back on: the hold has already let go
  StepSeconds(2.0);
  Push(PointerEvent::Type::Up);
  engine.Step();
  EXPECT_EQ(held, 0) << "slid off";

  Push(PointerEvent::Type::Down);
  StepSeconds(1.0);
  events.setEnabled(false);
  StepSeconds(2.0);
  EXPECT_EQ(held, 0) << "the event system let go of the press";
}

TEST_F(UiHoldTest, ProgressFillsWithTheHeldTimeAndIsBackAtZeroWhenTheHoldActs) {
  EXPECT_EQ(hold->progress(), 0.0f);
  Push(PointerEvent::Type::Down);
  engine.Step();  // the finger goes down
  EXPECT_EQ(hold->progress(), 0.0f) << "nothing held yet";
  StepSeconds(0.5);
  EXPECT_NEAR(hold->progress(), 0.25f, 1e-4f);
  StepSeconds(1.0);
  EXPECT_NEAR(hold->progress(), 0.75f, 1e-4f);
  // 30 + 60 frames; the frame that took the press reported nothing.
  ASSERT_EQ(reported.size(), 90u) << "one report a frame";
  EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));
  StepSeconds(0.5);
  EXPECT_EQ(held, 1);
  EXPECT_EQ(progressWhenHeld, 0.0f) << "the hold is over as it acts";
  EXPECT_EQ(reported.back(), 0.0f);
  // The report before the closing zero is at least 119/120, about 0.992.
  EXPECT_GT(reported[reported.size() - 2], 0.99f);
  const std::size_t count = reported.size();
  StepSeconds(1.0);  // still down, nothing more to tell
  Push(PointerEvent::Type::Up);
  engine.Step();
  EXPECT_EQ(reported.size(), count);
}

TEST_F(UiHoldTest, EveryWayOfLettingGoEarlyEmptiesTheProgressAtOnce) {
  struct Case {
    const char* name;
    std::function<void()> letGo;
  };
  const Case cases[] = {
      {"lifted", [this] { Push(PointerEvent::Type::Up); }},
      {"slid off",
       [this] {
         Push(PointerEvent::Type::Move, {300, 300});
       }},
      {"locked", [this] { button->isInteractable = false; }},
      {"disabled", [this] { hold->setEnabled(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Push(PointerEvent::Type::Down);
    StepSeconds(1.0);
    ASSERT_GT(hold->progress(), 0.4f);
    reported.clear();
    c.letGo();
    engine.Step();
    EXPECT_EQ(hold->progress(), 0.0f);
    // Exactly one report: the frame that lets go must not send a growing value before the zero.
    EXPECT_EQ(reported, std::vector<float>{0.0f});
    // Ready for the next case.
    button->isInteractable = true;
    hold->setEnabled(true);
    Push(PointerEvent::Type::Up);
    StepSeconds(0.1);
  }
  EXPECT_EQ(held, 0);
}

TEST(UiHold, WithoutAButtonIsAnErrorNamingTheObject) {
  Engine engine;
  std::vector<std::string> errors;
  engine.log().SetEchoToStderr(false);
  // Set before the component is added, because the error is expected without any step. The text is
  // copied into a string to outlive the callback.
  engine.log().SetListener([&errors](DebugLog::Kind kind, std::string_view text) {
    if (kind == DebugLog::Kind::Error) errors.emplace_back(text);
  });
  engine.CreateObject("lonely").AddComponent<UiHold>();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("lonely"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace sushi
