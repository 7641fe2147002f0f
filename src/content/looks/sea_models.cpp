/*
 * Adds templates for fish, scenery and tentacles to a level's prefab list. Each builder function
 * runs later, when the template is instantiated, so what it needs is captured now: models and
 * poses by value, the fish kind by reference. The returned pointers are to the list's own elements
 * and hold only while those stay in place.
 */
#include "content/looks/sea_models.h"

#include "content/level_data.h"
#include "fishing/fish.h"
#include "platform/engine.h"
#include "platform/nav/nav_agent.h"

namespace sushi {

// `kind` is captured by reference and each fish's `_item` points to it, so it must outlive both
// the template and the fish made from it.
const Prefab* AddFishPrefab(LevelData& level, const FishObject& kind, Model model, FishSwim swim) {
  level.prefabs.push_back(
      Prefab{kind.name, [&kind, model = std::move(model), swim](GameObject& root) {
               BuildModel(root, model);
               NavAgent& agent = root.AddComponent<NavAgent>();
               agent.speed = swim.speed;
               agent.radius = swim.radius;
               Fish& fish = root.AddComponent<Fish>();
               fish._item = &kind;
               fish.agent = Handle<NavAgent>(agent);
             }});
  return &level.prefabs.back();
}

const Prefab* AddSceneryPrefab(LevelData& level, const std::string& name, Model model) {
  level.prefabs.push_back(
      Prefab{name, [model = std::move(model)](GameObject& root) { BuildModel(root, model); }});
  return &level.prefabs.back();
}

const Prefab* AddTentaclePrefab(LevelData& level, const TentaclePose& pose) {
  level.prefabs.push_back(Prefab{"Tentacle", [pose](GameObject& root) {
                                   // The pose goes on the root itself, so position and rotation
                                   // are relative to whatever parent the tentacle is made under.
                                   root.transform().setLocalPosition(pose.position);
                                   root.transform().setLocalEulerAngles(pose.rotation);
                                   BuildTentacle(root, pose.look);
                                 }});
  return &level.prefabs.back();
}

}  // namespace sushi
