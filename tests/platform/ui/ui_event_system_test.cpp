/*
 * Feeds pointer events to a small UI scene and checks whether a button, the joystick or neither
 * receives them. Events are queued on the engine's input and are handled in the next engine step
 * by the event system, which the scene builds before the canvas and the joystick. Buttons write
 * their events into a journal, so the expected lists state both the receiver and the order of
 * events. The helpers place elements directly in window pixels, and later siblings lie in front,
 * so the order in which a test creates elements matters.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/joystick.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_event_system.h"
#include "platform/ui/ui_group.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"

// Where presses go: to the front-most element that takes them, to its button if that is
// clickable, through groups that let them pass, and to the joystick when they hit no UI.

namespace sushi {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A screen at the reference size (window pixels are reference pixels), an event system built
// first, a canvas and a joystick; buttons that write their events into a journal.
struct UiScene {
  UiScene() { engine.log().SetEchoToStderr(false); }

  // An element covering the window rectangle min..max, whatever its parent's layout.
  static UiRect& Place(GameObject& object, glm::vec2 min, glm::vec2 max) {
    UiRect& rect = object.AddComponent<UiRect>();
    // The pivot is the top-left corner, since window y grows downwards, so setting the position
    // puts that corner on min. For {100, 100} to {500, 500} the size is 400 × 400 and the far
    // corner lands on max. This holds while the canvas scale is 1.
    rect.setPivot({0, 1});
    rect.setSizeDelta(max - min);
    rect.transform().setPosition(glm::vec3(min, 0.0f));
    return rect;
  }

  GameObject& Element(const std::string& name, GameObject& parent, glm::vec2 min, glm::vec2 max) {
    GameObject& object = engine.CreateObject(name, &parent);
    Place(object, min, max);
    return object;
  }

  UiButton& Button(const std::string& name, GameObject& parent, glm::vec2 min, glm::vec2 max) {
    UiButton& button = Element(name, parent, min, max).AddComponent<UiButton>();
    button.onPointerDown.Subscribe([this, name] { journal.push_back(name + ".down"); });
    button.onPointerUp.Subscribe([this, name] { journal.push_back(name + ".up"); });
    button.onClick.Subscribe([this, name] { journal.push_back(name + ".click"); });
    return button;
  }

  void Push(PointerEvent::Type type, glm::vec2 at, int id = 0) {
    // Only queues the event; nothing reacts until the next step. This lets a test put several
    // events into one frame.
    engine.input().PushPointer({type, id, at});
  }
  void Down(glm::vec2 at, int id = 0) {
    Push(PointerEvent::Type::Down, at, id);
    engine.Step();
  }
  void Drag(glm::vec2 to, int id = 0) {
    Push(PointerEvent::Type::Move, to, id);
    engine.Step();
  }
  void Up(glm::vec2 at, int id = 0) {
    Push(PointerEvent::Type::Up, at, id);
    engine.Step();
  }
  void Tap(glm::vec2 at, int id = 0) {
    Down(at, id);
    Up(at, id);
  }

  Engine engine;
  // Built before the joystick and before components that tests add, so that it has handled a
  // frame's events by the time those update.
  UiEventSystem& events = engine.CreateObject("events").AddComponent<UiEventSystem>();
  Canvas& canvas = engine.CreateObject("canvas").AddComponent<Canvas>();
  GameObject& root = canvas.gameObject();
  Joystick& joystick = engine.CreateObject("stick", &root).AddComponent<Joystick>();
  std::vector<std::string> journal;
};

TEST(UiEventSystem, TheFrontMostElementTakesThePress) {
  UiScene scene;
  scene.Button("early", scene.root, {100, 100}, {500, 500});
  scene.Button("late", scene.root, {300, 300}, {700, 700});
  UiButton& parent = scene.Button("parent", scene.root, {100, 800}, {600, 1200});
  scene.Button("child", parent.gameObject(), {200, 900}, {300, 1000});
  // Created after the main canvas, which would put it in front if both had the same sorting order;
  // the -1 must outweigh that.
  Canvas& back = scene.engine.CreateObject("back").AddComponent<Canvas>();
  back.sortingOrder = -1;
  scene.Button("behind", back.gameObject(), {700, 1400}, {1000, 1700});
  scene.Button("main", scene.root, {700, 1400}, {1000, 1700});

  scene.Tap({400, 400});  // both siblings: the later one is on top
  scene.Tap({200, 200});  // only the earlier one
  scene.Tap({250, 950});  // a child is on top of its parent
  scene.Tap({500, 1100});
  scene.Tap({800, 1500});  // a canvas of a lower sorting order lies behind
  back.sortingOrder = 1;
  scene.Tap({800, 1500});
  EXPECT_THAT(scene.journal,
              ElementsAre("late.down", "late.up", "late.click", "early.down", "early.up",
                          "early.click", "child.down", "child.up", "child.click", "parent.down",
                          "parent.up", "parent.click", "main.down", "main.up", "main.click",
                          "behind.down", "behind.up", "behind.click"));
}

TEST(UiEventSystem, GroupsAndButtonFlagsDecideWhereAPressGoes) {
  struct Case {
    std::string name;
    std::function<void(UiGroup&, UiButton&)> set;
    std::vector<std::string> journal;
  };
  // The three possible outcomes. A group or button that is not interactable still stops the press,
  // so neither the back button nor the joystick gets it; a button that is inactive or disabled, or
  // a group that is faded to zero or not blocking, is passed through.
  const std::vector<std::string> front{"front.down", "front.up", "front.click"};
  const std::vector<std::string> back{"back.down", "back.up", "back.click"};
  const std::vector<std::string> swallowed{};
  const Case cases[] = {
      {"the front button", [](UiGroup&, UiButton&) {}, front},
      {"a group that is not interactable", [](UiGroup& g, UiButton&) { g.isInteractable = false; },
       swallowed},
      {"a button that is not interactable", [](UiGroup&, UiButton& b) { b.isInteractable = false; },
       swallowed},
      {"a group that lets presses through", [](UiGroup& g, UiButton&) { g.blocksInput = false; },
       back},
      {"a group faded out", [](UiGroup& g, UiButton&) { g.setAlpha(0.0f); }, back},
      {"a group faded nearly out", [](UiGroup& g, UiButton&) { g.setAlpha(0.01f); }, front},
      {"an inactive front button", [](UiGroup&, UiButton& b) { b.gameObject().SetActive(false); },
       back},
      {"a disabled front button", [](UiGroup&, UiButton& b) { b.setEnabled(false); }, back},
  };
  for (const Case& c : cases) {
    UiScene scene;
    // Created first and with the same rectangle, so it is fully covered and hears a press only if
    // the front button lets it by.
    scene.Button("back", scene.root, {100, 100}, {500, 500});
    GameObject& panel = scene.engine.CreateObject("panel", &scene.root);
    UiGroup& group = panel.AddComponent<UiGroup>();
    UiButton& button = scene.Button("front", panel, {100, 100}, {500, 500});
    c.set(group, button);
    scene.Down({300, 300});
    // Checked while the finger is down, because the up would let go of the joystick and hide a
    // wrong route.
    EXPECT_FALSE(scene.joystick.isHeld()) << c.name;
    scene.Up({300, 300});
    EXPECT_EQ(scene.journal, c.journal) << c.name;
  }
}

TEST(UiEventSystem, APressOnNoUiGoesToTheJoystick) {
  UiScene scene;
  scene.Button("button", scene.root, {100, 100}, {500, 500});
  // An image that takes no presses is not there for them.
  UiImage& decoration =
      scene.Element("decoration", scene.root, {0, 1000}, {1080, 1920}).AddComponent<UiImage>();
  decoration.isRaycastTarget = false;
  // Inside the decoration and outside the button, so the press reaches the joystick only if the
  // decoration is ignored.
  scene.Down({800, 1500});
  EXPECT_TRUE(scene.joystick.isHeld());
  EXPECT_EQ(scene.joystick.basePosition(), glm::vec2(800, 1500));
  scene.Up({600, 300});
  EXPECT_FALSE(scene.joystick.isHeld());
  EXPECT_THAT(scene.journal, IsEmpty());
}

TEST(UiEventSystem, BackgroundsSwallowPressesAndLabelsPassThemToTheirButton) {
  UiScene scene;
  GameObject& panel = scene.Element("panel", scene.root, {0, 1000}, {1080, 1920});
  panel.AddComponent<UiImage>();
  UiButton& buy = scene.Button("buy", panel, {100, 1100}, {500, 1300});
  // Covers its button completely and lies in front as its child, so a tap on the button meets the
  // label first.
  scene.Element("price", buy.gameObject(), {100, 1100}, {500, 1300}).AddComponent<UiText>();
  // A label that takes presses is like a background.
  UiText& hint = scene.Element("hint", scene.root, {600, 100}, {1000, 300}).AddComponent<UiText>();
  hint.isRaycastTarget = true;

  scene.Tap({300, 1200});
  // The first point is on the panel beside the button, the second on the hint; both stop the press
  // without a button to give it to.
  for (const glm::vec2 point : {glm::vec2(800, 1500), glm::vec2(800, 200)}) {
    scene.Down(point);
    EXPECT_FALSE(scene.joystick.isHeld());
    scene.Up(point);
  }
  EXPECT_THAT(scene.journal, ElementsAre("buy.down", "buy.up", "buy.click"));
}

TEST(UiEventSystem, AClickNeedsTheDownAndTheUpOnTheSameButton) {
  UiScene scene;
  scene.Button("a", scene.root, {100, 100}, {500, 500});
  scene.Button("b", scene.root, {600, 100}, {1000, 500});

  // Slides from a to b: a lets go without a click; b gets nothing.
  scene.Down({300, 300});
  scene.Up({800, 300});
  EXPECT_THAT(scene.journal, ElementsAre("a.down", "a.up"));

  // Slides off and back: still a click.
  scene.journal.clear();
  scene.Down({300, 300});
  scene.Drag({800, 300});
  scene.Drag({310, 310});
  scene.Up({310, 310});
  EXPECT_THAT(scene.journal, ElementsAre("a.down", "a.up", "a.click"));

  // Down on no UI, up on a: the joystick's press, not a's.
  scene.journal.clear();
  scene.Down({800, 1500});
  scene.Up({300, 300});
  EXPECT_THAT(scene.journal, IsEmpty());

  // Every event is handled once.
  EXPECT_TRUE(scene.engine.input().pointerEvents().empty());
  scene.engine.Step();
  EXPECT_THAT(scene.journal, IsEmpty());
}

TEST(UiEventSystem, AButtonLockedDuringThePressLetsGoWithoutAClick) {
  UiScene scene;
  UiButton& card = scene.Button("card", scene.root, {100, 100}, {500, 500});
  scene.Down({300, 300});
  card.isInteractable = false;
  // The button was told of the down, so it must hear the up even though it can no longer be
  // clicked.
  scene.Up({300, 300});
  EXPECT_THAT(scene.journal, ElementsAre("card.down", "card.up"));

  // Locked by a handler of its own up: the click is checked after the up.
  scene.journal.clear();
  card.isInteractable = true;
  card.onPointerUp.Subscribe([&card] { card.isInteractable = false; });
  scene.Tap({300, 300});
  EXPECT_THAT(scene.journal, ElementsAre("card.down", "card.up"));
}

TEST(UiEventSystem, ASecondDownWithoutAnUpEndsTheFirstPressWithoutAClick) {
  UiScene scene;
  scene.Button("card", scene.root, {100, 100}, {500, 500});
  scene.Down({300, 300});
  // Same finger id as the first down, so the earlier press is closed with an up before the new one
  // begins; only the second press can click.
  scene.Down({300, 300});
  scene.Up({300, 300});
  EXPECT_THAT(scene.journal,
              ElementsAre("card.down", "card.up", "card.down", "card.up", "card.click"));
}

TEST(UiEventSystem, OtherFingersTapButtonsWhileOneHoldsTheJoystick) {
  UiScene scene;
  scene.Button("card", scene.root, {100, 100}, {500, 500});
  // Finger 0 keeps the stick while finger 1 taps, so presses have to be tracked by id.
  scene.Down({800, 1500}, 0);
  scene.Drag({880, 1500}, 0);
  scene.Tap({300, 300}, 1);
  EXPECT_THAT(scene.journal, ElementsAre("card.down", "card.up", "card.click"));
  EXPECT_TRUE(scene.joystick.isHeld());
  // The finger moved 80 pixels to the right of where it went down, from 800 to 880, which reads as
  // half deflection.
  EXPECT_FLOAT_EQ(scene.joystick.Horizontal(), 0.5f);
  scene.Up({880, 1500}, 0);
  EXPECT_FALSE(scene.joystick.isHeld());
}

// Reads the joystick in its Update, as the game's movement does.
class StickReader : public Component {
 public:
  explicit StickReader(Joystick& stick) : stick_(stick) {}
  void Update() override { seen = stick_.Value(); }
  glm::vec2 seen{0.0f};

 private:
  Joystick& stick_;
};

TEST(UiEventSystem, ComponentsUpdatedAfterItReadTheJoystickOfTheSameFrame) {
  UiScene scene;
  StickReader& reader =
      scene.engine.CreateObject("player").AddComponent<StickReader>(scene.joystick);
  scene.engine.Step();
  // Both events arrive in one frame. The reader is created after the event system and so updates
  // later, and must see the result of both. Moving up from 1500 to 1420 lowers the window y but
  // gives a positive stick value: 80 pixels read as +0.5.
  scene.Push(PointerEvent::Type::Down, {500, 1500});
  scene.Push(PointerEvent::Type::Move, {500, 1420});
  scene.engine.Step();
  EXPECT_FLOAT_EQ(reader.seen.y, 0.5f);
}

TEST(UiEventSystem, DisablingItLetsGoOfTheJoystickAndOfHeldButtonsWithoutAClick) {
  UiScene scene;
  scene.Button("card", scene.root, {100, 100}, {500, 500});
  scene.Down({500, 1500});
  scene.Drag({580, 1500});
  scene.Down({300, 300}, 1);
  // Takes effect inside this call, with no step after it: finger 0 drops the stick and finger 1's
  // button hears an up, but no click.
  scene.events.setEnabled(false);
  EXPECT_FALSE(scene.joystick.isHeld());
  EXPECT_EQ(scene.joystick.Value(), glm::vec2(0.0f));
  EXPECT_THAT(scene.journal, ElementsAre("card.down", "card.up"));
}

TEST(UiEventSystem, AHeldButtonHearsOnceWhenTheFingerSlidesOffIt) {
  UiScene scene;
  UiButton& card = scene.Button("card", scene.root, {100, 100}, {500, 500});
  card.onPointerExit.Subscribe([&scene] { scene.journal.push_back("card.exit"); });
  scene.Down({300, 300});
  scene.Drag({320, 320});  // still on it
  scene.Drag({800, 300});  // off
  scene.Drag({900, 300});  // further off
  scene.Drag({300, 300});  // back on
  // Sliding off does not cancel the press, so an up back on the card still clicks.
  scene.Up({300, 300});
  EXPECT_THAT(scene.journal, ElementsAre("card.down", "card.exit", "card.up", "card.click"));
}

TEST(UiEventSystem, PressesGoToTheJoystickItIsGiven) {
  UiScene scene;
  Joystick& other = scene.engine.CreateObject("other", &scene.root).AddComponent<Joystick>();
  // Takes the place of the joystick used by default, although that one was created first and is
  // still there.
  scene.events.joystick = Handle<Joystick>(other);
  scene.Down({500, 1500});
  EXPECT_TRUE(other.isHeld());
  EXPECT_FALSE(scene.joystick.isHeld());
}

}  // namespace
}  // namespace sushi
