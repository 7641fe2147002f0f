#include "upgrades/catcher_upgrades.h"

#include <algorithm>

#include "platform/store/store.h"

namespace sushi {

void CatcherUpgrades::Load(const Store& store) {
  speedLevel = store.GetInt("speed_level", 0);
  capacityLevel = store.GetInt("capacity_level", 0);
  diveLevel = store.GetInt("dive_level", 0);
}

void CatcherUpgrades::Save(Store& store) const {
  store.SetInt("speed_level", speedLevel);
  store.SetInt("capacity_level", capacityLevel);
  store.SetInt("dive_level", diveLevel);
}

float CatcherUpgrades::Progress(int level, int max) {
  // A maximum below 1 never gets past validation; guard anyway so a division by zero cannot.
  if (max < 1) return 0.0f;
  return std::clamp(static_cast<float>(level) / static_cast<float>(max), 0.0f, 1.0f);
}

}  // namespace sushi
