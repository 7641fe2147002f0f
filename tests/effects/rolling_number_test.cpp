/*
 * Checks a label that counts towards its newest value. RollTo sets the target and updates the
 * label at once, and engine steps carry the shown number there within rollSeconds. The first value
 * has nothing to roll from, so it appears directly.
 */
#include "effects/rolling_number.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine.h"
#include "platform/ui/ui_text.h"

namespace sushi {
namespace {

class RollingNumberTest : public ::testing::Test {
 protected:
  RollingNumberTest() {
    GameObject& object = engine.CreateObject("Money Text");
    label = &object.AddComponent<UiText>();
    roller = &object.AddComponent<RollingNumber>();
    roller->rollSeconds = 0.5f;
    roller->label = Handle<UiText>(label);
  }
  void StepSeconds(double seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60.0 + 0.5); ++frame) engine.Step();
  }
  // Works only while the label holds a plain number, as std::stoi throws on text without one.
  int Shown() const { return std::stoi(label->text); }

  Engine engine;
  UiText* label = nullptr;
  RollingNumber* roller = nullptr;
};

TEST_F(RollingNumberTest, TheFirstValueShowsAtOnceAndLaterOnesRollThere) {
  engine.Step();
  roller->RollTo(500);
  EXPECT_EQ(label->text, "500") << "a scene starts on its balance";
  label->text = "650";  // the balance writes its exact value first
  // Must put the old 500 back over the 650 just written, or the final value would flash for a
  // frame before the roll.
  roller->RollTo(650);
  EXPECT_EQ(label->text, "500") << "what shows is answered at once";
  StepSeconds(0.25);
  EXPECT_GT(Shown(), 560) << "fast at first";
  EXPECT_LT(Shown(), 650);
  EXPECT_TRUE(roller->IsRolling());
  StepSeconds(0.3);
  EXPECT_EQ(label->text, "650");
  EXPECT_FALSE(roller->IsRolling());
  EXPECT_EQ(roller->target(), 650);
}

TEST_F(RollingNumberTest, ANewValueMidwayRollsOnFromWhatShows) {
  engine.Step();
  roller->RollTo(100);
  roller->RollTo(0);
  StepSeconds(0.2);
  const int midway = Shown();
  ASSERT_GT(midway, 0);
  ASSERT_LT(midway, 100);
  // Reverses a roll from 100 to 0 at 0.2 s of 0.5 s; the new roll starts at the number showing,
  // not at 100 or 0.
  roller->RollTo(200);
  EXPECT_EQ(Shown(), midway) << "no jump back to where the last roll began";
  StepSeconds(0.1);
  EXPECT_GT(Shown(), midway);
  StepSeconds(0.5);
  EXPECT_EQ(label->text, "200");
}

TEST_F(RollingNumberTest, WithoutARollTimeEveryValueShowsAtOnce) {
  roller->rollSeconds = 0.0f;
  engine.Step();
  // No step runs between the values, so RollTo itself must write each one, upwards or downwards.
  for (int value : {5, 99999, 0}) {
    roller->RollTo(value);
    EXPECT_EQ(label->text, std::to_string(value));
  }
}

}  // namespace
}  // namespace sushi
