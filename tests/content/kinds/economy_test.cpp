/*
 * Follows payment fields and money piles from level text to live objects. MoneyLevel writes one
 * small level, which the first tests parse to check values, defaults and the wording of problems.
 * The MoneyLayoutBuild fixture parses the same level, builds its land scene in an engine, and lets
 * its tests look up the objects by name. Names in the level text become references between objects
 * in the built scene, so the order and names of the layout entries matter to the tests throughout.
 */
#include "content/kinds/economy.h"

#include <memory>
#include <string>

#include <gmock/gmock.h>

#include "content/kinds/ground.h"
#include "content/level_data.h"
#include "core/save_instance.h"
#include "economy/money.h"
#include "economy/money_stack.h"
#include "economy/payment_field.h"
#include "platform/engine.h"
#include "platform/trigger/trigger_volume.h"
#include "platform/ui/ui_text.h"
#include "support/level_text.h"

namespace sushi {
namespace {

using testing::Parse;

// A small level with one counter, its pile, and two fields in a tree; each broken case below
// changes one thing in it.
std::string MoneyLevel() {
  testing::LevelText level;
  level.fish.push_back(
      R"("tuna_fish": { "icon": {"shape": "fish", "color": "#6c8ebf"}, "product": "sushi",
                   "model": [{"mesh": "sphere"}] })");
  level.sections = {R"("money": { "money": 800, "stackCash": 7, "bundleRadius": 0.5 })"};
  // The problem paths below count one entry ahead of this list: Start is $.layout[1], First [2],
  // Second [3], Counter [4], Sign [5] and Pile [6]. Adding or moving an entry here shifts those
  // indices, and moving an obstacle also changes what Obstacle(n) finds.
  level.layout = {
      R"({ "kind": "spawn", "name": "Start", "position": [0, 0, 0] })",
      R"({ "kind": "paymentField", "name": "First", "position": [0, 0, -3], "size": [2, 1.5],
      "cost": 120, "saveId": 1, "builds": ["Counter", "Pile"], "fish": "tuna_fish",
      "pacing": { "lifespan": 2, "amount": [4, 20] } })",
      R"({ "kind": "paymentField", "name": "Second", "position": [3, 0, -3], "saveId": 2,
      "treeParents": ["First"], "preObjects": ["Sign"] })",
      R"({ "kind": "obstacle", "name": "Counter", "position": [-4, 0, 2], "size": [1, 1, 3] })",
      R"({ "kind": "obstacle", "name": "Sign", "position": [4, 0, 2] })",
      R"({ "kind": "moneyPile", "name": "Pile", "position": [-3, 0, 2], "saveId": 5,
      "scale": [0.5, 0.1, 0.3], "axes": [2, 2], "duration": 0.3, "space": 0.05 })"};
  return level.Text();
}
// Built once and shared by the tests. The broken cases look for exact pieces of this text, so a
// change of spacing or of a value above must be repeated in their first column.
const std::string kMoneyLevel = MoneyLevel();

TEST(MoneyLevelData, TheMoneyRecordAndTheEntriesKeepTheirValues) {
  LevelData level;
  ASSERT_EQ(Parse(kMoneyLevel, level), "");
  EXPECT_EQ(level.money.money, 800);
  EXPECT_EQ(level.money.stackCash, 7);
  EXPECT_FALSE(level.money.cheats) << "the default";
  EXPECT_EQ(level.money.bounds, glm::vec3(0, -999, 0)) << "the default";
  // The level text names no prefab for notes or bundles, yet the reader must supply both, since a
  // pile's bundle is compared with one of them further down.
  ASSERT_NE(level.money.notePrefab, nullptr);
  ASSERT_NE(level.money.bundlePrefab, nullptr);

  const auto& first = level.layout.Find("First")->Values<PaymentFieldValues>();
  EXPECT_EQ(first.field, glm::vec2(2, 1.5f));
  EXPECT_EQ(first.cost, 120);
  EXPECT_EQ(first.builds, (std::vector<std::string>{"Counter", "Pile"}));
  EXPECT_EQ(first.process.lifespan, 2.0f);
  EXPECT_EQ(first.process._amount, glm::vec2(4, 20));
  // The pacing record gives lifespan and amount but no rate, so a partly filled record must keep
  // the defaults of the keys it leaves out.
  EXPECT_EQ(first.process._rate, glm::vec2(0.2f, 0.1f)) << "the default";
  // The field holds the fish by name in the text; the reader resolves it to the model that the
  // level's kinds hold for that fish. Second names no fish and so ends with a null model.
  EXPECT_EQ(first.fishModel, level.kinds.FishModel(*level.kinds.FindFish("tuna_fish")));
  const auto& second = level.layout.Find("Second")->Values<PaymentFieldValues>();
  EXPECT_EQ(second.cost, 150) << "the default";
  EXPECT_EQ(second.field, glm::vec2(1, 1)) << "the default";
  EXPECT_EQ(second.fishModel, nullptr);

  const auto& pile = level.layout.Find("Pile")->Values<MoneyPileValues>();
  EXPECT_EQ(pile.axes, glm::ivec2(2, 2));
  EXPECT_EQ(pile.scale, glm::vec3(0.5f, 0.1f, 0.3f));
  EXPECT_EQ(pile.bundle, level.money.bundlePrefab);
}

TEST(MoneyLevelData, ProblemsNameThePlace) {
  // Rows that put "builds" in place of "preObjects" act on Second, which has no builds of its own.
  // As First is its tree parent, building First would loop back to an ancestor, and building
  // Counter would give one object two owners. Making Second a parent of First closes the ring
  // First, Second, First. When Second takes save id 5, the blame falls on Pile at [6], because
  // Second at [3] comes earlier. A balance of 100000 is one past the largest allowed.
  const std::vector<testing::BrokenText> cases = {
      {R"("builds": ["Counter", "Pile"])", R"("builds": ["Counter", "Nothing"])",
       R"($.layout[2].builds[1]: no entry named "Nothing")"},
      {R"("builds": ["Counter", "Pile"])", R"("builds": ["Start"])",
       R"($.layout[2].builds[0]: "Start" is a spawn entry, which builds no objects)"},
      {R"("builds": ["Counter", "Pile"])", R"("builds": "Counter")",
       "$.layout[2].builds: expected an array of entry names"},
      {R"("builds": ["Counter", "Pile"])", R"("builds": ["Counter", 3])",
       "$.layout[2].builds[1]: expected a text"},
      {R"("builds": ["Counter", "Pile"])", R"("builds": ["First"])",
       "$.layout[2].builds[0]: a field cannot be its own build"},
      {R"("preObjects": ["Sign"])", R"("builds": ["First"])",
       R"($.layout[3].builds[0]: "First" is a tree ancestor of this field)"},
      {R"("preObjects": ["Sign"])", R"("builds": ["Counter"])",
       R"($.layout[3].builds[0]: "Counter" is already a build of "First" ($.layout[2]))"},
      {R"("cost": 120, "saveId": 1,)", R"("cost": 120, "saveId": 1, "treeParents": ["Second"],)",
       "$.layout[2].treeParents: the field is its own tree ancestor"},
      {R"("treeParents": ["First"])", R"("treeParents": ["Counter"])",
       R"($.layout[3].treeParents[0]: "Counter" is a obstacle entry; expected paymentField)"},
      {R"("fish": "tuna_fish")", R"("fish": "shark")",
       R"($.layout[2].fish: no fish kind named "shark")"},
      {R"("saveId": 2,)", R"("saveId": 5,)",
       R"($.layout[6].saveId: save id 5 is already used by "Second" ($.layout[3]))"},
      {R"("saveId": 2,)", "", "$.layout[3].saveId: missing"},
      {R"("axes": [2, 2])", R"("axes": [0, 2])",
       "$.layout[6].axes: expected two numbers, each at least 1"},
      {R"("axes": [2, 2])", R"("axes": [1.5, 2])",
       "$.layout[6].axes: expected two whole numbers between 1 and 1000"},
      {R"("size": [2, 1.5])", R"("size": [2, 0])",
       "$.layout[2].size: expected two numbers, each above 0"},
      {R"("cost": 120)", R"("cost": -1)", "$.layout[2].cost: must be a whole number of at least 0"},
      {R"("lifespan": 2)", R"("lifespan": 0)", "$.layout[2].pacing.lifespan: must be above 0"},
      {R"("lifespan": 2)", R"("lifespn": 2)", "$.layout[2].pacing.lifespn: unknown field"},
      {R"("money": 800)", R"("money": 100000)",
       "$.money.money: must be a whole number between 0 and 99999"},
      {R"("stackCash": 7)", R"("stackCash": "7")", "$.money.stackCash: expected a whole number"},
  };
  testing::ExpectProblems(kMoneyLevel, cases);
}

// The layout built in a scene: each field is wired to the objects of the entries it names, and
// its builds are hidden before anything wakes.
class MoneyLayoutBuild : public ::testing::Test {
 protected:
  // Uses EXPECT because the ASSERT macros return from the function, which a constructor does not
  // allow. The build scope lasts until the constructor ends, so a test body starts only after the
  // whole layout has been built and the scope has closed.
  MoneyLayoutBuild() {
    EXPECT_EQ(Parse(kMoneyLevel, level), "");
    engine.log().SetEchoToStderr(false);
    Engine::BuildScope scope(engine);
    GameObject& ground = engine.CreateObject("Ground");
    BuildLayout({engine, level.layout, ground}, "land");
  }

  // Gives the first object of that name, or null when there is none. FieldNamed uses the result
  // unchecked, so it must be given the name of an entry that builds a PaymentField.
  GameObject* Find(const std::string& name) {
    for (const auto& object : engine.objects()) {
      if (object->name() == name) return object.get();
    }
    return nullptr;
  }
  // Obstacles are named for their kind: the n-th of the file.
  GameObject* Obstacle(int n) {
    for (const auto& object : engine.objects()) {
      // The name is tested first, so n counts down on obstacles alone. Obstacle(1) passes Counter,
      // where n drops from 1 to 0, and returns Sign. This relies on the engine listing objects in
      // the order of the layout.
      if (object->name() == kObstacleName && n-- == 0) return object.get();
    }
    return nullptr;
  }
  PaymentField& FieldNamed(const std::string& name) {
    return *Find(name)->GetComponent<PaymentField>();
  }

  // Declared before the engine so that it is destroyed after it: the built objects refer to models
  // and prefabs that the level data holds.
  LevelData level;
  Engine engine;
};

TEST_F(MoneyLayoutBuild, AFieldFindsTheObjectsOfTheEntriesItNames) {
  PaymentField& first = FieldNamed("First");
  // Asserted because the elements are indexed next. The references must follow the order of the
  // names in the text, Counter and then Pile.
  ASSERT_EQ(first.builds.size(), 2u);
  EXPECT_TRUE(first.builds[0].Is(Obstacle(0)));
  EXPECT_TRUE(first.builds[1].Is(Find("Pile")));
  // First is not bought in this scene, so its two builds must be inactive themselves, not merely
  // under an inactive parent.
  EXPECT_FALSE(Obstacle(0)->activeSelf()) << "hidden until bought";
  EXPECT_FALSE(Find("Pile")->activeSelf());
  EXPECT_TRUE(Obstacle(1)->activeSelf()) << "a pre-object shows until then";
  EXPECT_EQ(first.cost, 120);
  EXPECT_EQ(first.field, glm::vec2(2, 1.5f));
  EXPECT_EQ(first.fish, level.kinds.FishModel(*level.kinds.FindFish("tuna_fish")));
  EXPECT_EQ(first.SaveId(), 1);
  // The label is derived from the cost of 120 at build time, with the currency sign put in front.
  EXPECT_EQ(first.costText->text, "$120");
  EXPECT_EQ(first.process._amount, glm::vec2(4, 20));
  EXPECT_TRUE(first.box && first.box->isBox());
  EXPECT_TRUE(first.canvas && first.group && first.fillImage && first.pivot);

  PaymentField& second = FieldNamed("Second");
  ASSERT_EQ(second.treeParents.size(), 1u);
  // A tree parent is held as a reference to the other field's component, whereas builds and
  // pre-objects are compared with game objects.
  EXPECT_TRUE(second.treeParents[0].Is(&first));
  ASSERT_EQ(second.preObjects.size(), 1u);
  EXPECT_TRUE(second.preObjects[0].Is(Obstacle(1)));
  // Second names no builds, which is allowed and must give an empty list.
  EXPECT_TRUE(second.builds.empty());
}

TEST_F(MoneyLayoutBuild, APileTakesItsValuesAndTheLevelsBundle) {
  const MoneyStack& pile = *Find("Pile")->GetComponent<MoneyStack>();
  // The pile's entry names no bundle; it comes from the money section, so the two must be the same
  // prefab.
  EXPECT_EQ(pile.prefab, level.money.bundlePrefab);
  EXPECT_EQ(pile.saveInstance->id, 5);
  EXPECT_EQ(pile.axes, glm::ivec2(2, 2));
  EXPECT_EQ(pile.duration, 0.3f);
  EXPECT_EQ(pile.space, 0.05f);
  EXPECT_EQ(pile.transform().position(), glm::vec3(-3, 0, 2));
  // The radius sits on the prefab's Money component, so one bundle is made to read it. The
  // expected 0.5 is the bundleRadius of the money section.
  GameObject& bundle = engine.Instantiate(*pile.prefab);
  ASSERT_NE(bundle.GetComponent<Money>(), nullptr);
  EXPECT_EQ(bundle.GetComponent<Money>()->radius, 0.5f);
}

}  // namespace
}  // namespace sushi
