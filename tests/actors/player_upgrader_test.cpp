/*
 * Checks which costume set is visible for a given dive level. A test fills the upgrader with one
 * child object per set, steps once so that the choice is made, and reads which objects are still
 * active. The set shown is the one with the highest level that the dive level has reached.
 */
#include "actors/player_upgrader.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/instance.h"
#include "support/engine_fixture.h"

namespace sushi {
namespace {

using testing::EngineTest;

struct CostumeCase {
  std::string name;
  std::vector<int> levels;  // one set per entry, in array order
  int diveLevel;
  std::vector<bool> shown;
};

class Costume : public EngineTest, public ::testing::WithParamInterface<CostumeCase> {};

TEST_P(Costume, OnlyTheSetOfTheHighestReachedLevelShows) {
  Instance& instance = engine.CreateObject("instance").AddComponent<Instance>();
  // The level and the sets must be in place before the first step, when the choice is made.
  instance._catcher.upgrades.diveLevel = GetParam().diveLevel;
  GameObject& player = engine.CreateObject("player");
  PlayerUpgrader& upgrader = player.AddComponent<PlayerUpgrader>();
  std::vector<GameObject*> sets;
  for (int level : GetParam().levels) {
    GameObject& set = engine.CreateObject("set", &player);
    sets.push_back(&set);
    upgrader.playerCostume.push_back({level, {Handle<GameObject>(set)}});
  }
  engine.Step();  // the choice is made on the first frame
  std::vector<bool> shown;
  for (GameObject* set : sets) shown.push_back(set->activeSelf());
  EXPECT_EQ(shown, GetParam().shown);
}

// At dive level 3, sets for 0, 2 and 5 show the one for 2. At level 0, sets for 1 and 2 show
// nothing.
INSTANTIATE_TEST_SUITE_P(
    DiveLevels, Costume,
    ::testing::Values(CostumeCase{"BetweenLevels", {0, 2, 5}, 3, {false, true, false}},
                      CostumeCase{"OnTheTopLevel", {0, 2, 5}, 5, {false, false, true}},
                      CostumeCase{"InAnyOrder", {5, 0, 2}, 2, {false, false, true}},
                      CostumeCase{"BelowEveryLevel", {1, 2}, 0, {false, false}},
                      CostumeCase{"EqualLevelsTakeTheLastInTheArray", {1, 1}, 1, {false, true}}),
    [](const ::testing::TestParamInfo<CostumeCase>& param) { return param.param.name; });

}  // namespace
}  // namespace sushi
