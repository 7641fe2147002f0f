/*
 * Starts tweens on a small scene, steps the engine frame by frame and compares the targets' values
 * with ones worked out by hand. The table-driven tests get lambdas that start a tween and, where
 * the kinds differ in what they change, lambdas that read the value back; the test bodies choose
 * the ease and do the stepping. The jump and rotation tests drive the scene directly. Since time
 * is counted in frames, the expected numbers hold only while one engine step is a sixtieth of a
 * second.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/tween/fadable.h"
#include "support/fading_image.h"

// What each kind of tween does to its target's values, frame by frame.

namespace sushi {
namespace {

// Turns seconds into engine steps: a tween of 1 second must end on step 60, one of 0.9 seconds on
// step 54.
constexpr int kStepsPerSecond = 60;

using testing::FadingImage;

// A box at (1, 2, 3) turned 20 degrees, a child under a parent at (10, 0, 0), and an image.
struct TweenScene {
  // The table rows repeat these start values in their `from` fields, so a change here needs the
  // same change there. The parent is not turned, so the child starts at (11, 2, 3) in the world.
  TweenScene() {
    box.transform().setPosition({1.0f, 2.0f, 3.0f});
    box.transform().setEulerAngles({0.0f, 20.0f, 0.0f});
    parent.transform().setPosition({10.0f, 0.0f, 0.0f});
    child.transform().setLocalPosition({1.0f, 2.0f, 3.0f});
  }

  void StepFrames(int count) {
    for (int i = 0; i < count; ++i) engine.Step();
  }

  // Declaration order matters: members are initialized from top to bottom, the references below
  // are obtained from `engine`, and `child` needs `parent` to exist already.
  Engine engine;
  TweenRunner& tweens = engine.tweens();
  GameObject& box = engine.CreateObject("box");
  GameObject& parent = engine.CreateObject("parent");
  GameObject& child = engine.CreateObject("child", &parent);
  FadingImage& image = engine.CreateObject("image").AddComponent<FadingImage>();
};

// GoogleTest builds a new fixture object for each test, so no tween or moved object carries over
// to the next. Deriving publicly from TweenScene lets lambdas that take a TweenScene& be stored in
// the std::function fields that are called with a TweenValuesTest&.
class TweenValuesTest : public ::testing::Test, public TweenScene {};

// Names the cases of a table by their `name` field, in test names and in failure messages.
template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& param) {
  return param.param.name;
}
template <class Case>
void PrintCase(const Case& c, std::ostream* os) {
  *os << c.name;
}

// The checks are non-fatal, so one call can report all three components. A failure points at a
// line in this helper, which is why `what` has to tell the calls apart.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// Each kind, read as up to three numbers: a position, a scale, Euler angles or an alpha.
struct KindCase {
  const char* name;
  // Returns the running tween so that the test can chain SetEase() and keep the reference.
  std::function<Tween&(TweenValuesTest&, float seconds)> start;
  std::function<glm::vec3(TweenValuesTest&)> read;
  // Used for checking only and not handed to the tween, which has to pick up the target's current
  // value by itself.
  glm::vec3 from;
  glm::vec3 to;
  // 0 where the end value must be met bit for bit; Euler angles are read back through a quaternion.
  float endTolerance;
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it must stay in the namespace of its
// case type. Without it, a failure would show the struct as raw bytes.
void PrintTo(const KindCase& c, std::ostream* os) {
  PrintCase(c, os);
}

// WithParamInterface adds just the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from TweenValuesTest.
class TweenKind : public TweenValuesTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(TweenKind, FollowsItsEaseAndEndsExactlyAtItsDuration) {
  const KindCase& c = GetParam();
  Tween& tween = c.start(*this, 1.0f).SetEase(Ease::InQuad);
  // Read before any step: creating a tween must leave its target where it was.
  ExpectNear(c.read(*this), c.from, 1e-4f, "start value at creation");

  StepFrames(kStepsPerSecond / 2);
  // In-quad at half time is 0.5 * 0.5 = 0.25, so Move from (1, 2, 3) to (5, -2, 9) stands at (2,
  // 1, 4.5).
  ExpectNear(c.read(*this), c.from + (c.to - c.from) * 0.25f, 1e-3f, "in-quad at half time");

  // 30 + 29 = 59 frames, one short of the end. The eased share is then about 0.967, which leaves
  // even Fade, the row with the shortest way, about 0.026 from its end, well over the 1e-3 asked
  // for below.
  StepFrames(kStepsPerSecond / 2 - 1);
  EXPECT_TRUE(tween.IsRunning()) << "one frame before the end";
  EXPECT_GT(glm::length(c.read(*this) - c.to), 1e-3f) << "one frame before the end";

  engine.Step();
  if (c.endTolerance == 0.0f) {
    // Exact on purpose of the rule that a tween lands on its end value. Interpolating as from +
    // (to - from) can miss it: for Fade, 1 + (0.2 - 1) in float gives about 0.19999999 and not
    // 0.2f.
    EXPECT_EQ(c.read(*this), c.to);
  } else {
    ExpectNear(c.read(*this), c.to, c.endTolerance, "end value");
  }
  // The finished tween must be gone within the same step that wrote its end value. After that step
  // the test no longer touches `tween`.
  EXPECT_EQ(tweens.Count(), 0u);
}

// Out-quad at half time is 1 - 0.5 * 0.5 = 0.75, so Move stands at (4, -1, 7.5). A linear default
// would give 0.5 and fail.
TEST_P(TweenKind, UsesOutQuadWhenNoEaseIsChosen) {
  const KindCase& c = GetParam();
  c.start(*this, 1.0f);
  StepFrames(kStepsPerSecond / 2);
  ExpectNear(c.read(*this), c.from + (c.to - c.from) * 0.75f, 1e-3f, "out-quad at half time");
}

INSTANTIATE_TEST_SUITE_P(
    TweenKinds, TweenKind,
    ::testing::Values(
        KindCase{"Move",
                 [](TweenScene& scene, float s) -> Tween& {
                   return scene.tweens.Move(scene.box, {5.0f, -2.0f, 9.0f}, s);
                 },
                 [](TweenScene& scene) { return scene.box.transform().position(); },
                 {1.0f, 2.0f, 3.0f},
                 {5.0f, -2.0f, 9.0f},
                 0.0f},
        KindCase{"LocalMove",
                 [](TweenScene& scene, float s) -> Tween& {
                   // The parent's offset of 10 tells the spaces apart: a tween that took this
                   // target as a world position would leave the local x at 5 - 10 = -5.
                   return scene.tweens.LocalMove(scene.child, {5.0f, -2.0f, 9.0f}, s);
                 },
                 [](TweenScene& scene) { return scene.child.transform().localPosition(); },
                 {1.0f, 2.0f, 3.0f},
                 {5.0f, -2.0f, 9.0f},
                 0.0f},
        KindCase{"Scale",
                 [](TweenScene& scene, float s) -> Tween& {
                   return scene.tweens.Scale(scene.box, {2.0f, 0.5f, 3.0f}, s);
                 },
                 [](TweenScene& scene) { return scene.box.transform().localScale(); },
                 {1.0f, 1.0f, 1.0f},
                 {2.0f, 0.5f, 3.0f},
                 0.0f},
        KindCase{"UniformScale",
                 [](TweenScene& scene, float s) -> Tween& {
                   // The overload with a single number must reach all three axes, and a scale of
                   // exactly zero must be a valid end.
                   return scene.tweens.Scale(scene.box, 0.0f, s);
                 },
                 [](TweenScene& scene) { return scene.box.transform().localScale(); },
                 {1.0f, 1.0f, 1.0f},
                 {0.0f, 0.0f, 0.0f},
                 0.0f},
        KindCase{"Rotate",
                 [](TweenScene& scene, float s) -> Tween& {
                   // Both ends turn about y alone, so the angle itself follows the ease: 20 + 60 *
                   // 0.25 = 35 degrees at half time with in-quad.
                   return scene.tweens.Rotate(scene.box, {0.0f, 80.0f, 0.0f}, s);
                 },
                 [](TweenScene& scene) { return scene.box.transform().eulerAngles(); },
                 {0.0f, 20.0f, 0.0f},
                 {0.0f, 80.0f, 0.0f},
                 1e-3f},
        KindCase{"Fade",
                 [](TweenScene& scene, float s) -> Tween& {
                   // Fade takes the component and not its game object. Alpha fills x, and the
                   // zeros in y and z match on both sides of the comparison.
                   return scene.tweens.Fade(scene.image, 0.2f, s);
                 },
                 [](TweenScene& scene) { return glm::vec3(scene.image.alpha(), 0.0f, 0.0f); },
                 {1.0f, 0.0f, 0.0f},
                 {0.2f, 0.0f, 0.0f},
                 0.0f}),
    CaseName<KindCase>);

// Every ease reaches a tween: the way made at half time, per ease.
struct TweenEaseCase {
  const char* name;
  Ease ease;
  float atHalf;
};

void PrintTo(const TweenEaseCase& c, std::ostream* os) {
  PrintCase(c, os);
}

class TweenEase : public TweenValuesTest, public ::testing::WithParamInterface<TweenEaseCase> {};

// Only z changes, from 3 to 13, so the share made can be read off directly: InSine gives 3 + 10 *
// 0.2928932, about 5.929. A tween that ignored the chosen ease would follow the default out-quad
// and stand at 10.5.
TEST_P(TweenEase, MoveMakesTheEasedShareOfTheWay) {
  tweens.Move(box, {1.0f, 2.0f, 13.0f}, 1.0f).SetEase(GetParam().ease);
  StepFrames(kStepsPerSecond / 2);
  EXPECT_NEAR(box.transform().position().z, 3.0f + 10.0f * GetParam().atHalf, 1e-3f);
  StepFrames(kStepsPerSecond / 2);
  EXPECT_EQ(box.transform().position(), glm::vec3(1.0f, 2.0f, 13.0f));
}

INSTANTIATE_TEST_SUITE_P(TweenEases, TweenEase,
                         ::testing::Values(TweenEaseCase{"Linear", Ease::Linear, 0.5f},
                                           TweenEaseCase{"InQuad", Ease::InQuad, 0.25f},
                                           TweenEaseCase{"OutQuad", Ease::OutQuad, 0.75f},
                                           TweenEaseCase{"InOutQuad", Ease::InOutQuad, 0.5f},
                                           TweenEaseCase{"InSine", Ease::InSine, 0.2928932f},
                                           TweenEaseCase{"OutSine", Ease::OutSine, 0.7071068f},
                                           TweenEaseCase{"InOutSine", Ease::InOutSine, 0.5f}),
                         CaseName<TweenEaseCase>);

// Jumps ------------------------------------------------------------------------------------------

using TweenJump = TweenValuesTest;

TEST_F(TweenJump, WayFollowsTheEaseAndOneArcPeaksAtThePowerAboveTheLine) {
  const glm::vec3 from = box.transform().position();
  const glm::vec3 to(7.0f, 5.0f, 3.0f);
  // The numbers after the target are the height of an arc, the count of arcs and the duration in
  // seconds.
  tweens.Jump(box, to, 2.0f, 1, 1.0f);  // out-quad along the way
  float highestAboveLine = -1.0f;
  // Stops at frame 59, so the last step can be checked by itself for the exact end.
  for (int frame = 1; frame < kStepsPerSecond; ++frame) {
    engine.Step();
    const float time = static_cast<float>(frame) / kStepsPerSecond;
    // Taking away the eased straight line leaves only the height of the arc. The arc runs on plain
    // time and not on the eased share: it peaks at frame 30, when three quarters of the way are
    // already made.
    const float lineY = from.y + (to.y - from.y) * Evaluate(Ease::OutQuad, time);
    highestAboveLine = std::max(highestAboveLine, box.transform().position().y - lineY);
    if (frame == kStepsPerSecond / 2) {
      ExpectNear(box.transform().position(), {5.5f, 2.0f + 3.0f * 0.75f + 2.0f, 3.0f}, 1e-3f,
                 "half time: three quarters of the way, top of the arc");
    }
  }
  // As a maximum over the frames, this also catches an arc that rises above the power at some
  // other moment.
  EXPECT_NEAR(highestAboveLine, 2.0f, 1e-3f);
  engine.Step();
  EXPECT_EQ(box.transform().position(), to);
}

TEST_F(TweenJump, SeveralJumpsShareTheTimeAndTouchTheLineBetweenArcs) {
  // With start and end both at y = 0, the line is flat and y is the arc's height itself.
  box.transform().setPosition({0.0f, 0.0f, 0.0f});
  tweens.Jump(box, {6.0f, 0.0f, 0.0f}, 1.0f, 3, 0.9f).SetEase(Ease::Linear);
  // 54 frames, 18 per jump.
  std::vector<float> heights;
  for (int frame = 1; frame <= 54; ++frame) {
    engine.Step();
    heights.push_back(box.transform().position().y);
  }
  // Frame n is stored at index n - 1. With 18 frames per jump, the tops lie at 9, 9 + 18 = 27 and
  // 27 + 18 = 45, and the box touches down at 18 and 36; the landing at 54 is covered by the exact
  // end below.
  for (int top : {9, 27, 45}) EXPECT_NEAR(heights[top - 1], 1.0f, 1e-3f) << "frame " << top;
  for (int ground : {18, 36}) EXPECT_NEAR(heights[ground - 1], 0.0f, 1e-3f) << "frame " << ground;
  EXPECT_EQ(box.transform().position(), glm::vec3(6.0f, 0.0f, 0.0f));
}

// A count of 0 must act like 1: at half time the box is at full height, 1.5, above the middle of
// the way, x = 2.
TEST_F(TweenJump, NoJumpsStillMakesOneArc) {
  box.transform().setPosition({0.0f, 0.0f, 0.0f});
  tweens.Jump(box, {4.0f, 0.0f, 0.0f}, 1.5f, 0, 1.0f).SetEase(Ease::Linear);
  StepFrames(kStepsPerSecond / 2);
  ExpectNear(box.transform().position(), {2.0f, 1.5f, 0.0f}, 1e-3f, "half time");
}

// World and local space under a parent that is turned and then moved -----------------------------

struct SpaceCase {
  const char* name;
  std::function<Tween&(TweenValuesTest&)> start;
  // World position at half time, before the parent moves.
  glm::vec3 worldAtHalf;
  // The end value, in local space when `isLocal`, else in world space.
  glm::vec3 end;
  // Picks which position is compared at the end. The half-time check uses world space for both
  // kinds.
  bool isLocal;
};

void PrintTo(const SpaceCase& c, std::ostream* os) {
  PrintCase(c, os);
}

class TweenSpace : public TweenValuesTest, public ::testing::WithParamInterface<SpaceCase> {};

TEST_P(TweenSpace, EndsInItsOwnSpaceWhenTheParentMoves) {
  const SpaceCase& c = GetParam();
  // Turned a quarter about z: the parent's up is the world's -x.
  parent.transform().setEulerAngles({0.0f, 0.0f, 90.0f});
  // With no local offset, the child starts exactly at the parent's world position, (10, 0, 0), and
  // the turn does not shift it.
  child.transform().setLocalPosition({0.0f, 0.0f, 0.0f});
  c.start(*this).SetEase(Ease::Linear);

  StepFrames(kStepsPerSecond / 2);
  ExpectNear(child.transform().position(), c.worldAtHalf, 1e-3f, "world position at half time");

  // The parent jumps 100 along z in mid-tween. A world tween must make up for it and still end at
  // world z = 6, while a local one is carried along, with local z = 6 and world z = 106.
  parent.transform().setPosition({10.0f, 0.0f, 100.0f});
  StepFrames(kStepsPerSecond / 2);
  if (c.isLocal) {
    ExpectNear(child.transform().localPosition(), c.end, 1e-5f, "local end");
  } else {
    ExpectNear(child.transform().position(), c.end, 1e-4f, "world end");
  }
}

INSTANTIATE_TEST_SUITE_P(
    TweenSpaces, TweenSpace,
    ::testing::Values(
        SpaceCase{"Move",
                  [](TweenScene& scene) -> Tween& {
                    return scene.tweens.Move(scene.child, {10.0f, 0.0f, 6.0f}, 1.0f);
                  },
                  {10.0f, 0.0f, 3.0f},
                  {10.0f, 0.0f, 6.0f},
                  false},
        SpaceCase{"LocalMove",
                  [](TweenScene& scene) -> Tween& {
                    return scene.tweens.LocalMove(scene.child, {0.0f, 0.0f, 6.0f}, 1.0f);
                  },
                  {10.0f, 0.0f, 3.0f},
                  {0.0f, 0.0f, 6.0f},
                  true},
        SpaceCase{"Jump",
                  [](TweenScene& scene) -> Tween& {
                    // The arc of a world jump rises along the world's y, so at half time the child
                    // is 2 above the line, at (10, 2, 3).
                    return scene.tweens.Jump(scene.child, {10.0f, 0.0f, 6.0f}, 2.0f, 1, 1.0f);
                  },
                  {10.0f, 2.0f, 3.0f},
                  {10.0f, 0.0f, 6.0f},
                  false},
        SpaceCase{"LocalJump",
                  [](TweenScene& scene) -> Tween& {
                    // The final `true` selects local space. The arc then rises along the parent's
                    // up, which is the world's -x here: local (0, 2, 3) at half time is world (10
                    // - 2, 0, 3).
                    return scene.tweens.Jump(scene.child, {0.0f, 0.0f, 6.0f}, 2.0f, 1, 1.0f, true);
                  },
                  {8.0f, 0.0f, 3.0f},
                  {0.0f, 0.0f, 6.0f},
                  true}),
    CaseName<SpaceCase>);

// Rotation ---------------------------------------------------------------------------------------

// An angle in degrees as the nearest turn to 0, in (-180, 180].
float Signed(float degrees) {
  // std::fmod keeps the sign of its first argument, hence the extra turn added below for negative
  // results. 350 gives fmod(530, 360) = 170 and then -10; -350 gives -170, then 190 and then 10.
  const float wrapped = std::fmod(degrees + 180.0f, 360.0f);
  return (wrapped < 0.0f ? wrapped + 360.0f : wrapped) - 180.0f;
}

using TweenRotation = TweenValuesTest;

// From 350 to 10 is 20 degrees through zero or 340 the other way. The long way would break the
// bound of 10 degrees on the heading. Signed() is needed because angles just either side of zero
// may read as 359.99 and 0.01.
TEST_F(TweenRotation, TakesTheShortWayThroughZero) {
  box.transform().setEulerAngles({0.0f, 350.0f, 0.0f});
  tweens.Rotate(box, {0.0f, 10.0f, 0.0f}, 1.0f).SetEase(Ease::Linear);
  for (int frame = 1; frame <= kStepsPerSecond; ++frame) {
    engine.Step();
    const float heading = Signed(box.transform().eulerAngles().y);
    EXPECT_LE(std::abs(heading), 10.001f) << "frame " << frame;
    if (frame == kStepsPerSecond / 2) {
      EXPECT_NEAR(heading, 0.0f, 1e-3f);
    }
  }
  EXPECT_NEAR(box.transform().eulerAngles().y, 10.0f, 1e-3f);
}

TEST_F(TweenRotation, AimsAtTheWorldRotationUnderATurnedParent) {
  parent.transform().setEulerAngles({0.0f, 90.0f, 0.0f});
  tweens.Rotate(child, {0.0f, 10.0f, 0.0f}, 0.5f);
  StepFrames(kStepsPerSecond / 2);
  EXPECT_NEAR(child.transform().eulerAngles().y, 10.0f, 1e-3f);
  // The world angle is the parent's plus the local one: 10 - 90 = -80, which reads back as 280.
  EXPECT_NEAR(child.transform().localEulerAngles().y, 280.0f, 1e-3f);
}

// The opposite of the world rotation above: the local angle still ends at 10 though the parent
// turns on the way, so the world angle becomes 90 + 10 = 100.
TEST_F(TweenRotation, ALocalRotationTurnsAlongWithItsParent) {
  tweens.LocalRotate(child, {0.0f, 10.0f, 0.0f}, 0.5f);
  StepFrames(kStepsPerSecond / 4);
  parent.transform().setEulerAngles({0.0f, 90.0f, 0.0f});  // the parent turns half-way through
  StepFrames(kStepsPerSecond / 4);
  EXPECT_NEAR(child.transform().localEulerAngles().y, 10.0f, 1e-3f);
  EXPECT_NEAR(child.transform().eulerAngles().y, 100.0f, 1e-3f);
}

// Snapping ---------------------------------------------------------------------------------------

struct SnapCase {
  const char* name;
  std::function<Tween&(TweenValuesTest&)> start;
  std::function<glm::vec3(TweenValuesTest&)> read;
  // The end value rounded.
  glm::vec3 end;
};

void PrintTo(const SnapCase& c, std::ostream* os) {
  PrintCase(c, os);
}

class TweenSnapping : public TweenValuesTest, public ::testing::WithParamInterface<SnapCase> {};

// The tolerance leaves room for Euler angles, which come back from a quaternion slightly off a
// whole degree.
bool IsWhole(float value) {
  return std::abs(value - std::round(value)) < 1e-3f;
}

// Snapping must hold on each frame and not just at the end. Unsnapped, the Move row would show x =
// 1 + 9 * 0.25 = 3.25 at frame 15.
TEST_P(TweenSnapping, SetsOnlyWholeNumbersAndEndsOnTheRoundedEnd) {
  const SnapCase& c = GetParam();
  c.start(*this).SetEase(Ease::Linear).SetSnapping(true);
  for (int frame = 1; frame < kStepsPerSecond; ++frame) {
    engine.Step();
    const glm::vec3 value = c.read(*this);
    EXPECT_TRUE(IsWhole(value.x) && IsWhole(value.y) && IsWhole(value.z))
        << "frame " << frame << ": " << value.x << ", " << value.y << ", " << value.z;
  }
  engine.Step();
  // The end is the rounded target, not the one passed in: a z of -7.6 ends at -8.
  ExpectNear(c.read(*this), c.end, 1e-3f, "end");
}

INSTANTIATE_TEST_SUITE_P(
    TweenSnaps, TweenSnapping,
    ::testing::Values(
        SnapCase{"Move",
                 [](TweenScene& scene) -> Tween& {
                   return scene.tweens.Move(scene.box, {10.0f, 0.4f, -7.6f}, 1.0f);
                 },
                 [](TweenScene& scene) { return scene.box.transform().position(); },
                 {10.0f, 0.0f, -8.0f}},
        SnapCase{"Jump",
                 [](TweenScene& scene) -> Tween& {
                   // Rounding has to take in the arc as well as the line. At frame 15, the top of
                   // the first of two arcs, the unsnapped y is 1.6 + 2.5 = 4.1.
                   return scene.tweens.Jump(scene.box, {10.0f, 0.4f, -7.6f}, 2.5f, 2, 1.0f);
                 },
                 [](TweenScene& scene) { return scene.box.transform().position(); },
                 {10.0f, 0.0f, -8.0f}},
        SnapCase{"Scale",
                 [](TweenScene& scene) -> Tween& {
                   return scene.tweens.Scale(scene.box, {3.7f, 1.0f, 0.2f}, 1.0f);
                 },
                 [](TweenScene& scene) { return scene.box.transform().localScale(); },
                 {4.0f, 1.0f, 0.0f}},
        SnapCase{"Rotate",
                 [](TweenScene& scene) -> Tween& {
                   // Snapping works on the angle in degrees: 65.6 ends at 66.
                   return scene.tweens.Rotate(scene.box, {0.0f, 65.6f, 0.0f}, 1.0f);
                 },
                 [](TweenScene& scene) { return scene.box.transform().eulerAngles(); },
                 {0.0f, 66.0f, 0.0f}},
        SnapCase{
            "Fade",
            [](TweenScene& scene) -> Tween& { return scene.tweens.Fade(scene.image, 0.7f, 1.0f); },
            [](TweenScene& scene) { return glm::vec3(scene.image.alpha(), 0.0f, 0.0f); },
            {1.0f, 0.0f, 0.0f}}),
    CaseName<SnapCase>);

}  // namespace
}  // namespace sushi
