#pragma once

namespace sushi {

class Engine;
class GameContent;
class GameManager;

// What every scene starts with, in this order: the UI event system (first, so that it routes
// this frame's presses before the game reads the joystick), the pools, the product flights, the
// hub, the main canvas with the upgrades panel (built hidden) and its controls, the reset
// corner with its notice, and the sound's mute button.
GameManager& BuildSceneHub(Engine& engine, const GameContent& content, bool withUpgrades);

}  // namespace sushi
