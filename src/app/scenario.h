#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <glm/glm.hpp>

namespace sushi {

// A scripted run: store contents to start with, a seed, and an input timeline.
//   { "seed": 7,
//     "store": { "money": 900, "position_x": 1.5 },
//     "input": [ { "at": 0.5, "stick": [1, 0] }, { "at": 2.0, "press": "OpenUpgrades" } ] }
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
  };

  std::optional<std::uint64_t> seed;
  std::vector<StoreEntry> store;
  std::vector<InputEntry> input;  // in the order of `at` (stable for equal times)
};

// Reads a scenario file. On failure returns false and fills `error` with one line per problem,
// each naming the file, the place in it (a JSON path) and what is wrong.
bool LoadScenario(const std::string& path, Scenario& scenario, std::string& error);
// The same from text already read; `name` is what the messages call the input.
bool ParseScenario(const std::string& text, const std::string& name, Scenario& scenario,
                   std::string& error);

}  // namespace sushi
