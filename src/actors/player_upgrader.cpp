/*
 * Start hides every costume set, then walks the sets from the highest level down and stops at the
 * first one reached: with levels 0, 3 and 6 and dive level 4, 6 stays hidden and 3 shows.
 */
#include "actors/player_upgrader.h"

#include <algorithm>

#include "core/instance.h"
#include "platform/game_object.h"

namespace sushi {

namespace {

void Show(const PlayerLevel& set, bool value) {
  for (const Handle<GameObject>& object : set.objects) {
    if (GameObject* o = object.get()) o->SetActive(value);
  }
}

}  // namespace

void PlayerUpgrader::Start() {
  const Instance* instance = Instance::Singleton.get();
  const int diveLevel = instance != nullptr ? instance->catcher().upgrades.diveLevel : 0;
  // Highest level first; equal levels in reverse array order.
  std::vector<const PlayerLevel*> order;
  for (auto it = playerCostume.rbegin(); it != playerCostume.rend(); ++it) order.push_back(&*it);
  std::stable_sort(order.begin(), order.end(),
                   [](const PlayerLevel* a, const PlayerLevel* b) { return a->level > b->level; });
  // Hiding comes first because an object may belong to two sets; hidden later, it would vanish
  // from the chosen one.
  for (const PlayerLevel* set : order) Show(*set, false);
  for (const PlayerLevel* set : order) {
    const bool reached = diveLevel >= set->level;
    Show(*set, reached);
    if (reached) break;
  }
}

}  // namespace sushi
