/*
 * Checks a grid that files items by number under axis-aligned bounds and then lists which filed
 * items overlap a given one. The first test runs a table of short filing sequences, each on a
 * fresh grid, and asks what a probe finds at the end. The second keeps its own copy of the bounds
 * beside one long-lived grid and compares every answer with a plain test of all pairs. A query
 * names an item, not a box, so whatever asks must itself be filed first.
 */
#include <gmock/gmock.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/random.h"
#include "platform/trigger/trigger_grid.h"

namespace sushi {
namespace {

using ::testing::UnorderedElementsAreArray;

constexpr float kNan = std::numeric_limits<float>::quiet_NaN();

// A cube of edge `size` with its low corner at `corner`.
TriggerBounds Cube(glm::vec3 corner, float size) {
  return {corner, corner + glm::vec3(size)};
}

// Starts from an empty vector, so the result holds this query alone. Callers compare it without
// regard to order, but a duplicate or the item's own number fails them.
std::vector<int> Found(const TriggerGrid& grid, int item) {
  std::vector<int> found;
  grid.CollectOverlapping(item, found);
  return found;
}

// Cells of edge 1. Each case files and moves items 1 to 3, then files item 0, the probe: the
// probe must find exactly the expected items, each once.
TEST(TriggerGrid, FindsEachItemWhereItsLastFilingPutIt) {
  struct FilingCase {
    std::string name;
    std::function<void(TriggerGrid&)> file;
    TriggerBounds probe;
    std::vector<int> expected;
  };
  const auto threeInOneCell = [](TriggerGrid& grid) {
    grid.File(1, Cube({0.1f, 0.1f, 0.1f}, 0.1f));
    grid.File(2, Cube({0.4f, 0.4f, 0.4f}, 0.1f));
    grid.File(3, Cube({0.7f, 0.7f, 0.7f}, 0.1f));
    // The first leaves: the last takes its place in the cell, then moves within it.
    grid.File(1, Cube({5.1f, 0.1f, 0.1f}, 0.1f));
    // Stays in the same cell, so this goes wrong if the grid lost track of item 3's place when
    // item 1 left.
    grid.File(3, Cube({0.7f, 0.1f, 0.1f}, 0.1f));
  };
  // Two cells along x, then on by most of a cell: it keeps cell 1, leaves 0 and enters 2.
  const auto stepsOn = [](TriggerGrid& grid) {
    // The probes for this sequence tell old from new: one at x 1.6 to 1.7 lies beyond the first
    // bounds, which end at 1.5, and one at 0.6 to 0.7 lies only within them.
    grid.File(1, {{0.5f, 0.2f, 0.2f}, {1.5f, 0.4f, 0.4f}});
    grid.File(1, {{1.2f, 0.2f, 0.2f}, {2.2f, 0.4f, 0.4f}});
  };
  // Only grows the item; a case that needs it small again files it once more. The large box spans
  // 20 cell edges along each axis.
  const auto growsAndShrinks = [](TriggerGrid& grid) {
    grid.File(1, Cube({0.1f, 0.1f, 0.1f}, 0.1f));
    grid.File(1, {glm::vec3(-10.0f), glm::vec3(10.0f)});
  };
  const std::vector<FilingCase> cases = {
      {"moved within its cell, an item is found where it is now",
       [](TriggerGrid& grid) {
         grid.File(1, Cube({0.1f, 0.1f, 0.1f}, 0.1f));
         grid.File(1, Cube({0.6f, 0.6f, 0.6f}, 0.1f));
       },
       Cube({0.65f, 0.65f, 0.65f}, 0.1f),
       {1}},
      {"moved within its cell, an item is not found where it was",
       [](TriggerGrid& grid) {
         // Old and new place share cell 0, so the probe still visits the item's cell and only
         // up-to-date bounds keep it out.
         grid.File(1, Cube({0.1f, 0.1f, 0.1f}, 0.1f));
         grid.File(1, Cube({0.6f, 0.6f, 0.6f}, 0.1f));
       },
       Cube({0.1f, 0.1f, 0.1f}, 0.1f),
       {}},
      {"an item that left a cell is not found there",
       threeInOneCell,
       Cube({0.1f, 0.1f, 0.1f}, 0.1f),
       {}},
      {"the item that took the place of one that left is found where it moved",
       threeInOneCell,
       Cube({0.75f, 0.15f, 0.15f}, 0.1f),
       {3}},
      {"the item that took the place of one that left is not found where it was",
       threeInOneCell,
       Cube({0.7f, 0.7f, 0.7f}, 0.1f),
       {}},
      {"the other items of a cell one left stay where they were",
       threeInOneCell,
       Cube({0.45f, 0.45f, 0.45f}, 0.1f),
       {2}},
      {"stepping on, an item is found in the cell it kept, where it is now",
       stepsOn,
       Cube({1.6f, 0.3f, 0.3f}, 0.1f),
       {1}},
      {"stepping on, an item is found in the cell it entered",
       stepsOn,
       Cube({2.1f, 0.3f, 0.3f}, 0.1f),
       {1}},
      {"stepping on, an item is not found in the cell it left",
       stepsOn,
       Cube({0.6f, 0.3f, 0.3f}, 0.1f),
       {}},
      {"an item and a probe sharing several cells meet once",
       [](TriggerGrid& grid) {
         // Both boxes cover cells 0 to 2 in x and y and cell 0 in z: nine shared cells, but one
         // report.
         grid.File(1, {{0.5f, 0.5f, 0.5f}, {2.5f, 2.5f, 0.7f}});
       },
       {{0.2f, 0.2f, 0.2f}, {2.2f, 2.2f, 0.8f}},
       {1}},
      {"bounds that only touch overlap",
       [](TriggerGrid& grid) {
         grid.File(1, Cube({0.0f, 0.0f, 0.0f}, 1.0f));
       },
       Cube({1.0f, 0.0f, 0.0f}, 1.0f),
       {1}},
      {"grown past the cell limit, an item is found from anywhere it reaches",
       growsAndShrinks,
       Cube({7.0f, -7.0f, 7.0f}, 0.1f),
       {1}},
      {"moved a little past the cell limit, an item is found where it is now",
       [&](TriggerGrid& grid) {
         growsAndShrinks(grid);
         // The probe starts at x = 10.05, past the old maximum of 10 and inside the new one of
         // 10.1, so stale bounds would miss it.
         grid.File(1, {glm::vec3(-9.9f), glm::vec3(10.1f)});
       },
       Cube({10.05f, 0.0f, 0.0f}, 0.05f),
       {1}},
      {"when one item past the cell limit shrinks back, the others there are found where they are",
       [&](TriggerGrid& grid) {
         growsAndShrinks(grid);
         grid.File(2, {glm::vec3(-10.0f), glm::vec3(10.0f)});
         // Item 1 went past the limit before item 2, so its leaving must not upset how the grid
         // finds item 2 for the next filing.
         grid.File(1, Cube({0.1f, 0.1f, 0.1f}, 0.1f));
         grid.File(2, {glm::vec3(-9.9f), glm::vec3(10.1f)});
       },
       Cube({10.05f, 0.0f, 0.0f}, 0.05f),
       {2}},
      {"shrunk back into cells, an item is found only where it is",
       [&](TriggerGrid& grid) {
         growsAndShrinks(grid);
         grid.File(1, Cube({0.1f, 0.1f, 0.1f}, 0.1f));
       },
       Cube({7.0f, -7.0f, 7.0f}, 0.1f),
       {}},
      {"a probe past the cell limit finds the items in the cells it reaches",
       [](TriggerGrid& grid) {
         grid.File(1, Cube({5.0f, 5.0f, 5.0f}, 0.1f));
         grid.File(2, Cube({50.0f, 5.0f, 5.0f}, 0.1f));
       },
       {glm::vec3(-10.0f), glm::vec3(10.0f)},
       {1}},
      {"an item with a NaN corner is found nowhere",
       [](TriggerGrid& grid) {
         // Without the NaN these bounds would hold the probe, so nothing else can explain an empty
         // result.
         grid.File(1, {{kNan, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}});
       },
       Cube({0.5f, 0.5f, 0.5f}, 0.1f),
       {}},
      {"a probe with a NaN corner finds nothing",
       [](TriggerGrid& grid) {
         grid.File(1, Cube({0.0f, 0.0f, 0.0f}, 1.0f));
       },
       {{0.5f, 0.5f, 0.5f}, {0.6f, kNan, 0.6f}},
       {}},
      {"an item with a NaN corner filed again in cells is found there",
       [](TriggerGrid& grid) {
         grid.File(1, {{kNan, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}});
         grid.File(1, Cube({0.1f, 0.1f, 0.1f}, 0.1f));
       },
       Cube({0.1f, 0.1f, 0.1f}, 0.1f),
       {1}},
      {"a removed item is found nowhere",
       [](TriggerGrid& grid) {
         grid.File(1, Cube({0.1f, 0.1f, 0.1f}, 0.1f));
         // The probe spans x 0.1 to 0.4 and reaches both items: removal must take item 1 and leave
         // its neighbour.
         grid.File(2, Cube({0.3f, 0.1f, 0.1f}, 0.1f));
         grid.Remove(1);
       },
       Cube({0.1f, 0.1f, 0.1f}, 0.3f),
       {2}},
      {"removed and filed again, an item is found at its new place",
       [](TriggerGrid& grid) {
         grid.File(1, Cube({0.1f, 0.1f, 0.1f}, 0.1f));
         grid.Remove(1);
         grid.File(1, Cube({3.1f, 0.1f, 0.1f}, 0.1f));
       },
       Cube({3.1f, 0.1f, 0.1f}, 0.1f),
       {1}},
  };
  for (const FilingCase& c : cases) {
    SCOPED_TRACE(c.name);
    TriggerGrid grid(1.0f);
    c.file(grid);
    // Filed last, so the probe takes no part in the changes of place that the cases set up.
    grid.File(0, c.probe);
    EXPECT_THAT(Found(grid, 0), UnorderedElementsAreArray(c.expected));
  }
}

// Hundreds of items of all sizes, nudged within their cells, moved across cells, grown past the
// cell limit and shrunk again, given NaN corners, removed and filed again: after every round each
// filed item must find exactly the others whose bounds overlap its own, each once.
TEST(TriggerGrid, FindsWhatTestingEveryPairFinds) {
  constexpr int kItems = 250;
  Random random(20240611);
  TriggerGrid grid(1.5f);
  std::vector<TriggerBounds> bounds(kItems);
  std::vector<bool> isFiled(kItems, false);
  // Keeps the test's copy and the grid in step; a filing that went round it would make the
  // expected results wrong.
  const auto file = [&](int item, const TriggerBounds& at) {
    bounds[item] = at;
    isFiled[item] = true;
    grid.File(item, at);
  };
  const auto anywhere = [&] {
    // Braces fix the order of the random draws from left to right, which function arguments would
    // not.
    const glm::vec3 corner{random.Range(-15.0f, 15.0f), random.Range(-3.0f, 3.0f),
                           random.Range(-15.0f, 15.0f)};
    glm::vec3 size{random.Range(0.05f, 2.5f), random.Range(0.05f, 2.5f), random.Range(0.05f, 2.5f)};
    const int kind = random.Range(0, 20);
    if (kind == 0) size = glm::vec3(random.Range(8.0f, 20.0f));  // past the cell limit
    if (kind == 1) size = glm::vec3(0.0f);                       // a point
    TriggerBounds at{corner, corner + size};
    if (kind == 2) at.max.y = kNan;
    return at;
  };
  // A NaN plus an offset is still NaN, so a broken item stays broken until it gets new bounds from
  // anywhere().
  const auto moved = [](const TriggerBounds& at, glm::vec3 offset) {
    return TriggerBounds{at.min + offset, at.max + offset};
  };
  for (int i = 0; i < kItems; ++i) file(i, anywhere());

  int overlaps = 0;
  for (int round = 0; round < 40; ++round) {
    for (int i = 0; i < kItems; ++i) {
      if (!isFiled[i]) continue;
      std::vector<int> expected;
      for (int j = 0; j < kItems; ++j) {
        // Removed items keep their last bounds here, hence the isFiled check.
        if (j != i && isFiled[j] && bounds[j].Overlaps(bounds[i])) expected.push_back(j);
      }
      overlaps += static_cast<int>(expected.size());
      // Stops at the first mismatch, since later rounds build on the same grid.
      ASSERT_THAT(Found(grid, i), UnorderedElementsAreArray(expected))
          << "item " << i << " in round " << round;
    }
    for (int i = 0; i < kItems; ++i) {
      switch (random.Range(0, 10)) {
        case 0:
        case 1:
          if (isFiled[i]) {
            // At most 0.1 against a cell edge of 1.5, so most nudges cross no cell border.
            file(i, moved(bounds[i], {random.Range(-0.1f, 0.1f), 0.0f, random.Range(-0.1f, 0.1f)}));
          }
          break;
        case 2:
          if (isFiled[i]) {
            file(i, moved(bounds[i], {random.Range(-3.0f, 3.0f), random.Range(-1.0f, 1.0f),
                                      random.Range(-3.0f, 3.0f)}));
          }
          break;
        case 3:
          // Needs no isFiled check: this is the one way back for a removed item.
          file(i, anywhere());
          break;
        case 4:
          // Removal is about a third as likely as filing anew, so roughly three quarters of the
          // items stay filed. It may also hit an item already removed.
          if (random.Range(0, 3) == 0) {
            grid.Remove(i);
            isFiled[i] = false;
          }
          break;
        default:
          break;
      }
    }
  }
  // Dense enough for the check to mean something.
  EXPECT_GT(overlaps, 40 * 200);
}

}  // namespace
}  // namespace sushi
