#pragma once

namespace sushi {

class Engine;
class GameContent;
class PlayerContent;

// The land scene's own objects, after the scene's hub: the money balance with its panel, the
// restaurant floor on its navigation surface with the entries of the level data (obstacles, money
// piles, payment fields), and the player with its camera, stick and fish counter.
void BuildLandScene(Engine& engine, const GameContent& content, const PlayerContent& player);

inline constexpr const char* kLandFloorName = "Floor";

}  // namespace sushi
