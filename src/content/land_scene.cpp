#include "content/land_scene.h"

#include "content/game_content.h"
#include "content/layout_kinds.h"
#include "content/player_content.h"
#include "content/player_ground.h"
#include "content/player_rig.h"

namespace sushi {

void BuildLandScene(Engine& engine, const GameContent& content, const PlayerContent& player) {
  const Layout& layout = content.level().layout;
  BuildPlayerGround(engine, kLandFloorName, layout, "land", player.data().agent.radius);
  BuildPlayerRig(engine, player, FindSpawn(layout, "land"), true);
}

}  // namespace sushi
