#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "content/level/json_reader.h"
#include "upgrades/upgrade_manager.h"

namespace sushi {

class JsonReader;
class UiRect;
struct CatcherUpgrades;

// One card of the level data's "upgrades": how it looks, what its levels cost and what the other
// cards must have reached before each of its levels can be bought.
struct UpgradeCardSettings {
  std::string title;
  // A UI icon shape ("arrow", "fish", "ring", ...).
  std::string icon;
  glm::vec4 iconColor{1.0f};
  // Price at progress 0 and at progress 1.
  glm::ivec2 cost{0, 0};
  struct Requirement {
    UpgradeManager::Kind card = UpgradeManager::Kind::Speed;
    int level = 0;
  };
  // Entry L: what level L (as stored, 0 the first) needs before it can be raised.
  std::vector<std::vector<Requirement>> requirements;
};

// The level data's "upgrades": the three cards of the upgrades panel.
struct UpgradesSettings {
  UpgradeCardSettings speed{"Speed", "arrow", {0.27f, 0.62f, 0.93f, 1.0f}};
  UpgradeCardSettings capacity{"Capacity", "fish", {0.98f, 0.55f, 0.3f, 1.0f}};
  UpgradeCardSettings dive{"Dive", "ring", {0.2f, 0.72f, 0.64f, 1.0f}};

  const UpgradeCardSettings& Of(UpgradeManager::Kind kind) const;
};

// The section's keys as the format page gives them (see FieldPage).
std::vector<FieldPage> UpgradesPage();

// Reads "upgrades" at `path`; a requirement no card can reach (beyond that card's last level, by
// the catcher's maxima) or one on the card itself is a problem.
void ReadUpgrades(JsonReader& reader, const nlohmann::json& value, const std::string& path,
                  const CatcherUpgrades& maxima, UpgradesSettings& upgrades);

// Puts the three cards and the UpgradeManager on the upgrades panel `panel` (which carries the
// hub's UiGroup, so that a closed panel refuses presses): each card a button named by its
// control, with its icon, title, level, price, lock overlay and press effect.
UpgradeManager& BuildUpgradeCards(UiRect& panel, const UpgradesSettings& upgrades);

inline constexpr const char* kCardSuffix = " Card";

}  // namespace sushi
