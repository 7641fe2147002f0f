#include "content/land_scene.h"

#include "content/player_content.h"
#include "content/player_ground.h"
#include "content/player_rig.h"

namespace sushi {

void BuildLandScene(Engine& engine, const GameContent& /*content*/, const PlayerContent& player) {
  const PlayerData& data = player.data();
  BuildPlayerGround(engine, kLandFloorName, data.land, data.agent.radius);
  BuildPlayerRig(engine, player, data.land, true);
}

}  // namespace sushi
