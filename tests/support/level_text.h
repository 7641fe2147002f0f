#pragma once

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "content/level_data.h"

namespace sushi::testing {

// `text` with its first `from` replaced by `to`: one broken case of a small level file. A `from`
// that is not in the text fails the test, so a case cannot silently test the unbroken file.
inline std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The problems of `text` read as a level file named "level.json"; empty when it reads.
inline std::string Parse(const std::string& text, LevelData& level) {
  std::string error;
  ParseLevelData(text, "level.json", level, error);
  return error;
}

// Expects `text`, read as a level file named "level.json", to be refused with `problem` (a JSON
// path and what is wrong there) among its problems.
inline void ExpectProblem(const std::string& text, const std::string& problem) {
  LevelData level;
  std::string error;
  EXPECT_FALSE(ParseLevelData(text, "level.json", level, error));
  EXPECT_THAT(error, ::testing::HasSubstr("level.json: " + problem));
}

// One broken case of a small level file: its first `from` becomes `to`, and the file is refused
// with `problem`.
struct BrokenText {
  std::string from, to, problem;
};

inline void ExpectProblems(const std::string& text, const std::vector<BrokenText>& cases) {
  for (const BrokenText& c : cases) {
    SCOPED_TRACE(c.to);
    ExpectProblem(Replace(text, c.from, c.to), c.problem);
  }
}

// A small valid level file, in parts: one product and the fish kind that gives it, a catcher that
// dives to level 3 with a fish group and tentacles for each dive level, and a layout of a land
// floor and a sea floor. A test sets the parts it is about and keeps the rest; each part is JSON
// text as it stands in the file, so the broken cases can change it with Replace.
struct LevelText {
  // The entries of "products" and of "fish", each `"name": { ... }`.
  std::vector<std::string> products = {
      R"("sushi": { "icon": {"shape": "fish", "color": "#ff8800"}, "cost": 6,
                 "model": [{"mesh": "capsule"}] })"};
  std::vector<std::string> fish = {
      R"("salmon_fish": { "icon": {"shape": "fish", "color": "#ff8800"}, "product": "sushi",
                       "model": [{"mesh": "sphere"}] })"};
  // The values of "instance" and "underwater"; an empty one leaves its section out.
  std::string instance = R"({ "catcher": {"speed": [2, 6], "capacity": [5, 20], "speedMax": 4,
                            "capacityMax": 10, "diveMax": 3} })";
  std::string underwater = R"({
    "fishGroups": [["salmon_fish"], ["salmon_fish"], ["salmon_fish"], ["salmon_fish"]],
    "scenery": { "rock": { "model": [{"mesh": "sphere"}] } },
    "tentaclesNumber": [1, 1, 2, 2]
  })";
  // Further sections after "underwater", each `"key": { ... }`.
  std::vector<std::string> sections;
  // The layout's entries between its first, the land floor "Floor" ($.layout[0]), and its last.
  std::vector<std::string> layout;
  std::string seaFloor =
      R"({ "kind": "floor", "name": "Sea Floor", "scene": "water", "area": [-5, -5, 5, 5] })";

  // The whole file.
  std::string Text() const {
    std::string text = "{\n";
    const auto section = [&text](const std::string& key, const std::string& value) {
      if (!value.empty()) text += "  \"" + key + "\": " + value + ",\n";
    };
    section("products", "{ " + Join(products, ",\n    ") + " }");
    section("fish", "{ " + Join(fish, ",\n    ") + " }");
    section("instance", instance);
    section("underwater", underwater);
    for (const std::string& each : sections) text += "  " + each + ",\n";
    std::vector<std::string> entries = {
        R"({ "kind": "floor", "name": "Floor", "area": [-8, -8, 8, 8] })"};
    entries.insert(entries.end(), layout.begin(), layout.end());
    entries.push_back(seaFloor);
    return text + "  \"layout\": [\n    " + Join(entries, ",\n    ") + "\n  ]\n}";
  }

 private:
  static std::string Join(const std::vector<std::string>& parts, const std::string& between) {
    std::string joined;
    for (const std::string& part : parts) joined += (joined.empty() ? "" : between) + part;
    return joined;
  }
};

}  // namespace sushi::testing
