#include "content/land_scene.h"

#include "content/game_content.h"
#include "content/layout_kinds.h"
#include "content/money_panel.h"
#include "content/player_content.h"
#include "content/player_ground.h"
#include "content/player_rig.h"
#include "content/ui_builder.h"
#include "core/game_manager.h"
#include "platform/engine.h"
#include "platform/ui/canvas.h"

namespace sushi {

void BuildLandScene(Engine& engine, const GameContent& content, const PlayerContent& player) {
  const Layout& layout = content.level().layout;
  // Before the stations: the money piles and payment fields find the balance through the hub.
  GameManager* hub = engine.FindObjectOfType<GameManager>();
  Canvas* canvas = hub != nullptr ? hub->canvas.get() : nullptr;
  BuildMoneyBalance(
      canvas != nullptr ? canvas->gameObject() : ui::ScreenCanvas(engine, "Canvas").gameObject(),
      content.level().money);
  BuildPlayerGround(engine, kLandFloorName, layout, "land", player.data().agent.radius);
  BuildPlayerRig(engine, player, FindSpawn(layout, "land"), true);
}

}  // namespace sushi
