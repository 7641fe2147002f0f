#pragma once

namespace sushi {

class Engine;
class GameContent;

// Registers the game's two scenes, the land scene "Game" and the underwater scene "Water". The
// content must outlive the engine.
void RegisterScenes(Engine& engine, const GameContent& content);

}  // namespace sushi
