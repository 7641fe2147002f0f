#pragma once

#include <memory>

#include "content/level/player_section.h"
#include "content/level/view_section.h"
#include "platform/anim/animator_controller.h"
#include "platform/prefab.h"

namespace sushi {

// The player's templates, made once from the level data (the player, the camera and the fish
// counter sections) and kept as long as the engine: the
// figure with all its companions, the splash, the backpack's fish figure and the fish counter's
// row. The scene builders instantiate them and wire the scene's references.
class PlayerContent {
 public:
  explicit PlayerContent(PlayerData data, CameraSettings camera = {},
                         FishCounterSettings fishCounter = {});
  PlayerContent(const PlayerContent&) = delete;
  PlayerContent& operator=(const PlayerContent&) = delete;

  const PlayerData& data() const { return data_; }
  const CameraSettings& camera() const { return camera_; }
  const FishCounterSettings& fishCounter() const { return fishCounter_; }

  // The player: Player, Movement, NavAgent, Animator, PlayerUpgrader, Carrier, Interactor, Put and
  // the Purchaser on the root; the figure, backpack, costume sets, outfit and the hands with the
  // tray pile under its pivot; the rope above its head. `land` is off and
  // the camera, stick, hint and `direction` are the scene's to set.
  Prefab playerTemplate;
  Prefab splashTemplate;
  Prefab backpackFishTemplate;
  Prefab fishCounterRowTemplate;
  // The player's animation controller: flags "Movement" and "Carry", trigger "Water Jump", and the
  // states "Jump" and "Go Up" on the layer above the base.
  std::shared_ptr<const AnimatorController> controller;

 private:
  PlayerData data_;
  CameraSettings camera_;
  FishCounterSettings fishCounter_;
};

// Names of the objects that tools, tests and scenarios look for.
inline constexpr const char* kPlayerName = "Player";
inline constexpr const char* kPlayerPivotName = "Pivot";
inline constexpr const char* kBackpackName = "Backpack";
inline constexpr const char* kRopeName = "Rope";
inline constexpr const char* kHandsName = "Hands";

}  // namespace sushi
