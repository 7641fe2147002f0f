/*
 * Registers the scene names "Game" and "Water" with builders whose bodies do nothing.
 */
#include "content/scene_registry.h"

#include "platform/engine.h"
#include "platform/scenes.h"

namespace sushi {

void RegisterScenes(Engine& engine, const LevelData& /*level*/) {
  engine.scenes().Register("Game", [](Engine&) {});
  engine.scenes().Register("Water", [](Engine&) {});
}

}  // namespace sushi
