/*
 * Samples Evaluate() for seven ease curves and compares the results with a table of expected
 * fractions. The rows feed two tests: one checks five points within a tolerance, the other demands
 * exact ends and holds times outside 0 to 1 to those ends.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/tween/ease.h"

namespace sushi {
namespace {

struct EaseCase {
  const char* name;
  Ease ease;
  // The eased fraction at t = 0, 0.25, 0.5, 0.75 and 1.
  std::array<float, 5> expected;
};

// GoogleTest builds test names from this, so the names must be unique in the table and use only
// letters, digits and underscores.
std::string CaseName(const ::testing::TestParamInfo<EaseCase>& param) {
  return param.param.name;
}

class EaseCurve : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseCurve, PassesThroughItsKnownPoints) {
  const EaseCase& c = GetParam();
  const std::array<float, 5> times = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
  for (std::size_t i = 0; i < times.size(); ++i) {
    EXPECT_NEAR(Evaluate(c.ease, times[i]), c.expected[i], 1e-6f) << "t = " << times[i];
  }
}

TEST_P(EaseCurve, IsExactAndClampedAtTheEnds) {
  const Ease ease = GetParam().ease;
  EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f);
  EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f);
  EXPECT_EQ(Evaluate(ease, -0.5f), 0.0f);
  EXPECT_EQ(Evaluate(ease, 1.5f), 1.0f);
}

// Worked row: InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125, mirrored at 0.75 as 1 - 0.125 = 0.875.
INSTANTIATE_TEST_SUITE_P(
    Ease, EaseCurve,
    ::testing::Values(
        EaseCase{"Linear", Ease::Linear, {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}},
        EaseCase{"InQuad", Ease::InQuad, {0.0f, 0.0625f, 0.25f, 0.5625f, 1.0f}},
        EaseCase{"OutQuad", Ease::OutQuad, {0.0f, 0.4375f, 0.75f, 0.9375f, 1.0f}},
        EaseCase{"InOutQuad", Ease::InOutQuad, {0.0f, 0.125f, 0.5f, 0.875f, 1.0f}},
        EaseCase{"InSine", Ease::InSine, {0.0f, 0.0761205f, 0.2928932f, 0.6173166f, 1.0f}},
        EaseCase{"OutSine", Ease::OutSine, {0.0f, 0.3826834f, 0.7071068f, 0.9238795f, 1.0f}},
        EaseCase{"InOutSine", Ease::InOutSine, {0.0f, 0.1464466f, 0.5f, 0.8535534f, 1.0f}}),
    CaseName);

}  // namespace
}  // namespace sushi
