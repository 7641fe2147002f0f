#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "content/level/model.h"

namespace sushi {

class JsonReader;
struct Layout;

// One tutorial step or hint as the level data gives it: its target is a layout entry of the land
// scene, by name.
struct TutorialStepSettings {
  std::string target;
  bool focus = true;
  // The money goal before this step: the balance to reach when above 0, else the rest of the
  // target's price when the target is a payment field.
  int cost = 0;
  std::string text;
};

// A hint trigger: when the entry `on` completes (bought or fired by the player), the guides point
// at `target` 2 s later with `text`.
struct TutorialHintSettings {
  std::string on;
  TutorialStepSettings step;
};

// The pointer at the upgrades button: it shows once the balance first covers the cheapest card a
// player can raise, from the moment the money goal after step `afterStep` is met (-1: from the
// start), and goes for good when the panel is opened.
struct UpgradesTipSettings {
  bool isOn = true;
  std::string text = "Spend money on upgrades";
  int afterStep = -1;
};

// The arrows a level without its own models gets.
Model DefaultGuideArrow();
Model DefaultPlayerArrow();

// The level data's "tutorial": the steps in order, the hint triggers and the two arrows' models.
struct TutorialSettings {
  std::vector<TutorialStepSettings> steps;
  std::vector<TutorialHintSettings> hints;
  UpgradesTipSettings upgradesTip;
  // Stands and bobs on the target, tip down at its origin.
  Model guideArrow = DefaultGuideArrow();
  // Lies at the player's feet, pointing along +z; the tutorial turns it toward the target.
  Model playerArrow = DefaultPlayerArrow();
};

// The section's keys as the format page gives them (see FieldPage).
std::vector<FieldPage> TutorialPage();

// Reads "tutorial" at `path`; names must be placed entries of the land scene in `layout`.
void ReadTutorial(JsonReader& reader, const nlohmann::json& value, const std::string& path,
                  const Layout& layout, TutorialSettings& tutorial);

}  // namespace sushi
