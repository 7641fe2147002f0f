#pragma once

namespace sushi {

class Engine;
class GameContent;
class PlayerContent;

// The underwater scene's own objects, after the scene's hub: a flat sea floor on its navigation
// surface, and the player swimming with its camera, stick and fish counter.
void BuildWaterScene(Engine& engine, const GameContent& content, const PlayerContent& player);

inline constexpr const char* kSeaFloorName = "Sea Floor";

}  // namespace sushi
