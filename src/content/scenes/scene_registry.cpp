/*
 * Registers one builder function per scene. Each builds the hub first, because the player rig
 * looks it up for its canvas, and only the land scene asks the hub for upgrades.
 */
#include "content/scenes/scene_registry.h"

#include "content/scenes/game_content.h"
#include "content/scenes/land_scene.h"
#include "content/scenes/scene_hub.h"
#include "content/scenes/water_scene.h"
#include "platform/engine.h"
#include "platform/scenes.h"

namespace sushi {

void RegisterScenes(Engine& engine, const GameContent& content) {
  engine.scenes().Register("Game", [&content](Engine& e) {
    BuildSceneHub(e, content, true);
    BuildLandScene(e, content, content.player);
  });
  engine.scenes().Register("Water", [&content](Engine& e) {
    BuildSceneHub(e, content, false);
    BuildWaterScene(e, content, content.player);
  });
}

}  // namespace sushi
