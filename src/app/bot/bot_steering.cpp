/*
 * Turns the current intent into a stick direction each frame, remembering between calls which
 * target is being walked to, since when, and whether it was reached.
 */
#include "app/bot/bot_steering.h"

#include "actors/player.h"
#include "app/stick_steering.h"
#include "platform/engine.h"

namespace sushi {

BotSteering::Result BotSteering::Steer(Engine& engine, const Player* player,
                                       const BotIntent& intent, double now) {
  if (player == nullptr) return {};
  if (intent.kind == BotIntent::Kind::Swim) {
    // Forgetting the target makes a later walk to the same place start with a fresh clock.
    walkTarget_.clear();
    return {StickSteering::Straight(*player, intent.spot).value_or(glm::vec2(0.0f)), false};
  }
  if (intent.kind != BotIntent::Kind::Walk) {
    walkTarget_.clear();
    return {};
  }
  // Walks are told apart by target name, so a spot that shifts under the same name does not
  // restart the clock.
  if (intent.target != walkTarget_) {
    walkTarget_ = intent.target;
    walkStart_ = now;
    arrived_ = false;
  }
  if (StickSteering::Flat(intent.spot - player->transform().position()) <= kStandDistance) {
    arrived_ = true;
    return {};
  }
  const StickSteering::Result steer =
      StickSteering::Toward(engine, *player, intent.spot, kPathTolerance);
  // The time limit counts only until the first arrival: a walk begun at 100 fails after 130, but
  // standing at the spot may last longer. A missing path fails it at any time.
  if (steer.unreachable || (!arrived_ && now - walkStart_ > BotBrain::kWalkSeconds)) {
    walkTarget_.clear();
    return {glm::vec2(0.0f), true};
  }
  if (!steer.stick) arrived_ = true;  // the end of the path: it coasts onto the spot from here
  return {steer.stick.value_or(glm::vec2(0.0f)), false};
}

}  // namespace sushi
