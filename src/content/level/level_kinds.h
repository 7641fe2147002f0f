#pragma once

#include <deque>
#include <map>
#include <string>

#include "core/fish_object.h"
#include "core/product_object.h"
#include "platform/prefab.h"

namespace sushi {

// The most fish kind names a list may hold: the instance's available fish, a dive level's group
// (where a kind named twice swims twice as often).
inline constexpr std::size_t kMaxFishNames = 256;
// The highest `diveMax` a level may give: each dive level 0..diveMax has its own fish group and
// tentacle count in the file.
inline constexpr int kMaxDiveMax = 1000;

// The level's product and fish kinds with the templates built from its models: what the
// sections, kinds and looks look names up in while the level is read. Kinds and templates keep
// their addresses for the run, as the game compares them by identity.
class LevelKinds {
 public:
  LevelKinds() = default;
  LevelKinds(const LevelKinds&) = delete;
  LevelKinds& operator=(const LevelKinds&) = delete;
  LevelKinds(LevelKinds&&) = default;
  LevelKinds& operator=(LevelKinds&&) = default;

  const ProductObject* FindProduct(const std::string& name) const;
  const FishObject* FindFish(const std::string& name) const;
  // The template of a fish kind: its model with its Fish and NavAgent. The one template that
  // the instance's and the payment fields' unlocks and the underwater fish groups share.
  const Prefab* FishModel(const FishObject& fish) const;
  // Keeps a template built from the level's models and gives its lasting address.
  const Prefab* AddPrefab(Prefab prefab);

  std::deque<ProductObject> products;
  std::deque<FishObject> fish;
  // Storage of the templates built from the models; kinds point into it.
  std::deque<Prefab> prefabs;
  std::map<const FishObject*, const Prefab*> fishModels;
};

}  // namespace sushi
