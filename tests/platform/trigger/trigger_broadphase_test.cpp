#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/random.h"
#include "platform/trigger/trigger_broadphase.h"

namespace sushi {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

constexpr float kBroadphaseCell = 4.0f;
constexpr float kBroadphaseMargin = kBroadphaseCell * TriggerBroadphase::kMarginPerCell;

TriggerBounds Span(float from, float to) {
  return {{from, 0.0f, 0.0f}, {to, 1.0f, 1.0f}};
}

TriggerBounds Grown(const TriggerBounds& bounds, float by) {
  return {bounds.min - glm::vec3(by), bounds.max + glm::vec3(by)};
}

bool Encloses(const TriggerBounds& outer, const TriggerBounds& inner) {
  return glm::all(glm::lessThanEqual(outer.min, inner.min)) &&
         glm::all(glm::lessThanEqual(inner.max, outer.max));
}

// Two zones 0.2 apart, closer than the margin: still ones are filed as they are and never meet; a
// moved one takes the margin, keeps it while it stays inside, and takes its list along when it
// goes.
TEST(TriggerBroadphase, KeepsAMarginOnlyForWhatMoved) {
  TriggerBroadphase broadphase(kBroadphaseCell);
  broadphase.Place(0, Span(0.0f, 1.0f));
  broadphase.Place(1, Span(1.2f, 2.2f));
  EXPECT_THAT(broadphase.Neighbours(0), IsEmpty());

  broadphase.Place(0, Span(0.1f, 1.1f));
  EXPECT_THAT(broadphase.Neighbours(0), ElementsAre(1));
  EXPECT_THAT(broadphase.Neighbours(1), ElementsAre(0));

  // Back where it was: inside its margin, so nothing is filed again.
  broadphase.Place(0, Span(0.0f, 1.0f));
  EXPECT_THAT(broadphase.Neighbours(1), ElementsAre(0));

  broadphase.Place(2, Span(0.5f, 0.6f));
  EXPECT_THAT(broadphase.Neighbours(0), UnorderedElementsAre(1, 2));

  // Far away: it leaves both lists.
  broadphase.Place(0, Span(40.0f, 41.0f));
  EXPECT_THAT(broadphase.Neighbours(0), IsEmpty());
  EXPECT_THAT(broadphase.Neighbours(1), IsEmpty());
  EXPECT_THAT(broadphase.Neighbours(2), IsEmpty());

  broadphase.Place(2, Span(40.5f, 40.6f));
  broadphase.Remove(0);
  EXPECT_THAT(broadphase.Neighbours(0), IsEmpty());
  EXPECT_THAT(broadphase.Neighbours(2), IsEmpty());
  // Never placed, or removed twice: nothing to do.
  broadphase.Remove(0);
  broadphase.Remove(9);
  EXPECT_THAT(broadphase.Neighbours(9), IsEmpty());
}

// A walker is filed with its room mostly ahead of it, so that it keeps its filing for many steps;
// one that turns back takes its lead the other way at its next filing.
TEST(TriggerBroadphase, FilesAWalkerWithALead) {
  TriggerBroadphase broadphase(kBroadphaseCell);
  constexpr float kStep = 0.07f;  // about 4 m/s at 60 steps a second
  TriggerBounds given = Span(0.0f, 1.0f);
  broadphase.Place(0, given);
  // Walks `steps` steps of `by`; returns how often it was filed again, and checks that every
  // filing after the first leads the way it walks.
  const auto walk = [&](float by, int steps) {
    int filings = 0;
    for (int step = 0; step < steps; ++step) {
      const TriggerBounds before = broadphase.FiledBounds(0);
      given = Span(given.min.x + by, given.max.x + by);
      broadphase.Place(0, given);
      const TriggerBounds& filed = broadphase.FiledBounds(0);
      if (filed.min.x == before.min.x && filed.max.x == before.max.x) continue;
      const float ahead = by > 0 ? filed.max.x - given.max.x : given.min.x - filed.min.x;
      const float behind = by > 0 ? given.min.x - filed.min.x : filed.max.x - given.max.x;
      if (++filings > 1) {
        EXPECT_GT(ahead, 2.0f * behind) << "step " << step;
      }
    }
    return filings;
  };
  EXPECT_LE(walk(kStep, 100), 100 / 8);
  EXPECT_LE(walk(-kStep, 100), 100 / 8);
}

// Hundreds of items of one size each, nudged, walked, sent far away, given NaN bounds, removed and
// placed again. After every round each item's filed bounds hold the bounds it was last given and
// reach at most two margins past them, and its list holds exactly the other items whose filed
// bounds meet its own, each once.
TEST(TriggerBroadphase, ListsMatchTestingEveryPair) {
  constexpr int kItems = 200;
  constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
  Random random(20261226);
  TriggerBroadphase broadphase(kBroadphaseCell);
  std::vector<glm::vec3> sizes(kItems);
  std::vector<TriggerBounds> given(kItems);
  std::vector<bool> isPlaced(kItems, false);
  const auto place = [&](int item, glm::vec3 corner) {
    given[item] = {corner, corner + sizes[item]};
    isPlaced[item] = true;
    broadphase.Place(item, given[item]);
  };
  const auto anywhere = [&] {
    return glm::vec3{random.Range(-12.0f, 12.0f), random.Range(-1.0f, 1.0f),
                     random.Range(-12.0f, 12.0f)};
  };
  for (int i = 0; i < kItems; ++i) {
    const int kind = random.Range(0, 20);
    sizes[i] = kind == 0   ? glm::vec3(random.Range(10.0f, 30.0f))  // past the grid's cell limit
               : kind == 1 ? glm::vec3(0.0f)                        // a point
                           : glm::vec3(random.Range(0.1f, 2.0f), random.Range(0.1f, 2.0f),
                                       random.Range(0.1f, 2.0f));
    place(i, anywhere());
  }

  int pairs = 0;
  for (int round = 0; round < 60; ++round) {
    for (int i = 0; i < kItems; ++i) {
      const std::vector<int>& list = broadphase.Neighbours(i);
      if (!isPlaced[i]) {
        ASSERT_THAT(list, IsEmpty()) << "item " << i << " in round " << round;
        continue;
      }
      std::vector<int> sorted = list;
      std::sort(sorted.begin(), sorted.end());
      ASSERT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end())
          << "item " << i << " is listed twice in round " << round;
      const TriggerBounds& filed = broadphase.FiledBounds(i);
      if (!std::isnan(given[i].max.x)) {
        ASSERT_TRUE(Encloses(filed, given[i])) << "item " << i << " in round " << round;
        ASSERT_TRUE(Encloses(Grown(given[i], 2 * kBroadphaseMargin + 1e-4f), filed))
            << "item " << i << " in round " << round;
      }
      for (int j = 0; j < kItems; ++j) {
        const bool isListed = std::binary_search(sorted.begin(), sorted.end(), j);
        const bool isExpected = j != i && isPlaced[j] && filed.Overlaps(broadphase.FiledBounds(j));
        ASSERT_EQ(isListed, isExpected) << "items " << i << " and " << j << " in round " << round;
        pairs += given[i].Overlaps(given[j]) && isExpected;
      }
    }
    for (int i = 0; i < kItems; ++i) {
      const glm::vec3 at = given[i].min;
      switch (random.Range(0, 12)) {
        case 0:
        case 1:
        case 2:  // walking: a few centimetres
          if (isPlaced[i])
            place(i, at + glm::vec3(random.Range(-0.1f, 0.1f), random.Range(-0.1f, 0.1f), 0.1f));
          break;
        case 3:  // a stride
          if (isPlaced[i])
            place(i, at + glm::vec3(random.Range(-3.0f, 3.0f), random.Range(-0.5f, 0.5f), 1.0f));
          break;
        case 4:
          place(i, anywhere());
          break;
        case 5:
          if (random.Range(0, 3) == 0) {
            broadphase.Remove(i);
            isPlaced[i] = false;
          }
          break;
        case 6:
          if (random.Range(0, 4) == 0) {
            // Bounds with a NaN corner meet nothing; the item is taken out of every list.
            broadphase.Place(i, {at, {kNan, at.y, at.z}});
            given[i] = {at, {kNan, at.y, at.z}};
            isPlaced[i] = true;
          }
          break;
        default:
          break;
      }
    }
  }
  // Dense enough for the check to mean something.
  EXPECT_GT(pairs, 60 * 100);
}

}  // namespace
}  // namespace sushi
