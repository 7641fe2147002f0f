/*
 * Pins down the random number generator: the bounds of its integer and float ranges, its
 * dependence on the seed alone, and the exact numbers that chosen seeds give. Each test builds its
 * own generators from fixed seeds, so a run gives the same result every time and a failure can be
 * repeated.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <vector>

#include "platform/random.h"

namespace sushi {
namespace {

TEST(RandomNumbers, IntegerRangesExcludeTheUpperBound) {
  Random random(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int v = random.Range(3, 7);
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 7);
    seen.insert(v);
  }
  // With 2000 draws over four values, a missing one points to a faulty mapping rather than bad
  // luck. The set also shows that 3 is reached and 7 is not.
  EXPECT_EQ(seen, (std::set<int>{3, 4, 5, 6}));
  // An empty range and a reversed one both give the lower bound instead of failing.
  EXPECT_EQ(random.Range(5, 5), 5);
  EXPECT_EQ(random.Range(5, 2), 5);
  // The width of this range is 2^32 - 1, which does not fit in an int, so max - min computed in
  // int would overflow.
  const int wide = random.Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  EXPECT_LT(wide, std::numeric_limits<int>::max());
}

TEST(RandomNumbers, FloatRangesIncludeBothBounds) {
  Random random(1);
  float lowest = 1.0f, highest = 0.0f;
  for (int i = 0; i < 200000; ++i) {
    const float v = random.Range(0.0f, 1.0f);
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    lowest = std::min(lowest, v);
    highest = std::max(highest, v);
  }
  // About 200 of the 200000 draws should fall within 1e-3 of each end, so the extremes must come
  // that close; hitting a bound exactly is not required.
  EXPECT_LT(lowest, 1e-3f);
  EXPECT_GT(highest, 1.0f - 1e-3f);
  EXPECT_EQ(random.Range(2.5f, 2.5f), 2.5f);
}

TEST(RandomNumbers, SameSeedSameSequenceOtherSeedOtherSequence) {
  Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const auto x = a.NextUint();
    EXPECT_EQ(x, b.NextUint());
    // A single difference is enough, since two sequences may agree in places. Once one is found,
    // the short circuit stops drawing from c, which nothing later depends on.
    differs = differs || x != c.NextUint();
  }
  EXPECT_TRUE(differs);
}

// Recorded from the generator as it ships. Every scenario, trace and bot run depends on these
// numbers: a change of the generator, its seeding or its range mappings must show up here.
TEST(RandomNumbers, FixedSeedsGiveTheRecordedNumbers) {
  Random raw(42);
  EXPECT_EQ(raw.NextUint(), 1085446021u);
  EXPECT_EQ(raw.NextUint(), 176895750u);
  EXPECT_EQ(raw.NextUint(), 789123591u);
  EXPECT_EQ(raw.NextUint(), 1684778745u);
  Random zero(0);
  EXPECT_EQ(zero.NextUint(), 3837872008u);
  EXPECT_EQ(zero.NextUint(), 932996374u);

  struct IntCase {
    std::uint64_t seed;
    int min, max;
    std::vector<int> expected;
  };
  for (const IntCase& c : {IntCase{7, 3, 7, {5, 4, 6, 4, 3, 5, 3, 4}},
                           IntCase{1, 0, 1000, {849, 764, 655, 427, 638, 697}},
                           IntCase{2026, -50, 50, {27, 44, -20, 24}}}) {
    Random random(c.seed);
    std::vector<int> drawn;
    // The length of the expected list sets how many numbers are drawn, so a case can be extended
    // by adding values to it.
    for (std::size_t i = 0; i < c.expected.size(); ++i) drawn.push_back(random.Range(c.min, c.max));
    EXPECT_EQ(drawn, c.expected) << "seed " << c.seed << ", [" << c.min << ", " << c.max << ")";
  }

  struct FloatCase {
    std::uint64_t seed;
    float min, max;
    // Nine significant digits identify a float uniquely, so these literals can be compared
    // exactly.
    std::vector<float> expected;
  };
  // Exact equality: the same seed must give the same bits in every build.
  for (const FloatCase& c :
       {FloatCase{1, 0.0f, 1.0f, {0.787148476f, 0.0842725113f, 0.750582159f, 0.647502363f}},
        FloatCase{99, -2.5f, 4.0f, {-0.0380847454f, 1.10476398f, 0.630319834f, 2.00784206f}}}) {
    Random random(c.seed);
    std::vector<float> drawn;
    for (std::size_t i = 0; i < c.expected.size(); ++i) drawn.push_back(random.Range(c.min, c.max));
    EXPECT_EQ(drawn, c.expected) << "seed " << c.seed << ", [" << c.min << ", " << c.max << "]";
  }

  Random reseeded(5);
  // Moves the state on first, so that Seed has something to reset.
  reseeded.NextUint();
  reseeded.Seed(42);
  EXPECT_EQ(reseeded.NextUint(), 1085446021u) << "seeding again starts the seed's sequence afresh";
}

}  // namespace
}  // namespace sushi
