/*
 * Registers prefabs whose build functions fill a root object with a model or a tentacle arm and,
 * for fish, add swimming. Registering builds nothing: each function keeps its own model or pose
 * and uses it when it is run. The water share comes later, by wrapping a fish prefab's build
 * function.
 */
#include "content/level/kind_templates.h"

#include "content/level/level_kinds.h"
#include "fishing/fish.h"
#include "platform/engine.h"
#include "platform/mesh_renderer.h"
#include "platform/nav/nav_agent.h"

namespace sushi {

const Prefab* AddFishPrefab(LevelKinds& kinds, const FishObject& kind, Model model, FishSwim swim) {
  // The function holds `kind` by reference and the Fish keeps its address, so the kind must
  // outlive the prefab and stay where it is.
  return kinds.AddPrefab(
      Prefab{kind.name, [&kind, model = std::move(model), swim](GameObject& root) {
               BuildModel(root, model);
               NavAgent& agent = root.AddComponent<NavAgent>();
               // Assigns only the settings part of the agent.
               static_cast<NavAgentSettings&>(agent) = swim;
               Fish& fish = root.AddComponent<Fish>();
               fish._item = &kind;
               fish.agent = Handle<NavAgent>(agent);
             }});
}

void SetFishWaterShare(LevelKinds& kinds, float share) {
  for (const auto& [kind, model] : kinds.fishModels) {
    for (Prefab& prefab : kinds.prefabs) {
      if (&prefab != model) continue;
      // The old function moves into the new one and runs first, since the meshes exist only after
      // it.
      prefab.build = [build = std::move(prefab.build), share](GameObject& root) {
        build(root);
        for (MeshRenderer* mesh : root.GetComponentsInChildren<MeshRenderer>(true)) {
          mesh->waterShare = share;
        }
      };
    }
  }
}

const Prefab* AddSceneryPrefab(LevelKinds& kinds, const std::string& name, Model model) {
  return kinds.AddPrefab(
      Prefab{name, [model = std::move(model)](GameObject& root) { BuildModel(root, model); }});
}

const Prefab* AddTentaclePrefab(LevelKinds& kinds, const TentaclePose& pose) {
  return kinds.AddPrefab(Prefab{"Tentacle", [pose](GameObject& root) {
                                  root.transform().setLocalPosition(pose.position);
                                  root.transform().setLocalEulerAngles(pose.rotation);
                                  BuildTentacle(root, pose.look);
                                }});
}

}  // namespace sushi
