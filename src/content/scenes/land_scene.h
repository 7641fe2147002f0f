#pragma once

namespace sushi {

class Engine;
class GameContent;
class PlayerContent;

// The land scene's own objects, after the scene's hub: the money balance with its panel, the
// restaurant floor on its navigation surface with the entries of the level data (obstacles,
// stations, money piles, payment fields), the player with its stick and fish counter, and the
// camera rig with its game camera ("Player" and "Spot" views).
void BuildLandScene(Engine& engine, const GameContent& content, const PlayerContent& player);

inline constexpr const char* kLandFloorName = "Floor";
inline constexpr const char* kCameraRigName = "Camera Rig";
inline constexpr const char* kCameraSpotName = "Camera Spot";
inline constexpr const char* kSpotViewName = "Spot View";

}  // namespace sushi
