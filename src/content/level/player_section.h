#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "actors/movement_preference.h"
#include "content/level/model.h"
#include "platform/nav/nav_agent_motion.h"

namespace sushi {

class JsonReader;

// The game's own looks for the player, the defaults of the level data's "figure", "backpack" and
// "backpackFish".
Model DefaultFigure();
Model DefaultBackpackModel();
Model DefaultBackpackFish();

// The name of the backpack part that shows how full it is.
inline constexpr const char* kTankName = "Tank";

// The level data's "player": what the player's template is built from (its carrying capacity,
// movement, navigation agent, rope, costumes and outfit, figure, backpack and splash). Every value
// starts at the game's default; the section gives what it changes.
struct PlayerData {
  // One costume set: the parts worn from a dive level on.
  struct Costume {
    int level = 0;
    Model model;
  };
  // The see-through tank on the figure's back and what holds it on; one top-level part is the tank.
  struct Backpack {
    glm::vec3 position{0.0f, 0.86f, -0.34f};
    Model model = DefaultBackpackModel();
  };
  struct Rope {
    glm::vec4 color{0.72f, 0.58f, 0.38f, 1.0f};
    // The rope hangs from this high above the feet plus its length, down to the head when lowered.
    float headHeight = 1.7f;
  };
  // The droplets in a ring that fly up and out where the player enters or leaves the water.
  struct Splash {
    int droplets = 8;
    glm::vec4 color{0.85f, 0.95f, 1.0f, 0.9f};  // the droplets and the ring
    float lifetimeSeconds = 0.6f;
    float reach = 0.8f;
    float height = 0.7f;
  };
  int capacity = 6;
  MovementPreference movement;
  NavAgentSettings agent;
  float ropeHeight = 0.0f;
  glm::vec2 backpackRadius{0.0f, 0.0f};
  std::vector<Costume> costumes;
  // The outfit shown while jumping into and out of the water, one piece per part.
  Model uniform;
  // The body with its pose parts and blob shadow; hands, hair and eyes are children of theirs.
  Model figure = DefaultFigure();
  Backpack backpack;
  // The figure of one caught fish in the backpack, at scale 1 (the backpack scales it).
  Model backpackFish = DefaultBackpackFish();
  Rope rope;
  Splash splash;
};

// The section's keys as the format page gives them (see FieldPage).
std::vector<FieldPage> PlayerPage();

// Reads the section "player" of the level data `root` into `data`, reporting problems to `reader`
// with their JSON paths. Records and fields left out keep their defaults.
void ReadPlayerData(JsonReader& reader, const nlohmann::json& root, PlayerData& data);
// The same from a whole level data text, for the player's content alone; on failure false with
// one line per problem, each naming the file, the JSON path and what is wrong. Other sections of
// the text are not looked at.
bool ParsePlayerData(const std::string& text, const std::string& name, PlayerData& data,
                     std::string& error);

}  // namespace sushi
