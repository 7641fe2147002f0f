/*
 * Tests stacks, tables, zones and trash against the shipped level, in two stages. The StationKinds
 * tests append entries to the level's layout, parse the result and look for the expected problem
 * and its path. The ShippedKitchen tests start the game scene and check that the stations exist,
 * carry their settings and refer to one another as the layout names them. Both stages depend on
 * names and save ids in the shipped level, so renaming a station there can break them.
 */
#include "content/kinds/logistics.h"

#include <gmock/gmock.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/kinds/economy.h"
#include "content/level_data.h"
#include "core/save_instance.h"
#include "economy/payment_field.h"
#include "interaction/interactive.h"
#include "logistics/stack.h"
#include "logistics/sushi_table.h"
#include "logistics/trash.h"
#include "support/game_fixture.h"

namespace sushi {
namespace {

using ::testing::HasSubstr;
using Json = nlohmann::json;

// Reads the file afresh on each call, so entries added for one case cannot reach the next. If the
// file cannot be opened, the text stays empty and the JSON parse throws.
Json ShippedLevel() {
  std::ifstream file(std::string(SUSHI_TESTS_DIR) + "/../assets/level.json");
  std::stringstream text;
  text << file.rdbuf();
  return Json::parse(text.str());
}

// The shipped level with `entries` added to the end of its layout; the problems found.
std::string Problems(const std::vector<Json>& entries) {
  Json level = ShippedLevel();
  for (const Json& entry : entries) level["layout"].push_back(entry);
  LevelData data;
  std::string error;
  // The returned flag is not needed, as the callers judge by the error text, which is empty when
  // nothing is wrong.
  ParseLevelData(level.dump(), "level.json", data, error);
  return error;
}

// The index the first added entry gets.
std::size_t FirstAdded() {
  // Taken from the file rather than written as a number, so the expected paths stay right when the
  // shipped layout grows.
  return ShippedLevel()["layout"].size();
}

// If the shipped layout held 40 entries, At(1, ".name: x") would give "level.json:
// $.layout[41].name: x", the path of the second added entry.
std::string At(std::size_t offset, const std::string& rest) {
  return "level.json: $.layout[" + std::to_string(FirstAdded() + offset) + "]" + rest;
}

TEST(StationKinds, TheShippedLevelReadsWithoutProblems) {
  // The baseline for the cases below: with no problems in the shipped level itself, what they
  // report comes from the added entries.
  EXPECT_EQ(Problems({}), "");
}

TEST(StationKinds, BrokenStationEntriesAreRejectedWithTheirPath) {
  // Valid when added once. The last case adds it twice, and the problem must fall on the second
  // copy, at offset 1.
  const Json stack = {{"kind", "stack"}, {"name", "Extra Stack"}, {"saveId", 900}};
  struct Case {
    std::vector<Json> entries;
    std::string expected;
  };
  // The JSON library turns a braced list into an object when its elements are all pairs that start
  // with a text, so each inner list is one layout entry, while {0, 2} stays an array. Entries
  // refer to real stations such as SalmonDrop, and save id 101 collides with that stack's own.
  // Apart from the fault under test, an entry uses free names and the unused id 900.
  const std::vector<Case> cases = {
      {{{{"kind", "table"}, {"name", "T"}, {"input", "NoSuchStack"}, {"output", "SalmonSushi"}}},
       At(0, ".input: no entry named \"NoSuchStack\"")},
      {{{{"kind", "table"}, {"name", "T"}, {"input", "Trash"}, {"output", "SalmonSushi"}}},
       At(0, ".input: \"Trash\" is a trash entry; expected stack")},
      {{{{"kind", "table"}, {"name", "T"}, {"output", "SalmonSushi"}}}, At(0, ".input: missing")},
      {{{{"kind", "table"}, {"name", "T"}, {"input", "SalmonDrop"}, {"output", "SalmonDrop"}}},
       At(0, ".output: must name another stack than \"input\"")},
      {{{{"kind", "table"},
         {"name", "SalmonTable"},
         {"input", "SalmonDrop"},
         {"output", "SalmonSushi"}}},
       At(0, ".name: \"SalmonTable\" is already the name of $.layout[")},
      {{{{"kind", "table"},
         {"name", "T"},
         {"input", "SalmonDrop"},
         {"output", "SalmonSushi"},
         {"cooldown", -1}}},
       At(0, ".cooldown: ")},
      {{{{"kind", "stack"}, {"name", "S"}, {"saveId", 101}}},
       At(0, ".saveId: save id 101 is already used by \"SalmonDrop\"")},
      {{{{"kind", "stack"}, {"name", "S"}}}, At(0, ".saveId: missing")},
      {{{{"kind", "stack"}, {"name", "S"}, {"saveId", 900}, {"type", "shrimp"}}},
       At(0, ".type: no product kind named \"shrimp\"")},
      {{{{"kind", "stack"}, {"name", "S"}, {"saveId", 900}, {"backpack", true}}},
       At(0, ".type: missing: a backpack stack")},
      {{{{"kind", "stack"}, {"name", "S"}, {"saveId", 900}, {"limit", -2}}}, At(0, ".limit: ")},
      {{{{"kind", "stack"}, {"name", "S"}, {"saveId", 900}, {"axes", {0, 2}}}},
       At(0, ".axes[0]: ")},
      {{{{"kind", "stack"}, {"name", "S"}, {"saveId", 900}, {"reach", {1, 0}}}}, At(0, ".reach: ")},
      {{{{"kind", "zone"}, {"name", "Z"}, {"stack", "Nowhere"}}},
       At(0, ".stack: no entry named \"Nowhere\"")},
      {{{{"kind", "zone"}, {"name", "Z"}, {"trash", "SalmonDrop"}}},
       At(0, ".trash: \"SalmonDrop\" is a stack entry; expected trash")},
      {{{{"kind", "zone"}, {"name", "Z"}, {"event", "swim"}}},
       At(0, ".event: \"swim\" is not an event the player knows")},
      {{{{"kind", "zone"}, {"name", "Z"}, {"duration", -0.5}}}, At(0, ".duration: ")},
      {{{{"kind", "zone"}, {"name", "Z"}, {"scene", "water"}, {"stack", "SalmonDrop"}}},
       At(0, ".stack: \"SalmonDrop\" stands in the land scene, not the water scene")},
      {{{{"kind", "trash"}, {"name", "Bin"}, {"lid", true}}}, At(0, ".lid: unknown field")},
      {{stack, stack}, At(1, ".name: \"Extra Stack\" is already the name of")},
  };
  for (const Case& c : cases) {
    const std::string problems = Problems(c.entries);
    // Matches a part of the report, so an expected text may end at the colon, and a case may raise
    // further problems. The entries are printed on failure to show which case it was.
    EXPECT_THAT(problems, HasSubstr(c.expected)) << Json(c.entries).dump();
  }
}

TEST(StationKinds, EveryProblemOfOneEntryIsListed) {
  // Two unknown names and a size with a zero in the middle: the reader must go on after the first
  // fault and report the three together.
  const std::string problems = Problems({{{"kind", "table"},
                                          {"name", "T"},
                                          {"input", "Nowhere"},
                                          {"output", "Elsewhere"},
                                          {"size", {1, 0, 1}}}});
  EXPECT_THAT(problems, HasSubstr(At(0, ".input: no entry named \"Nowhere\"")));
  EXPECT_THAT(problems, HasSubstr(At(0, ".output: no entry named \"Elsewhere\"")));
  EXPECT_THAT(problems, HasSubstr(At(0, ".size: ")));
}

// Runs the shipped level in the game fixture, whose engine, level and store the tests use
// directly.
class ShippedKitchen : public testing::GameTest {
 protected:
  // Only objects without a parent count, so a child that shares a station's name is passed over.
  // The first match decides: the result is null when no object matches and also when that object
  // lacks the component asked for.
  template <class T>
  T* Station(const std::string& name) {
    for (const auto& object : engine->objects()) {
      if (object->name() == name && object->transform().parent() == nullptr) {
        return object->GetComponent<T>();
      }
    }
    return nullptr;
  }
};

TEST_F(ShippedKitchen, StationsAreBuiltAndWiredByName) {
  StartIn("Game");
  Stack* drop = Station<Stack>("SalmonDrop");
  Stack* sushi = Station<Stack>("SalmonSushi");
  SushiTable* table = Station<SushiTable>("SalmonTable");
  // Asserted because the three pointers are dereferenced below; a missing station then ends the
  // test instead of crashing it.
  ASSERT_NE(drop, nullptr);
  ASSERT_NE(sushi, nullptr);
  ASSERT_NE(table, nullptr);
  // The type must be the very product record the level's kinds hold, since pointers are compared,
  // not names.
  EXPECT_EQ(drop->type, level.kinds.FindProduct("salmon"));
  EXPECT_TRUE(drop->backpack);
  // The two stacks have opposite roles: the drop-off takes from the backpack and has take off,
  // while the table's output has it on.
  EXPECT_FALSE(drop->take);
  EXPECT_TRUE(sushi->take);
  EXPECT_TRUE(drop->productIcon) << "a typed stack shows what it is for";
  EXPECT_FALSE(sushi->productIcon) << "an untyped one has nothing to show";
  EXPECT_TRUE(table->input.Is(drop));
  EXPECT_TRUE(table->output.Is(sushi));
  EXPECT_TRUE(table->cheff) << "the chef behind the table";
  // Two stations with one id would share a saved state, so the ids must differ once the scene is
  // built as well.
  EXPECT_NE(drop->saveInstance.get()->id, sushi->saveInstance.get()->id);

  Interactive* trashZone = Station<Interactive>("TrashZone");
  ASSERT_NE(trashZone, nullptr);
  EXPECT_TRUE(trashZone->trash.Is(Station<Trash>("Trash")));

  Interactive* dive = Station<Interactive>("DiveZone");
  ASSERT_NE(dive, nullptr);
  EXPECT_EQ(dive->eventTag, "dive");
  // A zero vector counts as no return point here, so a level that placed the point exactly at the
  // origin would fail.
  EXPECT_NE(dive->returnStruct.water(), glm::vec3(0.0f)) << "the player comes back from the sea";
  EXPECT_FALSE(dive->trash);
  EXPECT_FALSE(dive->stack);
}

TEST_F(ShippedKitchen, EveryFishThatCanBeUnlockedHasADropOffNamedAfterItFeedingATable) {
  // The fish that swim from the start and those the payment fields unlock, with every field
  // bought so that the stations they raise stand.
  std::vector<const FishObject*> unlocked = level.instance.availableFish;
  for (const LayoutEntry* field : level.layout.InScene("land", "paymentField")) {
    const PaymentFieldValues& values = field->Values<PaymentFieldValues>();
    // Must be written before StartIn, so that the purchase is already in the store when the scene
    // starts. The key is made from the field's save id, which ties each stored purchase to one
    // field.
    store.SetInt(PaymentField::PurchaseKey(values.saveId), 1);
    if (!values.fish.empty()) unlocked.push_back(level.kinds.FindFish(values.fish));
  }
  // Guards against a hollow pass: if no field named a fish, the loop below would cover only the
  // fish available from the start.
  ASSERT_GT(unlocked.size(), level.instance.availableFish.size()) << "a field unlocks a fish";
  StartIn("Game");
  for (const FishObject* fish : unlocked) {
    std::string name = fish->product->name;
    // Applies the naming rule: the product "salmon" becomes "Salmon", and its drop-off must be
    // called "SalmonDrop". The cast to unsigned char is needed because toupper is undefined for
    // negative values other than EOF.
    name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    SCOPED_TRACE(name);
    Stack* drop = Station<Stack>(name + "Drop");
    // Ends the whole test at the first fish without a drop-off, so later fish go unchecked until
    // that one is mended; the trace above names it.
    ASSERT_NE(drop, nullptr);
    EXPECT_TRUE(drop->backpack);
    EXPECT_EQ(drop->type, fish->product);
    bool feedsATable = false;
    for (SushiTable* table : engine->FindObjectsOfType<SushiTable>()) {
      // Tables fed by other stacks are skipped. More than one table may use this drop-off, and
      // each that does must have an output the player can take from.
      if (!table->input.Is(drop)) continue;
      feedsATable = true;
      ASSERT_TRUE(table->output);
      EXPECT_TRUE(table->output.get()->take);
    }
    // Checked after the loop, because with no matching table the checks inside it would never run
    // and the fish would pass unnoticed.
    EXPECT_TRUE(feedsATable);
  }
}

}  // namespace
}  // namespace sushi
