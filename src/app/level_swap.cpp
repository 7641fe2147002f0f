/*
 * Replaces the level in play while the game runs, in two stages. `Swap` puts the old level and its
 * content aside in `held_` and registers the scenes anew, so that later loads build from the new
 * one. When a scene is cleared, `MoveKept` repoints what the game instance keeps from the old
 * kinds to those of the same name in the new level, and only then frees the old levels. Until that
 * moment live objects and kept pointers may still refer to the old data.
 */
#include "app/level_swap.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>

#include "actors/player.h"
#include "content/scenes/scene_registry.h"
#include "core/instance.h"
#include "platform/engine.h"
#include "platform/scenes.h"

namespace sushi {

namespace {

// The land scene, which a swap rebuilds at once.
constexpr const char* kSwapLandScene = "Game";

// The fish kind whose template `model` is, in `level`; null for another template.
const FishObject* FishOfModel(const LevelData& level, const Prefab* model) {
  for (const auto& [fish, prefab] : level.kinds.fishModels) {
    if (prefab == model) return fish;
  }
  return nullptr;
}

}  // namespace

LevelSwap::LevelSwap(Engine& engine, const LevelData& first)
    : engine_(engine), level_(&first), content_(std::make_unique<GameContent>(first)) {
  RegisterScenes(engine_, *content_);
  engine_.scenes().onCleared.Subscribe([this](const std::string&) { MoveKept(); });
}

void LevelSwap::Swap(std::unique_ptr<LevelData> next) {
  // Moving the owners leaves the level and the content at their addresses, so pointers into them
  // stay valid.
  held_.push_back({level_, std::move(owned_), std::move(content_)});
  level_ = next.get();
  owned_ = std::move(next);
  content_ = std::make_unique<GameContent>(*level_);
  RegisterScenes(engine_, *content_);
  Scenes& scenes = engine_.scenes();
  if (scenes.activeName() != kSwapLandScene || scenes.IsLoading()) return;
  // The rebuilt land scene starts the player where it stands now, not with a jump ashore.
  if (Player* player = engine_.FindObjectOfType<Player>()) player->SavePosition();
  if (Instance* instance = Instance::Singleton.get()) instance->returnStruct = ReturnStruct{};
  scenes.Load(kSwapLandScene);
}

void LevelSwap::MoveKept() {
  // Ordinary scene loads come here too, with nothing to move.
  if (held_.empty()) return;
  // After two swaps with no clearing between them, from A to B to C, `held_` is A, B: the kept
  // pointers still lead into A, and B is let go without a translation.
  const LevelData& old = *held_.front().level;
  const LevelKinds& kinds = level_->kinds;
  std::set<std::string> dropped;
  const auto product = [&](const ProductObject* kind) -> const ProductObject* {
    if (kind == nullptr) return nullptr;
    const ProductObject* found = kinds.FindProduct(kind->name);
    if (found == nullptr) dropped.insert(kind->name);
    return found;
  };
  const auto fish = [&](const FishObject* kind) -> const FishObject* {
    if (kind == nullptr) return nullptr;
    const FishObject* found = kinds.FindFish(kind->name);
    if (found == nullptr) dropped.insert(kind->name);
    return found;
  };
  if (Instance* instance = Instance::Singleton.get()) {
    if (InterstitialSaves* saves = instance->interstitialSave.get()) saves->Translate(product);
    std::vector<const FishObject*> hold;
    for (const FishObject* caught : instance->fishList) {
      if (const FishObject* kept = fish(caught)) hold.push_back(kept);
    }
    instance->fishList = std::move(hold);
    // The fish that may swim: those unlocked so far, then the new level's own from the start.
    std::vector<const Prefab*> swimming;
    const auto addSwimming = [&swimming, &kinds](const FishObject* kind) {
      const Prefab* model = kind != nullptr ? kinds.FishModel(*kind) : nullptr;
      if (model != nullptr && std::find(swimming.begin(), swimming.end(), model) == swimming.end())
        swimming.push_back(model);
    };
    // Goes from the old template to its old kind, by name to the new kind, and from there to the
    // new template; a template that belongs to no old kind is skipped without a log line.
    for (const Prefab* model : instance->availableFish) addSwimming(fish(FishOfModel(old, model)));
    for (const FishObject* start : level_->instance.availableFish) addSwimming(start);
    instance->availableFish = std::move(swimming);
    // The old content is freed below, so this has to point into the new one by then.
    instance->iconPrefab = &content_->fishIconTemplate;
    instance->transitionDuration = level_->instance.transitionDuration;
    // The new level's ranges and maxima; the levels bought so far stay.
    const CatcherUpgrades bought = instance->_catcher.upgrades;
    instance->_catcher = level_->instance.catcher;
    instance->_catcher.upgrades.speedLevel = bought.speedLevel;
    instance->_catcher.upgrades.capacityLevel = bought.capacityLevel;
    instance->_catcher.upgrades.diveLevel = bought.diveLevel;
  }
  for (const std::string& name : dropped) {
    engine_.log().Log(fmt::format(
        "The new level has no kind named \"{}\": what the game kept of it is gone", name));
  }
  // Comes last, as `old` and the pointers translated above lead into these levels; `dropped` holds
  // copies of the names.
  held_.clear();
}

}  // namespace sushi
