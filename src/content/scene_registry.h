#pragma once

namespace sushi {

class Engine;
class LevelData;

// Registers the game's two scenes, the land scene "Game" and the underwater scene "Water".
// The level data must outlive the engine.
void RegisterScenes(Engine& engine, const LevelData& level);

}  // namespace sushi
