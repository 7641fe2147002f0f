#include "content/land_scene.h"

#include "actors/player.h"
#include "content/game_content.h"
#include "content/layout_kinds.h"
#include "content/player_content.h"
#include "content/player_ground.h"
#include "content/player_rig.h"
#include "content/tutorial_content.h"
#include "core/game_manager.h"
#include "platform/engine.h"
#include "platform/ui/canvas.h"

namespace sushi {

void BuildLandScene(Engine& engine, const GameContent& content, const PlayerContent& player) {
  const Layout& layout = content.level().layout;
  BuildPlayerGround(engine, kLandFloorName, layout, "land", player.data().agent.radius);
  const PlayerRig rig = BuildPlayerRig(engine, player, FindSpawn(layout, "land"), true);
  // The banner and the tutorial come last: the tutorial reads the hub, the player, the stations
  // and the banner as it wakes.
  // The scene's hub has not woken yet: found by its kind, as the rig finds it.
  GameManager* hub = engine.FindObjectOfType<GameManager>();
  Canvas* canvasOf = hub != nullptr ? hub->canvas.get() : nullptr;
  if (canvasOf == nullptr) return;
  GameObject& canvas = canvasOf->gameObject();
  BuildMoneyGoal(canvas);
  BuildTutorial(engine, content.level(), canvas, rig.player->gameObject());
}

}  // namespace sushi
