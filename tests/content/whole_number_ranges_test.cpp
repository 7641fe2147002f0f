// The whole numbers of the level file are bounded to what the game carries through its sums,
// products and conversions: the shipped level with one value set past its range is refused, and
// set to the top of its range it reads.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/shipped_level.h"

namespace sushi {
namespace {

using nlohmann::json;
using testing::ExpectProblem;
using testing::ParseLevel;
using testing::ShippedLevelJson;

// The index in the shipped layout of the entry named `name`.
std::size_t EntryNamed(const json& level, const std::string& name) {
  const json& entries = level["layout"];
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i]["name"] == name) return i;
  }
  ADD_FAILURE() << "no entry named " << name;
  return 0;
}

struct RangeCase {
  const char* name;
  // The value's place, as a JSON pointer; an entry of the layout is named by "{entry}".
  std::string pointer;
  std::string entry;
  json tooBig;
  json mostAllowed;
  std::string problem;  // after "level.json: ", with "{i}" for the entry's index
};

std::string WithIndex(std::string text, std::size_t index) {
  const auto at = text.find("{i}");
  if (at != std::string::npos) text.replace(at, 3, std::to_string(index));
  return text;
}

const std::vector<RangeCase>& Cases() {
  static const std::vector<RangeCase> cases = {
      // The per-level arrays need diveMax + 1 entries; a dive level is a row of the upgrades.
      {"diveMax", "/instance/catcher/diveMax", "", 2147483647, 1000,
       "$.instance.catcher.diveMax: must be a whole number between 1 and 1000"},
      // The hold's capacity is interpolated in floating point, exact up to here.
      {"catcher capacity",
       "/instance/catcher/capacity",
       "",
       {2147483647, 2147483647},
       {1000000, 1000000},
       "$.instance.catcher.capacity: expected two whole numbers of at least 0 and at most "
       "1000000"},
      // The money values stop at what the balance holds.
      {"product cost", "/products/salmon/cost", "", 2147483647, 99999,
       "$.products.salmon.cost: must be a whole number between 0 and 99999"},
      {"stackCash", "/money/stackCash", "", 2147483647, 99999,
       "$.money.stackCash: must be a whole number between 0 and 99999"},
      {"upgrade cost",
       "/upgrades/speed/cost",
       "",
       {2147483647, 2147483647},
       {99999, 99999},
       "$.upgrades.speed.cost: expected two whole numbers of at least 0 and at most 99999"},
      // A layer's places are columns times rows.
      {"stack axes",
       "/layout/{entry}/axes",
       "SalmonDrop",
       {2147483647, 2147483647},
       {1000, 1000},
       "$.layout[{i}].axes[0]: must be a whole number between 1 and 1000"},
      {"money pile axes",
       "/layout/{entry}/axes",
       "Counter Money",
       {3e9, 2},
       {1000, 1000},
       "$.layout[{i}].axes: expected two whole numbers between 1 and 1000"},
  };
  return cases;
}

json WithValue(const RangeCase& c, const json& value, std::size_t& index) {
  json level = ShippedLevelJson();
  std::string pointer = c.pointer;
  index = c.entry.empty() ? 0 : EntryNamed(level, c.entry);
  const auto at = pointer.find("{entry}");
  if (at != std::string::npos) pointer.replace(at, 7, std::to_string(index));
  level[json::json_pointer(pointer)] = value;
  return level;
}

TEST(WholeNumberRanges, AValuePastItsRangeIsRefusedWithItsPlace) {
  for (const RangeCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    std::size_t index = 0;
    const json level = WithValue(c, c.tooBig, index);
    ExpectProblem(level.dump(), WithIndex(c.problem, index));
  }
}

TEST(WholeNumberRanges, TheTopOfEachRangeReads) {
  for (const RangeCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    std::size_t index = 0;
    json level = WithValue(c, c.mostAllowed, index);
    if (c.name == std::string("diveMax")) {
      // One fish group and one tentacle count for each of the 1001 dive levels.
      level["underwater"]["fishGroups"] = json::array();
      level["underwater"]["tentaclesNumber"] = json::array();
      for (int i = 0; i <= 1000; ++i) {
        level["underwater"]["fishGroups"].push_back({"salmon_fish"});
        level["underwater"]["tentaclesNumber"].push_back(1);
      }
    }
    LevelData read;
    std::string error;
    EXPECT_TRUE(ParseLevel(level, read, error)) << error;
  }
}

}  // namespace
}  // namespace sushi
