#pragma once

#include "content/level_data.h"
#include "content/looks/player_templates.h"
#include "platform/prefab.h"

namespace sushi {

// The templates the scenes are built from, made once from the level data. Lives as long as the
// engine: objects and pools compare templates by their address.
class GameContent {
 public:
  explicit GameContent(const LevelData& level);
  GameContent(const GameContent&) = delete;
  GameContent& operator=(const GameContent&) = delete;

  const LevelData& level() const { return level_; }

  // The game instance with its interstitial store and its own canvas for the scene-switch fade.
  Prefab instanceTemplate;
  // The small fish icon that flies to the fish counter.
  Prefab fishIconTemplate;
  // The player and what comes with it: templates, animation controller, floors.
  PlayerContent player;

 private:
  const LevelData& level_;
};

// Names of the objects and controls that tools, tests and scenarios look for.
inline constexpr const char* kInstanceName = "Instance";
inline constexpr const char* kTransitionImageName = "Transition";
inline constexpr const char* kUpgradesPanelName = "Upgrades";
inline constexpr const char* kOpenUpgradesControl = "OpenUpgrades";
inline constexpr const char* kCloseUpgradesControl = "CloseUpgrades";
// The reset control is held, not pressed by name: a scenario's press cannot wipe the save.
inline constexpr const char* kResetControlName = "Reset";
inline constexpr float kResetHoldSeconds = 2.0f;

}  // namespace sushi
