#pragma once

namespace sushi {

class Engine;
class GameContent;
class GameManager;

// What every scene starts with, in this order: the UI event system (first, so that it routes
// this frame's presses before the game reads the joystick), the pools, the product flights, the hub
// and the main canvas with the upgrades panel and its controls.
GameManager& BuildSceneHub(Engine& engine, const GameContent& content, bool withUpgrades);

}  // namespace sushi
