#include "app/trace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace sushi {
namespace {

TEST(TraceFloats, AreShownInTheirShortestFormAndReadBackAsTheSameFloat) {
  struct Case {
    float value;
    double shown;
  };
  for (const Case& c : {Case{1.1f, 1.1}, Case{0.1f, 0.1}, Case{5.249f, 5.249}, Case{-1.0f, -1.0},
                        Case{3.0e38f, 3.0e38}, Case{1.0e-8f, 1.0e-8}}) {
    EXPECT_EQ(Trace::Shown(c.value), c.shown) << c.value;
    EXPECT_EQ(static_cast<float>(Trace::Shown(c.value)), c.value) << c.value;
  }
  EXPECT_TRUE(std::isinf(Trace::Shown(std::numeric_limits<float>::infinity())));
}

}  // namespace
}  // namespace sushi
