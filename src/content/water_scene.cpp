#include "content/water_scene.h"

#include "content/player_content.h"
#include "content/player_ground.h"
#include "content/player_rig.h"

namespace sushi {

void BuildWaterScene(Engine& engine, const GameContent& /*content*/, const PlayerContent& player) {
  const PlayerData& data = player.data();
  BuildPlayerGround(engine, kSeaFloorName, data.water, data.agent.radius);
  BuildPlayerRig(engine, player, data.water, false);
}

}  // namespace sushi
