#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <glm/glm.hpp>

namespace sushi {

// A scripted run: store contents to start with, the fish hold's contents, a seed, and an input
// timeline.
//   { "seed": 7,
//     "store": { "money": 900, "position_x": 1.5 },
//     "hold": [ "salmon_fish", "salmon_fish" ],
//     "input": [ { "at": 0.5, "stick": [1, 0] }, { "at": 2.0, "press": "OpenUpgrades" },
//                { "at": 3.0, "walk_to": "SalmonDrop" } ] }
// A store number written with a fraction or an exponent is a float, otherwise an int.
struct Scenario {
  struct StoreEntry {
    std::string key;
    std::variant<int, float> value;
  };
  struct InputEntry {
    double at = 0.0;  // game clock, seconds
    std::optional<glm::vec2> stick;
    std::string press;
    // A station's name: the stick walks the player there.
    std::string walkTo;
    std::string path;  // "$.input[3]", for problems found once the level is known
  };

  std::optional<std::uint64_t> seed;
  std::vector<StoreEntry> store;
  std::vector<InputEntry> input;  // in the order of `at` (stable for equal times)
  // Fish kind names, oldest first.
  std::vector<std::string> hold;
};

// Reads a scenario file. On failure returns false and fills `error` with one line per problem,
// each naming the file, the place in it (a JSON path) and what is wrong.
bool LoadScenario(const std::string& path, Scenario& scenario, std::string& error);
// The same from text already read; `name` is what the messages call the input.
bool ParseScenario(const std::string& text, const std::string& name, Scenario& scenario,
                   std::string& error);

class LevelData;
// Checks the names a scenario gives against the game and the level: the hold's fish kinds; the
// store's keys, each one the game reads, with the kind of number it reads there (the keys of
// payment fields for the save ids of the level's fields, those of tutorial steps for its steps);
// the controls pressed (see NamedControls); and the stations walked to, placed entries of the
// layout on which a person can stand (not a table, a counter, an obstacle or the trash, whose spot
// lies on their own footprint). Problems as above; `name` is the scenario's.
// The names of the game's controls that a scenario may press.
std::vector<std::string> NamedControls();

bool CheckScenarioNames(const Scenario& scenario, const LevelData& level, const std::string& name,
                        std::string& error);

}  // namespace sushi
