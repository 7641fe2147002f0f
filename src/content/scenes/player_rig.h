#pragma once

#include "content/level/player_section.h"

namespace sushi {

class Engine;
class FishCounter;
class FollowCamera;
class GameObject;
class Joystick;
class Player;
class PlayerContent;
struct SpawnPoint;

// What both scenes give the player: the player itself at the scene's spawn point, the follow
// camera, the `direction` reference for the stick, the stick with its hint, and the fish counter.
// The scene's hub (built first, in the same build) lends its canvas and gets the counter point.
struct PlayerRig {
  Player* player = nullptr;
  FollowCamera* camera = nullptr;
  GameObject* direction = nullptr;
  Joystick* joystick = nullptr;
  GameObject* controlHint = nullptr;
  FishCounter* counter = nullptr;
};

// `viewOnRig`: the follow camera is a view object of a camera rig (kPlayerViewName) rather than
// on the main camera.
PlayerRig BuildPlayerRig(Engine& engine, const PlayerContent& content, const SpawnPoint& spawn,
                         bool land, bool viewOnRig = false);

inline constexpr const char* kMainCameraName = "Main Camera";
inline constexpr const char* kPlayerViewName = "Player View";
inline constexpr const char* kDirectionName = "Direction";
inline constexpr const char* kJoystickName = "Joystick";
inline constexpr const char* kControlHintName = "Control Hint";

}  // namespace sushi
