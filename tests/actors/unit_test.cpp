/*
 * Checks the behaviour a unit brings to its actor: the bounce of its pivot, snapping to a pose and
 * announcing control changes. Movement and turning act on the actor while the bounce scales only
 * the child pivot, so the two can be checked separately. The tests step the engine frame by frame,
 * and the bounce is followed by collecting the pivot's scale until no tween is left on it.
 */
#include "actors/unit.h"

#include <vector>

#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace sushi {
namespace {

using testing::EngineTest;

// Adds only an empty Dive, so the tests run Unit's own code.
class TestUnit : public Unit {
 public:
  void Dive() override {}
};

class UnitTest : public EngineTest {
 protected:
  UnitTest() {
    unit.pivot = Handle<GameObject>(pivot);
    engine.Step();
  }

  glm::vec3 PivotScale() const { return pivot.transform().localScale(); }

  // Steps until the pivot has no tween left; returns the scales seen, one a frame.
  std::vector<glm::vec3> Bounce(int limitFrames = 60) {
    std::vector<glm::vec3> seen;
    // The frame limit ends the loop even if a tween never finishes. With nothing running, the
    // result is empty.
    for (int i = 0; i < limitFrames && engine.tweens().CountOf(pivot) > 0; ++i) {
      engine.Step();
      seen.push_back(PivotScale());
    }
    return seen;
  }

  static bool Saw(const std::vector<glm::vec3>& seen, glm::vec3 value) {
    for (const glm::vec3& s : seen) {
      if (glm::length(s - value) < 1e-6f) return true;
    }
    return false;
  }

  GameObject& actor = engine.CreateObject("actor");
  GameObject& pivot = engine.CreateObject("pivot", &actor);
  TestUnit& unit = actor.AddComponent<TestUnit>();
};

TEST_F(UnitTest, BounceSquashesStretchesAndComesToRest) {
  unit.ScaleTween(0.4f);
  const std::vector<glm::vec3> seen = Bounce();
  // Stages of 0.08, 0.14 and 0.18 s; each starts on the frame after the one before ends.
  ASSERT_GE(seen.size(), 5u);
  // The stages take 20, 35 and 45 percent of 0.4 s. At 60 frames a second, 0.08 s is 4.8 frames,
  // so the squash is complete on the fifth, index 4. The stretch needs 8.4, rounded up to 9, and
  // ends at index 13.
  EXPECT_EQ(seen[4], glm::vec3(1.1f, 0.9f, 1.1f)) << "squashed at 0.08 s";
  ASSERT_GE(seen.size(), 14u);
  EXPECT_EQ(seen[13], glm::vec3(0.95f, 1.05f, 0.95f)) << "stretched by 0.22 s";
  EXPECT_EQ(seen.back(), glm::vec3(1.0f));
  EXPECT_LE(seen.size(), 27u) << "at rest by 0.45 s";
}

TEST_F(UnitTest, ASecondBounceRestartsFromTheSquash) {
  unit.ScaleTween(0.4f);
  // Five frames of squash and three of stretch.
  StepFrames(8);  // in the stretch
  unit.ScaleTween(0.4f);
  EXPECT_EQ(engine.tweens().CountOf(pivot), 1u) << "the old bounce is gone";
  const std::vector<glm::vec3> seen = Bounce();
  EXPECT_TRUE(Saw(seen, {1.1f, 0.9f, 1.1f}));
  EXPECT_EQ(seen.back(), glm::vec3(1.0f));
}

TEST_F(UnitTest, PoseSnapKeepsToTheGroundAndTheHeadingThenBounces) {
  engine.tweens().Move(actor, {4, 0, 4}, 5.0f);
  // The height of 2 is dropped and only x and z are used. The missing rotation leaves the heading
  // as it is.
  unit.Transform(glm::vec3(1, 2, 3), std::nullopt, 0.1f);
  EXPECT_EQ(actor.transform().position(), glm::vec3(4, 0, 4)) << "running tweens complete first";
  StepSeconds(0.2);
  EXPECT_EQ(actor.transform().position(), glm::vec3(1, 0, 3));
  EXPECT_NE(PivotScale(), glm::vec3(1.0f)) << "bouncing";

  StepSeconds(0.5);  // the first bounce is over
  // Only the 45 degrees about y are kept, so the unit stays upright.
  unit.Transform(std::nullopt, glm::vec3(30, 45, 10), 0.1f);
  StepSeconds(0.2);
  EXPECT_NE(PivotScale(), glm::vec3(1.0f)) << "a turn alone bounces too";
  StepSeconds(0.5);
  const glm::quat expected = QuatFromEuler({0, 45, 0});
  // A quaternion and its negative describe the same rotation, hence the absolute value.
  EXPECT_NEAR(std::abs(glm::dot(actor.transform().rotation(), expected)), 1.0f, 1e-5f);
  EXPECT_EQ(actor.transform().position(), glm::vec3(1, 0, 3));
  EXPECT_EQ(PivotScale(), glm::vec3(1.0f));
}

TEST_F(UnitTest, EverySetOfControlCallsTheSubscribers) {
  std::vector<bool> calls;
  unit.onControlChange.Subscribe([&](bool value) { calls.push_back(value); });
  unit.setControl(true);
  // Setting the value it already has still calls the subscribers, so they cannot take a call as
  // proof of a change.
  unit.setControl(true);
  unit.setControl(false);
  EXPECT_EQ(calls, (std::vector<bool>{true, true, false}));
  EXPECT_FALSE(unit.control());
}

}  // namespace
}  // namespace sushi
