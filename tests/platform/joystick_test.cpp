/*
 * Feeds pointer events and key states into the engine's input and checks what the stick reports.
 * Each pointer event gets a frame of its own, so the stick has handled it before a test reads the
 * value; keys and the override are set without a frame and read straight back. One stick serves
 * all the table cases of a test, so a case must leave it released. Expected values are the drag
 * divided by the range, with y turned to point up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/joystick.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_event_system.h"
#include "support/engine_fixture.h"

// The on-screen stick: fed by presses that hit no UI and by the keys, shaped by its dead zone,
// range and snapping, overridden by the scenario. The window is half the reference size, so the
// default range of 160 reference pixels is 80 window pixels.

namespace sushi {
namespace {

constexpr glm::vec2 kBase{270.0f, 700.0f};

class JoystickTest : public testing::EngineTest {
 protected:
  JoystickTest() {
    // The members below are built before this body runs, so the canvas already exists when the
    // window size changes and is refreshed to take it up.
    engine.input().SetScreenSize({540, 960});
    canvas.Refresh();
  }

  void Push(PointerEvent::Type type, glm::vec2 at, int id = 0) {
    engine.input().PushPointer({type, id, at});
    engine.Step();
  }
  void Down(glm::vec2 at, int id = 0) { Push(PointerEvent::Type::Down, at, id); }
  void Drag(glm::vec2 to, int id = 0) { Push(PointerEvent::Type::Move, to, id); }
  void Up(glm::vec2 at, int id = 0) { Push(PointerEvent::Type::Up, at, id); }

  // The value while a finger is held `offset` window pixels from where it went down.
  glm::vec2 DragValue(glm::vec2 offset) {
    Down(kBase);
    Drag(kBase + offset);
    // Read before the finger lifts, since a release takes the value back to zero or to the keys.
    const glm::vec2 value = stick.Value();
    Up(kBase + offset);
    return value;
  }

  void HoldKeys(std::initializer_list<Key> keys) {
    // Keys stay down until told otherwise, so each is let go first; without this the keys of one
    // table case would still count in the next. An empty list means no keys at all.
    for (int k = 0; k < static_cast<int>(Key::Count); ++k) {
      engine.input().SetKey(static_cast<Key>(k), false);
    }
    for (Key key : keys) engine.input().SetKey(key, true);
  }

  UiEventSystem& events = engine.CreateObject("events").AddComponent<UiEventSystem>();
  Canvas& canvas = engine.CreateObject("canvas").AddComponent<Canvas>();
  Joystick& stick = engine.CreateObject("stick", &canvas.gameObject()).AddComponent<Joystick>();
};

void ExpectValue(glm::vec2 actual, glm::vec2 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
}

// A drag of `length` window pixels at `degrees` anticlockwise from the right, as the screen shows
// it (window y grows downwards).
glm::vec2 DragAt(float degrees, float length) {
  const float radians = glm::radians(degrees);
  // A drag of 40 at 30 degrees gives about (34.6, -20), which the default range turns into (0.433,
  // 0.25).
  return {std::cos(radians) * length, -std::sin(radians) * length};
}

TEST_F(JoystickTest, AFloatingBaseAppearsWhereTheFingerGoesDown) {
  EXPECT_FALSE(stick.IsShown());
  Down({100, 700});
  EXPECT_TRUE(stick.isHeld());
  EXPECT_TRUE(stick.IsShown());
  EXPECT_EQ(stick.basePosition(), glm::vec2(100, 700));
  EXPECT_EQ(stick.Value(), glm::vec2(0.0f));

  Drag({140, 700});
  ExpectValue(stick.Value(), {0.5f, 0.0f}, "half the range to the right");
  EXPECT_EQ(stick.knobPosition(), glm::vec2(140, 700));
  EXPECT_FLOAT_EQ(stick.handleRangeOnScreen(), 80.0f);

  // The finger is now 200 pixels from the base, but the knob stops at the range: 100 + 80 = 180.
  Drag({300, 700});
  ExpectValue(stick.Value(), {1.0f, 0.0f}, "past the range");
  EXPECT_EQ(stick.knobPosition(), glm::vec2(180, 700));

  Up({300, 700});
  Down({400, 200});
  EXPECT_EQ(stick.basePosition(), glm::vec2(400, 200));
}

TEST_F(JoystickTest, TheDragShapesTheValue) {
  struct Case {
    std::string name;
    glm::vec2 offset;
    glm::vec2 value;
  };
  // Each offset is divided by 80: 7 gives 0.0875 and reads as zero, while 10 gives 0.125 and
  // passes unchanged. Past the range the length is cut to 1, not each axis, so (100, -100) keeps
  // its direction and reads 0.707 on both.
  const Case cases[] = {
      {"inside the dead zone", {7, 0}, {0, 0}},
      {"just past the dead zone, unscaled", {10, 0}, {0.125f, 0}},
      {"half up", {0, -40}, {0, 0.5f}},
      {"down and left", {-40, 40}, {-0.5f, -0.5f}},
      {"past the range on a diagonal", {100, -100}, {std::sqrt(0.5f), std::sqrt(0.5f)}},
      {"far left", {-300, 0}, {-1, 0}},
  };
  for (const Case& c : cases) ExpectValue(DragValue(c.offset), c.value, c.name);
}

TEST_F(JoystickTest, DeadZoneAndRangeAreItsOwnSettings) {
  stick.deadZone = 0.3f;
  stick.handleRange = 320.0f;  // 160 window pixels
  // With the default range these 40 pixels would read 0.5 and clear the dead zone; here they are
  // 40 / 160 = 0.25, below 0.3.
  ExpectValue(DragValue({40, 0}), {0, 0}, "a quarter, inside the wider dead zone");
  ExpectValue(DragValue({80, 0}), {0.5f, 0}, "half the longer range");
}

TEST_F(JoystickTest, SnappedAxesReadMinusOneZeroOrOne) {
  struct Case {
    std::string name;
    bool snapsHorizontal;
    bool snapsVertical;
    float degrees;
    float length;
    glm::vec2 value;
  };
  // The angle decides which axes count: 20 degrees from the horizontal gives x alone, 30 gives
  // both. A snapped axis goes to full even on a short drag, while the other keeps its plain value:
  // in the half drag x goes from 0.433 to 1 and y stays 0.25.
  const Case cases[] = {
      {"both, near the right", true, true, 20, 200, {1, 0}},
      {"both, between right and up", true, true, 30, 200, {1, 1}},
      {"both, near up", true, true, 80, 200, {0, 1}},
      {"both, near the left", true, true, 200, 200, {-1, 0}},
      {"both, down-left", true, true, 235, 200, {-1, -1}},
      {"horizontal only, half a drag", true, false, 30, 40, {1, 0.25f}},
      {"vertical only, near the right", false, true, 20, 80, {std::cos(glm::radians(20.0f)), 0}},
      {"vertical only, between right and down",
       false,
       true,
       -30,
       80,
       {std::cos(glm::radians(30.0f)), -1}},
  };
  for (const Case& c : cases) {
    stick.snapsHorizontal = c.snapsHorizontal;
    stick.snapsVertical = c.snapsVertical;
    ExpectValue(DragValue(DragAt(c.degrees, c.length)), c.value, c.name);
  }
}

TEST_F(JoystickTest, KeysReadAsAFullDragThatWay) {
  struct Case {
    std::string name;
    std::initializer_list<Key> keys;
    glm::vec2 direction;  // on the screen: x right, y down
  };
  const Case cases[] = {
      {"D", {Key::D}, {1, 0}},
      {"right arrow", {Key::Right}, {1, 0}},
      {"A", {Key::A}, {-1, 0}},
      {"left arrow", {Key::Left}, {-1, 0}},
      {"W", {Key::W}, {0, -1}},
      {"up arrow", {Key::Up}, {0, -1}},
      {"S", {Key::S}, {0, 1}},
      {"down arrow", {Key::Down}, {0, 1}},
      {"W and D", {Key::W, Key::D}, {1, -1}},
      {"down and left arrows", {Key::Down, Key::Left}, {-1, 1}},
      {"W and the right arrow", {Key::W, Key::Right}, {1, -1}},
      {"opposite keys", {Key::W, Key::S}, {0, 0}},
      {"the same way twice", {Key::D, Key::Right}, {1, 0}},
  };
  for (const bool snaps : {false, true}) {
    stick.snapsHorizontal = snaps;
    stick.snapsVertical = snaps;
    for (const Case& c : cases) {
      const std::string what = c.name + (snaps ? ", snapped" : "");
      HoldKeys({});
      // The expected value comes from a real drag far past the range, so the keys are held to the
      // same snapping and length limit. DragValue lifts the finger before the keys go down, as a
      // held finger would win over them.
      const glm::vec2 dragged = DragValue(c.direction * 500.0f);
      HoldKeys(c.keys);
      ExpectValue(stick.Value(), dragged, what);
    }
  }
  // Not snapped, a diagonal key pair is as long as a single key.
  stick.snapsHorizontal = false;
  stick.snapsVertical = false;
  HoldKeys({Key::W, Key::D});
  EXPECT_NEAR(glm::length(stick.Value()), 1.0f, 1e-5f);
}

TEST_F(JoystickTest, ReleasingReturnsToZeroOrToTheKeys) {
  Down(kBase);
  Drag(kBase + glm::vec2(60, 0));
  Up(kBase + glm::vec2(60, 0));
  EXPECT_FALSE(stick.isHeld());
  EXPECT_EQ(stick.Value(), glm::vec2(0.0f));

  HoldKeys({Key::D});
  Down(kBase);
  Drag(kBase + glm::vec2(-100, 0));
  ExpectValue(stick.Value(), {-1, 0}, "the finger over the keys");
  Up(kBase + glm::vec2(-100, 0));
  ExpectValue(stick.Value(), {1, 0}, "back to the keys");
}

TEST_F(JoystickTest, TheStickOverrideWins) {
  HoldKeys({Key::A});
  Down(kBase);
  Drag(kBase + glm::vec2(0, 60));
  engine.input().SetStickOverride(true, {0.3f, -2.0f});
  // The limit works on each axis by itself: -2 becomes -1, and 0.3 is not scaled down with it.
  ExpectValue(stick.Value(), {0.3f, -1.0f}, "as given, clamped, over finger and keys");
  EXPECT_FLOAT_EQ(stick.Horizontal(), 0.3f);
  EXPECT_FLOAT_EQ(stick.Vertical(), -1.0f);
  engine.input().SetStickOverride(true, {0.05f, 0.0f});
  ExpectValue(stick.Value(), {0.05f, 0.0f}, "no dead zone on an override");
  engine.input().SetStickOverride(false);
  ExpectValue(stick.Value(), {0.0f, -0.75f}, "the finger again");
}

TEST_F(JoystickTest, AFixedStickKeepsItsBase) {
  stick.isFloating = false;
  stick.transform().setPosition({100, 800, 0});
  EXPECT_TRUE(stick.IsShown());
  // The press lands 80 pixels right of the fixed base, so it reads a full 1 with no drag.
  Down({180, 800});
  EXPECT_EQ(stick.basePosition(), glm::vec2(100, 800));
  ExpectValue(stick.Value(), {1, 0}, "a full range from the base");
}

TEST_F(JoystickTest, ASecondFingerCannotTakeAHeldStick) {
  Down(kBase, 0);
  Drag(kBase + glm::vec2(40, 0), 0);
  Down({100, 200}, 1);
  Drag({100, 300}, 1);
  EXPECT_EQ(stick.basePosition(), kBase);
  ExpectValue(stick.Value(), {0.5f, 0}, "still the first finger");
  // Pointer ids tell the fingers apart: lifting finger 1 must not release the stick that finger 0
  // holds.
  Up({100, 300}, 1);
  EXPECT_TRUE(stick.isHeld());
}

TEST_F(JoystickTest, DeactivatingItLetsGo) {
  Down(kBase);
  Drag(kBase + glm::vec2(40, 0));
  // No Up event is sent, so the deactivation itself has to let go; otherwise the old drag of 0.5
  // would still be there once the stick is active again.
  stick.gameObject().SetActive(false);
  EXPECT_FALSE(stick.isHeld());
  stick.gameObject().SetActive(true);
  EXPECT_EQ(stick.Value(), glm::vec2(0.0f));
}

}  // namespace
}  // namespace sushi
