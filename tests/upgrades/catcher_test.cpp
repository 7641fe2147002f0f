/*
 * Checks how a catcher turns upgrade levels into speed, capacity and dive, and how those levels
 * pass to and from a key-value store. The statistics tests set ranges, maximums and levels on a
 * fresh Catcher for each case, so no state leaks between cases, then read the getters. The level
 * tests work on CatcherUpgrades alone, with a MemoryStore standing in for saved data.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/store/memory_store.h"
#include "upgrades/catcher.h"

namespace sushi {
namespace {

// Speed and capacity start at the range's first value and add the span times level / maximum:
// level 3 of 4 on {2, 6} gives 2 + 4 * 0.75 = 5. Dive is the bare fraction, 2 / 5 = 0.4.
TEST(CatcherStatistics, FollowTheLevelsAsTheRangesSay) {
  struct Case {
    const char* name;
    glm::vec2 speedRange;
    glm::ivec2 capacityRange;
    int max, speedLevel, capacityLevel, diveLevel;
    float speed;
    int capacity;
    float dive;
  };
  const std::vector<Case> cases = {
      {"fresh install", {2, 6}, {5, 20}, 4, 0, 0, 0, 2.0f, 5, 0.0f},
      {"three of four speed levels", {2, 6}, {5, 20}, 4, 3, 0, 0, 5.0f, 5, 0.0f},
      {"capacity 9.75 truncates to 9", {2, 6}, {5, 24}, 4, 0, 1, 0, 2.0f, 9, 0.0f},
      {"capacity example: 5 + 15 * 0.3", {2, 6}, {5, 20}, 10, 0, 3, 0, 2.0f, 9, 0.0f},
      {"a level above the maximum counts as the maximum",
       {2, 6},
       {5, 20},
       4,
       9,
       9,
       9,
       6.0f,
       20,
       1.0f},
      {"a negative level counts as 0", {2, 6}, {5, 20}, 4, -3, -3, -3, 2.0f, 5, 0.0f},
      {"dive two of five", {2, 6}, {5, 20}, 5, 0, 0, 2, 2.0f, 5, 0.4f},
  };
  for (const auto& c : cases) {
    Catcher catcher;
    catcher._speed = c.speedRange;
    catcher._capacity = c.capacityRange;
    catcher.upgrades.speedMax = catcher.upgrades.capacityMax = catcher.upgrades.diveMax = c.max;
    catcher.upgrades.speedLevel = c.speedLevel;
    catcher.upgrades.capacityLevel = c.capacityLevel;
    catcher.upgrades.diveLevel = c.diveLevel;
    EXPECT_FLOAT_EQ(catcher.speed(), c.speed) << c.name;
    EXPECT_EQ(catcher.capacity(), c.capacity) << c.name;
    EXPECT_FLOAT_EQ(catcher.dive(), c.dive) << c.name;
  }
}

TEST(CatcherStatistics, TheWidestCapacityRangesStayExactAndWithinAnInt) {
  struct Case {
    const char* name;
    glm::ivec2 range;
    int level;
    int capacity;
  };
  constexpr int kMost = std::numeric_limits<int>::max();
  const std::vector<Case> cases = {
      // The level file's largest capacity is exact in floating point all the way.
      {"the level file's largest, at the start", {1000000, 1000000}, 0, 1000000},
      {"from 0 to the largest, half way", {0, 1000000}, 2, 500000},
      // Only code sets more: it rounds up to 2^31 in a float, held within an int.
      {"an int's largest", {kMost, kMost}, 4, kMost},
  };
  for (const Case& c : cases) {
    Catcher catcher;
    catcher._capacity = c.range;
    // With a maximum of 4, level 2 is exactly half way and level 4 reaches the end of the range.
    catcher.upgrades.capacityMax = 4;
    catcher.upgrades.capacityLevel = c.level;
    EXPECT_EQ(catcher.capacity(), c.capacity) << c.name;
  }
}

TEST(CatcherLevels, LoadAndSaveUseTheThreeKeys) {
  MemoryStore store;
  CatcherUpgrades upgrades;
  upgrades.Load(store);
  EXPECT_EQ(upgrades.speedLevel, 0);
  EXPECT_EQ(upgrades.capacityLevel, 0);
  EXPECT_EQ(upgrades.diveLevel, 0);
  store.SetInt("speed_level", 2);
  store.SetInt("capacity_level", 3);
  store.SetInt("dive_level", 1);
  upgrades.Load(store);
  EXPECT_EQ(upgrades.speedLevel, 2);
  EXPECT_EQ(upgrades.capacityLevel, 3);
  EXPECT_EQ(upgrades.diveLevel, 1);
  std::vector<std::string> order;
  // Attached only after the SetInt calls above, so the recorded order holds nothing but the writes
  // made by Save.
  store.SetObserver({.onSetInt = [&](std::string_view key, int) { order.emplace_back(key); }});
  upgrades.diveLevel = 2;
  upgrades.Save(store);
  EXPECT_EQ(order, (std::vector<std::string>{"speed_level", "capacity_level", "dive_level"}));
  EXPECT_EQ(store.GetInt("dive_level"), 2);
}

// The maximum is tested before dividing; 3 / 0 in floating point would give infinity, which no
// range could absorb.
TEST(CatcherLevels, ProgressOfAZeroMaximumIsZeroNotADivisionByZero) {
  EXPECT_EQ(CatcherUpgrades::Progress(3, 0), 0.0f);
}

}  // namespace
}  // namespace sushi
