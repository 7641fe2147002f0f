#pragma once

namespace sushi {

class Engine;

// Registers the game's two scenes, the land scene "Game" and the underwater scene "Water".
void RegisterScenes(Engine& engine);

}  // namespace sushi
