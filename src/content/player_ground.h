#pragma once

#include "content/player_data.h"

namespace sushi {

class Engine;
class NavigationSurface;

// The ground a scene's player walks on: one slab per floor area of the level data, all on one
// navigation surface built for the player's radius, and the scene's obstacles standing on it.
NavigationSurface& BuildPlayerGround(Engine& engine, const char* name,
                                     const PlayerData::Scene& scene, float agentRadius);

inline constexpr const char* kObstacleName = "Obstacle";

}  // namespace sushi
