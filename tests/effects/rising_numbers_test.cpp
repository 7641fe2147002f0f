/*
 * Checks the short-lived numbers that rise over a place where money changes hands. ShowAt starts
 * from a world point through the camera, ShowOnScreen from a screen point, and stepping the engine
 * then moves, fades and parks the number. A fixed pool limits how many show at once, and a young
 * number nearby takes in further money of the same sign.
 */
#include "effects/rising_numbers.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/camera/camera.h"
#include "platform/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_group.h"
#include "platform/ui/ui_text.h"

namespace sushi {
namespace {

// Three numbers of 0.9 s on a screen canvas, and a camera looking down on the origin.
class RisingNumbersTest : public ::testing::Test {
 protected:
  RisingNumbersTest() {
    Engine::BuildScope scope(engine);
    GameObject& eye = engine.CreateObject("Camera");
    // Ten up and ten back with a pitch of 45 degrees puts the origin in the middle of the view.
    eye.transform().setPosition({0.0f, 10.0f, -10.0f});
    eye.transform().setEulerAngles({45.0f, 0.0f, 0.0f});
    eye.AddComponent<Camera>();
    GameObject& screen = engine.CreateObject("Canvas");
    screen.AddComponent<Canvas>();
    numbers = &screen.AddComponent<RisingNumbers>();
    // Set while the build scope is still open, before the first step.
    numbers->settings.pool = 3;
  }

  void StepSeconds(double seconds) {
    // Adding a half rounds to the nearest frame, so 0.3 s gives 18 frames even if the product
    // falls just under 18.
    for (int frame = 0; frame < static_cast<int>(seconds * 60.0 + 0.5); ++frame) engine.Step();
  }
  // LastLabel is null once no number shows, so call this only while one does.
  const UiText& Last() const { return *numbers->LastLabel(); }
  // The label's parent is what moves and fades, so position and alpha are read there.
  glm::vec3 LastPosition() const { return Last().transform().parent()->position(); }
  float LastAlpha() const {
    return Last().transform().parent()->gameObject().GetComponent<UiGroup>()->alpha();
  }

  Engine engine;
  RisingNumbers* numbers = nullptr;
};

TEST_F(RisingNumbersTest, MoneyEarnedAndPaidReadsAsPlusAndATrueMinus) {
  struct Case {
    int amount;
    const char* text;
  };
  // The minus is U+2212 in UTF-8. Its literal is split from the digits because a hex escape would
  // swallow them. The last amount is the lowest int, whose magnitude does not fit in an int.
  const Case cases[] = {{5, "+5"},
                        {-150,
                         "\xE2\x88\x92"
                         "150"},
                        {99999, "+99999"},
                        {-2147483647 - 1,
                         "\xE2\x88\x92"
                         "2147483648"}};
  for (const Case& c : cases) EXPECT_EQ(RisingNumbers::TextOf(c.amount), c.text) << c.amount;
}

TEST_F(RisingNumbersTest, ANumberRisesFromItsWorldPointFadesAndParks) {
  engine.Step();
  numbers->ShowAt({0.0f, 0.0f, 0.0f}, 5);
  ASSERT_NE(numbers->LastLabel(), nullptr);
  EXPECT_EQ(Last().text, "+5");
  EXPECT_EQ(Last().color, numbers->settings.earnColor);
  const glm::vec3 start = LastPosition();
  const glm::vec3 origin =
      Camera::Main(engine)->WorldToScreenPoint({0, 0, 0}, engine.input().screenSize());
  EXPECT_NEAR(start.x, origin.x, 0.5f);
  EXPECT_NEAR(start.y, origin.y, 0.5f) << "over the point, as the camera shows it";
  StepSeconds(0.3);
  // Screen y grows downwards, so rising means a smaller y.
  EXPECT_LT(LastPosition().y, start.y - 20.0f) << "up the screen";
  EXPECT_FLOAT_EQ(LastAlpha(), 1.0f);
  // Now at 0.7 s of 0.9 s, well past the half at 0.45 s; the next 0.25 s runs beyond the end.
  StepSeconds(0.4);
  EXPECT_LT(LastAlpha(), 0.6f) << "fading over the second half";
  StepSeconds(0.25);
  EXPECT_EQ(numbers->Showing(), 0);
  EXPECT_EQ(numbers->LastLabel(), nullptr);
}

TEST_F(RisingNumbersTest, MoneyAtTheSamePlaceWhileTheNumberIsYoungJoinsIt) {
  engine.Step();
  numbers->ShowAt({0, 0, 0}, -2);
  StepSeconds(0.2);
  numbers->ShowAt({0.1f, 0, 0}, -3);
  EXPECT_EQ(numbers->Showing(), 1) << "one number counting";
  EXPECT_EQ(Last().text,
            "\xE2\x88\x92"
            "5");
  EXPECT_EQ(Last().color, numbers->settings.payColor);
  // Earned money, another place, or a number grown old each start a number of their own.
  numbers->ShowAt({0, 0, 0}, 5);
  EXPECT_EQ(numbers->Showing(), 2);
  numbers->ShowAt({3, 0, 0}, 5);
  EXPECT_EQ(numbers->Showing(), 3);
  StepSeconds(0.5);
  // Joining the number already there would read +10; at 0.5 s old it no longer accepts more,
  // though 0.2 s was young enough above.
  numbers->ShowAt({3, 0, 0}, 5);
  EXPECT_EQ(Last().text, "+5") << "too old to join";
  EXPECT_EQ(numbers->Showing(), 3) << "the pool of three: the oldest was taken";
  numbers->ShowAt({3, 0, 0}, 0);
  EXPECT_EQ(Last().text, "+5") << "nothing changing hands shows nothing";
}

TEST_F(RisingNumbersTest, ANumberOnTheScreenRisesFromItsPoint) {
  engine.Step();
  numbers->ShowOnScreen({300.0f, 800.0f}, -100);
  // Exact, since no camera is involved and no frame has passed.
  EXPECT_EQ(LastPosition(), glm::vec3(300.0f, 800.0f, 0.0f));
  StepSeconds(0.3);
  EXPECT_EQ(LastPosition().x, 300.0f);
  EXPECT_LT(LastPosition().y, 780.0f);
}

}  // namespace
}  // namespace sushi
