/*
 * Searches the engine's objects once per scene and keeps handles to the components the bot reads.
 * Later refreshes return at once while the scene name is unchanged and the first player handle
 * still resolves.
 */
#include "app/bot/bot_sight.h"

#include "actors/player.h"
#include "economy/money_stack.h"
#include "economy/payment_field.h"
#include "fishing/fisher.h"
#include "interaction/interactive.h"
#include "logistics/stack.h"
#include "logistics/sushi_table.h"
#include "platform/engine.h"
#include "platform/scenes.h"
#include "restaurant/service.h"
#include "tutorial/underwater_tutorial.h"
#include "upgrades/upgrade_manager.h"

namespace sushi {

namespace {

// Adds nothing when the object lacks the component, so one object may end up in several lists.
template <class T>
void Collect(const GameObject& object, std::vector<Handle<T>>& into) {
  if (T* component = object.GetComponent<T>()) into.emplace_back(component);
}

}  // namespace

void BotSight::Refresh(Engine& engine) {
  const std::string& scene = engine.scenes().activeName();
  // The player goes before the scene's first frame is through: look again until it is there.
  const bool playerGone = players.empty() || !players.front();
  // The flag forces a search on the first call, whatever the scene's name.
  if (found_ && scene == scene_ && !playerGone) return;
  scene_ = scene;
  Find(engine);
}

void BotSight::Find(Engine& engine) {
  *this = BotSight();
  // The reset above empties the lists and also these two members, so they must be set again or the
  // next refresh would search once more.
  scene_ = engine.scenes().activeName();
  found_ = true;
  for (const auto& object : engine.objects()) {
    if (object->IsDestroyQueued()) continue;
    Collect(*object, players);
    Collect(*object, stacks);
    Collect(*object, counters);
    Collect(*object, tables);
    Collect(*object, piles);
    Collect(*object, fields);
    Collect(*object, zones);
    Collect(*object, upgrades);
    Collect(*object, fishers);
    Collect(*object, hints);
  }
}

}  // namespace sushi
