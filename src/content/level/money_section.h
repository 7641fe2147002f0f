#pragma once

#include <deque>
#include <glm/glm.hpp>

#include "content/level/json_reader.h"
#include "content/level/model.h"
#include "platform/prefab.h"

namespace sushi {

// The level data's "money": the balance's values, its panel at the top of the screen, and the
// looks of the flying note and of the bundles on the piles.
struct MoneySettings {
  // Nothing costs and nothing earns (for playtests).
  bool cheats = false;
  // The balance of a new game.
  int money = 500;
  // What one bundle picked up from a pile adds.
  int stackCash = 5;
  // Where parked notes wait.
  glm::vec3 bounds{0.0f, -999.0f, 0.0f};
  // The flying note at its full size (it shrinks to half on its way), and a bundle on a pile.
  Model note;
  Model bundle;
  // A bundle is picked up within the square root of this, on the ground.
  float bundleRadius = 0.75f;
  glm::vec4 panelColor{0.12f, 0.09f, 0.08f, 0.55f};
  glm::vec4 iconColor{0.99f, 0.80f, 0.24f, 1.0f};
  glm::vec4 textColor{1.0f};

  // The templates made from the models (MakeMoneyTemplates); they live in the level's storage.
  const Prefab* notePrefab = nullptr;
  const Prefab* bundlePrefab = nullptr;
};

const Fields<MoneySettings>& MoneyFields();

// Makes the note and bundle templates into `storage` (which keeps their addresses), from the
// models read or, when none was given, the game's own.
void MakeMoneyTemplates(MoneySettings& money, std::deque<Prefab>& storage);

inline constexpr const char* kMoneyNoteName = "Money Note";
inline constexpr const char* kMoneyBundleName = "Money Bundle";

}  // namespace sushi
