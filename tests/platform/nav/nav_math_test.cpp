/*
 * Checks the nav angle functions against the C++ math library, with a small tolerance over dense
 * sweeps of angles and by exact equality where the result comes out even, such as at quarter turns
 * and along the axes. The tests share nothing but the constant for pi, so their order does not
 * matter.
 */
#include "platform/nav/nav_math.h"

#include <cmath>

#include <gtest/gtest.h>

namespace sushi {
namespace {

constexpr double kPi = 3.14159265358979323846;

TEST(NavMath, SineAndCosineFollowTheLibraryToTheLastFewBits) {
  for (int tenth = -7200; tenth <= 7200; ++tenth) {
    // Counting whole tenths keeps rounding errors from adding up over the 14401 angles, which span
    // two full turns each way.
    const float degrees = static_cast<float>(tenth) * 0.1f;
    const NavSinCos ours = NavSinCosDegrees(degrees);
    // The reference starts from the rounded float, so only the function's own error is measured.
    const double radians = static_cast<double>(degrees) * kPi / 180.0;
    ASSERT_NEAR(ours.sin, std::sin(radians), 1e-7) << degrees;
    ASSERT_NEAR(ours.cos, std::cos(radians), 1e-7) << degrees;
  }
}

TEST(NavMath, QuarterTurnsAreExact) {
  struct Case {
    float degrees;
    float sin;
    float cos;
  };
  for (const Case& c : {Case{0, 0, 1}, Case{90, 1, 0}, Case{180, 0, -1}, Case{270, -1, 0},
                        Case{360, 0, 1}, Case{-90, -1, 0}, Case{450, 1, 0}}) {
    const NavSinCos ours = NavSinCosDegrees(c.degrees);
    EXPECT_EQ(ours.sin, c.sin) << c.degrees;
    EXPECT_EQ(ours.cos, c.cos) << c.degrees;
    // -0.0f == 0.0f holds, so the EXPECT_EQ above would let a negative zero pass.
    EXPECT_FALSE(std::signbit(ours.sin) && ours.sin == 0.0f) << "no -0 at " << c.degrees;
    EXPECT_FALSE(std::signbit(ours.cos) && ours.cos == 0.0f) << "no -0 at " << c.degrees;
  }
}

TEST(NavMath, Atan2FollowsTheLibraryOnACircle) {
  for (int step = 0; step < 3600; ++step) {
    const double angle = step * 2.0 * kPi / 3600.0;
    for (double length : {1e-3, 1.0, 250.0}) {
      const float y = static_cast<float>(length * std::sin(angle));
      const float x = static_cast<float>(length * std::cos(angle));
      ASSERT_NEAR(NavAtan2Degrees(y, x), std::atan2(y, x) * 180.0 / kPi, 2e-5)
          << "y=" << y << " x=" << x;
    }
  }
}

TEST(NavMath, HeadingOfAxesAndTurnsTheShortWay) {
  EXPECT_EQ(NavHeadingDegrees({0, 0, 1}), 0.0f);
  EXPECT_EQ(NavHeadingDegrees({1, 0, 0}), 90.0f);
  EXPECT_EQ(NavHeadingDegrees({0, 0, -1}), 180.0f);
  EXPECT_EQ(NavHeadingDegrees({-1, 0, 0}), 270.0f);
  EXPECT_FLOAT_EQ(NavHeadingDegrees({1, 0, 1}), 45.0f);
  // From 350 to 10 the short way crosses 0 and gives +20, not -340; a half turn comes out as +180.
  EXPECT_EQ(NavTurnDegrees(350, 10), 20.0f);
  EXPECT_EQ(NavTurnDegrees(10, 350), -20.0f);
  EXPECT_EQ(NavTurnDegrees(0, 180), 180.0f);
  EXPECT_EQ(NavWrapDegrees(-90), 270.0f);
  EXPECT_EQ(NavWrapDegrees(720), 0.0f);
  // In float, -1e-9f + 360 rounds to exactly 360, which is outside the range [0, 360).
  EXPECT_LT(NavWrapDegrees(-1e-9f), 360.0f);
}

}  // namespace
}  // namespace sushi
