#pragma once

#include <string>

#include <glm/glm.hpp>

#include "content/level/model.h"
#include "core/fish_object.h"
#include "fishing/tentacle_arm.h"
#include "platform/nav/nav_agent_motion.h"
#include "platform/prefab.h"

namespace sushi {

class LevelKinds;

// A fish kind's swimming: its navigation agent's settings, slower and smaller than a fresh
// agent's. The level gives the speed and the radius; the rest are the agent's own.
struct FishSwim : NavAgentSettings {
  FishSwim() : NavAgentSettings{.speed = 1.5f, .radius = 0.3f} {}
};

// The tentacle template's values: where it rests on the player (local to the player) and how its
// arm looks.
struct TentaclePose {
  glm::vec3 position{0.0f, 0.9f, 0.0f};
  glm::vec3 rotation{0.0f};  // Euler degrees
  TentacleLook look;
};

// The underwater templates, kept in the level's storage so that they live as long as the level
// and keep their addresses (the field, pools and unlocks compare templates by identity).
//
// A fish kind's template: its model with a Fish (its kind) and a NavAgent on the root. This one
// template is both what payment fields unlock and what the fish groups name.
const Prefab* AddFishPrefab(LevelKinds& kinds, const FishObject& kind, Model model, FishSwim swim);
// Lets the meshes of every fish kind's template take `share` of the water's tint and fog (see
// MeshRenderer::waterShare). The templates are made with the fish kinds, before the underwater
// section that gives the share is read, so each one is changed in place and keeps its identity.
void SetFishWaterShare(LevelKinds& kinds, float share);
// A scenery kind: its low-poly model; the field gives it a heading and a size.
const Prefab* AddSceneryPrefab(LevelKinds& kinds, const std::string& name, Model model);
// The tentacle: the root at its rest pose, the arm built by BuildTentacle.
const Prefab* AddTentaclePrefab(LevelKinds& kinds, const TentaclePose& pose);

}  // namespace sushi
