/*
 * Finds a level's product and fish kinds by name, scanning from the front, and returns pointers
 * into its deques, or null for an unknown name.
 */
#include "content/level/level_kinds.h"

namespace sushi {

const ProductObject* LevelKinds::FindProduct(const std::string& name) const {
  for (const auto& p : products) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

const FishObject* LevelKinds::FindFish(const std::string& name) const {
  for (const auto& f : fish) {
    if (f.name == name) return &f;
  }
  return nullptr;
}

const Prefab* LevelKinds::FishModel(const FishObject& kind) const {
  const auto found = fishModels.find(&kind);
  return found == fishModels.end() ? nullptr : found->second;
}

const Prefab* LevelKinds::AddPrefab(Prefab prefab) {
  // Appending to a deque leaves the addresses given out earlier valid.
  prefabs.push_back(std::move(prefab));
  return &prefabs.back();
}

}  // namespace sushi
