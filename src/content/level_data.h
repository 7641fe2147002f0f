#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "content/level/customer_section.h"
#include "content/level/effects_section.h"
#include "content/level/layout.h"
#include "content/level/level_kinds.h"
#include "content/level/model.h"
#include "content/level/money_section.h"
#include "content/level/player_section.h"
#include "content/level/sound_section.h"
#include "content/level/tutorial_section.h"
#include "content/level/view_section.h"
#include "content/level/water_section.h"
#include "content/looks/upgrades_panel.h"
#include "core/fish_object.h"
#include "core/product_object.h"
#include "platform/mesh_renderer.h"
#include "platform/prefab.h"
#include "upgrades/catcher.h"

namespace sushi {

// The game instance's template values.
struct InstanceSettings {
  float transitionDuration = 1.0f;
  Catcher catcher;
  // The fish kinds that may swim from the start.
  std::vector<const FishObject*> availableFish;
};

// The level data's "cameraRig": the land scene's second view, which the game camera turns to
// when it shows the player a place, and the blend between the views.
struct CameraRigSettings {
  glm::vec3 spotOffset{0.0f, 14.0f, -11.0f};
  glm::vec3 spotEulerAngles{52.0f, 0.0f, 0.0f};
  float blendSeconds = 0.75f;
};

// The level file's top table: every section as read and checked, the kinds with their looks and
// the template values of the game's objects. Loaded once at start; kinds keep their addresses for
// the run, as the game compares them by identity.
class LevelData {
 public:
  LevelData() = default;
  LevelData(const LevelData&) = delete;
  LevelData& operator=(const LevelData&) = delete;
  LevelData(LevelData&&) = default;
  LevelData& operator=(LevelData&&) = default;

  // The fish kinds the game can ever unlock: those available from the start and those that
  // layout entries unlock.
  std::vector<const FishObject*> UnlockableFish() const;

  // The product and fish kinds with the templates of the level's models.
  LevelKinds kinds;
  InstanceSettings instance;
  PlayerData player;
  CameraSettings camera;
  FishCounterSettings fishCounter;
  CameraRigSettings cameraRig;
  // The underwater scene's values.
  WaterSettings water;
  // The upgrades panel's cards: prices and requirements.
  UpgradesSettings upgrades;
  // The tutorial's steps and hint triggers, naming layout entries.
  TutorialSettings tutorial;
  // The balance, its panel and the looks of money.
  MoneySettings money;
  // The customer flow and the customers' looks.
  CustomerSettings customers;
  // Where everything stands: floors, obstacles, spawn points, stations, money piles, payment
  // fields.
  Layout layout;
  // The game's sounds by name, synthesised at start.
  std::vector<NamedSound> sounds;
  // The looks of the effects played where things happen.
  EffectSettings effects;

  // What the game can play with but the designer should know, one line each in the reader's
  // form; the game writes them to its log at start.
  std::vector<std::string> warnings;
};

// Reads and checks a level data file. On failure returns false with one line per problem, each
// naming the file, the JSON path of the place and what is wrong.
bool LoadLevelData(const std::string& path, LevelData& level, std::string& error);
bool ParseLevelData(const std::string& text, const std::string& name, LevelData& level,
                    std::string& error);

// The file's sections as the format page gives them, each with its keys (see FieldPage); the
// layout's kinds give theirs in GameLayoutKinds().
std::vector<FieldPage> LevelFilePage();

// The shipped level data: assets/level.json beside the executable.
std::string DefaultLevelPath(const char* argv0);

}  // namespace sushi
