/*
 * Builds a plain underwater scene from the level's layout: the ground first, using the player's
 * agent radius, then the player rig at the layout's "water" spawn.
 */
#include "content/water_scene.h"

#include "content/game_content.h"
#include "content/layout_kinds.h"
#include "content/player_content.h"
#include "content/player_ground.h"
#include "content/player_rig.h"

namespace sushi {

void BuildWaterScene(Engine& engine, const GameContent& content, const PlayerContent& player) {
  const Layout& layout = content.level().layout;
  BuildPlayerGround(engine, kSeaFloorName, layout, "water", player.data().agent.radius);
  BuildPlayerRig(engine, player, FindSpawn(layout, "water"), false);
}

}  // namespace sushi
