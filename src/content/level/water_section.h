#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "content/level/json_reader.h"
#include "core/fish_object.h"
#include "fishing/tentacle_arm.h"
#include "platform/prefab.h"

namespace sushi {

class LevelKinds;

// The level data's "underwater": everything the "Water" scene is built from that is not placed
// by the layout. The field is centred on the origin and sized by the dive, so its pieces have no
// positions of their own.
struct WaterSettings {
  // The field at dive progress 0 and 1: x width, y floor height, z length.
  glm::vec3 fieldMin{50.0f, -30.0f, 50.0f};
  glm::vec3 fieldMax{150.0f, -5.0f, 150.0f};
  // Fish and scenery pieces at dive progress 0 (x) and 1 (y).
  glm::ivec2 fishNumber{50, 300};
  glm::ivec2 corralNumber{100, 350};
  // One group per dive level the dive card reaches (0 to diveMax - 1): the fish kinds that may
  // swim there.
  std::vector<std::vector<const FishObject*>> fishGroups;
  // The scenery templates, one per kind, in the file's order.
  std::vector<const Prefab*> scenery;

  // The fisher.
  float cooldown = 1.0f;
  float distance = 3.0f;
  // One entry per dive level the dive card reaches.
  std::vector<int> tentaclesNumber;
  // The tentacle template: its rest pose on the player and its look.
  const Prefab* tentacle = nullptr;

  // The walls on the field's edges: boxes as long as the edges, from the floor up to `wallTop`
  // above the swimming height; see-through, so that the camera sees past them.
  float wallTop = 1.0f;
  float wallThickness = 1.0f;
  glm::vec4 wallColor{0.55f, 0.8f, 0.9f, 0.35f};

  // How much of the water's tint and fog the fish take: 0 keeps each kind's own colours, 1 fades
  // them like the scenery.
  float fishWaterShare = 0.15f;

  // The one-time hint of the first dive.
  std::string hintText = "Swim near the fish: your tentacles catch them for you!";
};

// Reads `value` at `path` into `water`. Needs the fish kinds and the instance's dive maximum read
// first; the templates go into the kinds' storage.
void ReadWater(JsonReader& reader, const nlohmann::json& value, const std::string& path,
               LevelKinds& kinds, int diveMax, WaterSettings& water);

// The section's keys as the format page gives them (see FieldPage).
std::vector<FieldPage> UnderwaterPage();

// What a designer should know but the game can play with: a dive level whose group has no fish
// kind that can ever be unlocked (its dives end at once with an empty sea). `unlockable`: the fish
// kinds the game can ever unlock.
std::vector<std::string> WaterWarnings(const WaterSettings& water,
                                       const std::vector<const FishObject*>& unlockable,
                                       const std::string& fileName);

}  // namespace sushi
