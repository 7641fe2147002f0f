#pragma once

namespace sushi {

class Store;

// The three upgrade levels of the catcher with their maxima, and the progress of each.
struct CatcherUpgrades {
  int speedMax = 0;
  int capacityMax = 0;
  int diveMax = 0;
  int speedLevel = 0;
  int capacityLevel = 0;
  int diveLevel = 0;

  float speed() const { return Progress(speedLevel, speedMax); }
  float capacity() const { return Progress(capacityLevel, capacityMax); }
  float dive() const { return Progress(diveLevel, diveMax); }

  // Reads the levels from the store ("speed_level", "capacity_level", "dive_level"; 0 if missing).
  void Load(const Store& store);
  // Writes all three levels, in the same order.
  void Save(Store& store) const;

  // level / max, clamped to 0..1. A maximum below 1 is refused by the level data's validation.
  static float Progress(int level, int max);
};

}  // namespace sushi
