/*
 * Feeds the level parser arrays just past and exactly at their size limits. The first test starts
 * each case from the shipped level, swaps one array for an oversized one and expects the matching
 * problem text, so nothing but the swapped array can be to blame. The second goes through parsing
 * and on to building the product's prefab in an engine, where the objects are counted. Both size
 * their arrays with the same two helpers, which matter most for models, as nested parts count too.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/shipped_level.h"

namespace sushi {
namespace {

using Json = nlohmann::json;
using testing::ShippedLevelJson;

// `count` copies of `element`.
Json Many(const Json& element, std::size_t count) {
  // Starting from an explicit array keeps a count of 0 as [] instead of null.
  Json array = Json::array();
  for (std::size_t i = 0; i < count; ++i) array.push_back(element);
  return array;
}

// A model part with `children` box parts below it.
Json PartWithChildren(std::size_t children) {
  return {{"mesh", "box"}, {"children", Many({{"mesh", "box"}}, children)}};
}

// Every array the level's readers take has a limit: one element past it is a problem naming the
// array's path, the limit and the length found.
TEST(LevelLimits, AnArrayPastItsLimitIsAProblem) {
  const Json part = {{"mesh", "box"}};
  const Json name = "salmon_fish";
  struct Case {
    const char* pointer;
    Json value;
    const char* problem;
  };
  // Model limits count the whole tree, not the top-level entries: two parts with 128 children each
  // are 2 * (1 + 128) = 258, and the uneven pair is (1 + 2) + (1 + 300) = 304. The builds case
  // depends on the order of the shipped layout, since entry 36 has to be one whose builds are
  // read.
  const std::vector<Case> cases = {
      {"/products/salmon/model", Many(part, 257),
       "$.products.salmon.model: expected at most 256 model parts, children included, found 257"},
      {"/products/salmon/model", Many(PartWithChildren(128), 2),
       "$.products.salmon.model: expected at most 256 model parts, children included, found 258"},
      {"/fish/salmon_fish/model", Json::array({PartWithChildren(2), PartWithChildren(300)}),
       "$.fish.salmon_fish.model: expected at most 256 model parts, children included, found 304"},
      {"/player/uniform", Many(part, 300), "$.player.uniform: expected at most 256 model parts"},
      {"/layout", Many(Json::object(), 1001),
       "$.layout: expected at most 1000 entries, found 1001"},
      {"/layout/36/builds", Many("Lantern", 1001),
       "$.layout[36].builds: expected at most 1000 entry names, found 1001"},
      {"/instance/availableFish", Many(name, 257),
       "$.instance.availableFish: expected at most 256 fish kind names, found 257"},
      {"/underwater/fishGroups", Many(Json::array({name}), 1002),
       "$.underwater.fishGroups: expected at most 1001 fish groups, found 1002"},
      {"/underwater/fishGroups/0", Many(name, 257),
       "$.underwater.fishGroups[0]: expected at most 256 fish kind names, found 257"},
      {"/underwater/tentaclesNumber", Many(2, 1002),
       "$.underwater.tentaclesNumber: expected at most 1001 tentacle counts, found 1002"},
      {"/player/costumes", Many({{"level", 0}, {"model", Many(part, 1)}}, 65),
       "$.player.costumes: expected at most 64 costumes, found 65"},
      {"/upgrades/dive/requirements", Many(Json::array(), 1001),
       "$.upgrades.dive.requirements: expected at most 1000 levels, found 1001"},
      {"/upgrades/dive/requirements/0", Many({{"card", "speed"}, {"level", 1}}, 17),
       "$.upgrades.dive.requirements[0]: expected at most 16 requirements, found 17"},
      {"/tutorial/steps", Many({{"target", "DiveZone"}}, 257),
       "$.tutorial.steps: expected at most 256 steps, found 257"},
      {"/tutorial/hints", Many({{"on", "DiveZone"}, {"target", "DiveZone"}}, 257),
       "$.tutorial.hints: expected at most 256 hints, found 257"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pointer);
    Json level = ShippedLevelJson();
    // Works on a fresh copy for each case, so an earlier oversized array can't be the one
    // reported.
    level[Json::json_pointer(c.pointer)] = c.value;
    testing::ExpectProblem(level.dump(), c.problem);
  }
}

// An array at its limit is read: a model of 256 parts, children included, is built whole.
TEST(LevelLimits, AnArrayAtItsLimitIsRead) {
  Json level = ShippedLevelJson();
  // 2 * (1 + 127) = 256 parts, exactly the limit.
  level["products"]["salmon"]["model"] = Many(PartWithChildren(127), 2);
  LevelData data;
  std::string error;
  ASSERT_TRUE(testing::ParseLevel(level, data, error)) << error;
  Engine engine;
  GameObject& root = engine.CreateObject("Salmon");
  data.kinds.FindProduct("salmon")->prefab->build(root);
  // The one extra object is the root made above; the 256 parts hang below it.
  EXPECT_EQ(engine.objects().size(), 1u + 256u);
}

}  // namespace
}  // namespace sushi
