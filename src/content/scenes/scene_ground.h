#pragma once

#include <string>

namespace sushi {

class Engine;
class NavigationSurface;
struct Layout;

// The ground a scene's player walks on: one navigation surface built for the player's radius
// over the scene's floor entries, then every entry of the scene's layout built by its kind, in
// the file's order (floors hang their slabs below the ground object).
NavigationSurface& BuildSceneGround(Engine& engine, const char* name, const Layout& layout,
                                    const std::string& scene, float agentRadius);

}  // namespace sushi
