/*
 * Feeds hand-made states to the pose solver and checks the tilts and root movement that come back.
 * Each test fills a PoseState with flags and a time, calls PoseSolver::Solve and reads the result;
 * no engine or clock takes part, so a moment of a cycle is reached just by setting seconds. Apart
 * from a few exact comparisons the tests give bounds in degrees, which leaves room to tune the
 * angles. A negative x tilt points a limb forward.
 */
#include <gtest/gtest.h>

#include "render/pose_solver.h"

namespace sushi {
namespace {

using Part = MeshRenderer::PosePart;

// A quarter of the walking stride, where the legs are furthest apart.
constexpr float kQuarterStride = 0.15f;

PoseState Walking(float seconds) {
  PoseState state;
  state.isWalking = true;
  state.seconds = seconds;
  return state;
}

TEST(PoseSolver, StandingFigureKeepsItsLegsStraight) {
  for (float t : {0.0f, 0.4f, 1.3f}) {
    PoseState state;
    state.seconds = t;
    const Pose pose = PoseSolver::Solve(state);
    EXPECT_EQ(pose.Tilt(Part::LeftLeg), glm::vec3(0.0f));
    EXPECT_EQ(pose.Tilt(Part::RightLeg), glm::vec3(0.0f));
    // The body may move up to 0.02 in height while standing, but the leg tilts above must be
    // exactly zero at each sampled time.
    EXPECT_LT(std::abs(pose.rootOffset.y), 0.02f);
  }
}

TEST(PoseSolver, WalkingSwingsLegsAgainstEachOtherAndArmsAgainstLegs) {
  const Pose pose = PoseSolver::Solve(Walking(kQuarterStride));
  const float left = pose.Tilt(Part::LeftLeg).x;
  EXPECT_GT(std::abs(left), 20.0f);
  EXPECT_FLOAT_EQ(pose.Tilt(Part::RightLeg).x, -left);
  // The left arm swings with the right leg.
  EXPECT_GT(pose.Tilt(Part::LeftArm).x * pose.Tilt(Part::RightLeg).x, 0.0f);
  EXPECT_GT(pose.rootOffset.y, 0.04f) << "no bob on the step";
  // Half a stride later the legs have changed sides.
  const Pose later = PoseSolver::Solve(Walking(kQuarterStride + 0.3f));
  EXPECT_LT(later.Tilt(Part::LeftLeg).x * left, 0.0f);
}

TEST(PoseSolver, PlaybackSpeedScalesTheCycleAndZeroHoldsIt) {
  // Half the time at twice the speed reaches the same phase: 0.075 s times 2 is the 0.15 s of the
  // normal walk.
  PoseState fast = Walking(kQuarterStride / 2);
  fast.speed = 2.0f;
  EXPECT_FLOAT_EQ(PoseSolver::Solve(fast).Tilt(Part::LeftLeg).x,
                  PoseSolver::Solve(Walking(kQuarterStride)).Tilt(Part::LeftLeg).x);
  // At speed 0 the time must drop out, so 0.37 s and 1.91 s give the same leg tilt.
  PoseState held = Walking(0.37f);
  held.speed = 0.0f;
  PoseState heldLater = Walking(1.91f);
  heldLater.speed = 0.0f;
  EXPECT_EQ(PoseSolver::Solve(held).Tilt(Part::LeftLeg),
            PoseSolver::Solve(heldLater).Tilt(Part::LeftLeg));
}

struct ArmCase {
  const char* name;
  PoseState state;
  // Whether the arms point forward (negative x) at every moment of the cycle.
  bool armsForward;
  // Whether the two arms keep one angle over the cycle.
  bool armsStill;
};

TEST(PoseSolver, ArmsFollowWhatTheFigureDoes) {
  PoseState carrying = Walking(0.0f);
  carrying.isCarrying = true;
  PoseState cooking;
  cooking.isCooking = true;
  PoseState walking = Walking(0.0f);
  const ArmCase cases[] = {
      {"carrying trays while walking", carrying, true, true},
      {"chopping at the sushi table", cooking, true, false},
      {"walking empty-handed", walking, false, false},
  };
  for (const ArmCase& c : cases) {
    SCOPED_TRACE(c.name);
    bool isForward = true;
    bool isStill = true;
    const Pose first = PoseSolver::Solve(c.state);
    // The samples span a second, more than one walking cycle of 0.6 s (four quarters of 0.15 s).
    // Both flags are combined over both arms and every sample, so a single arm that is not
    // forward, or that differs from the first pose, turns its flag false for good.
    for (float t = 0.0f; t < 1.0f; t += 0.05f) {
      PoseState state = c.state;
      state.seconds = t;
      const Pose pose = PoseSolver::Solve(state);
      for (Part arm : {Part::LeftArm, Part::RightArm}) {
        isForward = isForward && pose.Tilt(arm).x < -30.0f;
        isStill = isStill && pose.Tilt(arm) == first.Tilt(arm);
      }
    }
    EXPECT_EQ(isForward, c.armsForward);
    EXPECT_EQ(isStill, c.armsStill);
  }
}

TEST(PoseSolver, CarryingStillWalksWithTheLegs) {
  PoseState state = Walking(kQuarterStride);
  state.isCarrying = true;
  EXPECT_GT(std::abs(PoseSolver::Solve(state).Tilt(Part::LeftLeg).x), 20.0f);
}

TEST(PoseSolver, SittingBendsTheLegsForwardAndLowersTheBody) {
  PoseState state;
  state.isSitting = true;
  state.isWalking = true;  // a seated customer whose walk flag is late still sits
  const Pose pose = PoseSolver::Solve(state);
  EXPECT_LT(pose.Tilt(Part::LeftLeg).x, -70.0f);
  EXPECT_LT(pose.Tilt(Part::RightLeg).x, -70.0f);
  EXPECT_LT(pose.rootOffset.y, -0.1f);
}

TEST(PoseSolver, EatingRaisesTheRightHandToTheMouth) {
  PoseState state;
  state.isSitting = true;
  state.isEating = true;
  // A more negative tilt lifts the hand, so the highest point is the minimum and the lowest the
  // maximum. Starting at 0 and -180 puts both on the failing side of their bounds until a sample
  // moves them.
  float highest = 0.0f;
  float lowest = -180.0f;
  for (float t = 0.0f; t < 1.0f; t += 0.02f) {
    state.seconds = t;
    const float x = PoseSolver::Solve(state).Tilt(Part::RightArm).x;
    highest = std::min(highest, x);
    lowest = std::max(lowest, x);
  }
  EXPECT_LT(highest, -110.0f) << "the hand never reaches the mouth";
  EXPECT_GT(lowest, -60.0f) << "the hand never goes back to the plate";
}

TEST(PoseSolver, SwimmingStretchesTheBodyOut) {
  PoseState state = Walking(0.2f);
  state.isSwimming = true;
  const Pose pose = PoseSolver::Solve(state);
  EXPECT_GT(pose.rootTilt.x, 40.0f);
  EXPECT_GT(pose.rootTiltPivotHeight, 0.0f);
}

}  // namespace
}  // namespace sushi
