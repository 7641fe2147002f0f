#pragma once

namespace sushi {

class Engine;
class GameContent;
class PlayerContent;

// The underwater scene's own objects, after the scene's hub: the sea floor with the water's
// navigation surface, the player swimming with its camera, stick, fish counter and fisher, the
// field with its walls (which scatters the scenery and spawns the fish), and the one-time hint.
void BuildWaterScene(Engine& engine, const GameContent& content, const PlayerContent& player);

inline constexpr const char* kSeaFloorName = "Sea Floor";
inline constexpr const char* kUnderwaterName = "Underwater";
inline constexpr const char* kFisherName = "Fisher";
inline constexpr const char* kUnderwaterHintName = "Underwater Hint";
inline constexpr const char* kCloseHintControl = "CloseHint";

}  // namespace sushi
