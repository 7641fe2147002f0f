/*
 * Checks the level's "upgrades" section as data, then the panel of cards that the land scene
 * builds from it. The panel tests fill the store, launch the scene, open the panel and press
 * controls by name, then compare card texts, balance and stored levels. Levels are stored counting
 * from 0, while a card shows one more. The starting money and levels must be in the store before
 * Launch, and the cards take presses only once the panel is open.
 */
#include "content/looks/upgrades_panel.h"

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "content/scenes/game_content.h"
#include "content/scenes/scene_registry.h"
#include "core/game_manager.h"
#include "economy/money_manager.h"
#include "fishing/fish_counter.h"
#include "platform/engine.h"
#include "platform/scenes.h"
#include "platform/store/memory_store.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_group.h"
#include "platform/ui/ui_text.h"
#include "shipped_level.h"
#include "upgrades/card.h"
#include "upgrades/custom_button.h"

namespace sushi {
namespace {

using Json = nlohmann::json;
using Kind = UpgradeManager::Kind;

// The outer list of requirements is indexed by the card's own level and the inner one holds what
// that level needs. Dive level 0 therefore needs one thing, level 1 nothing and level 2 two
// things.
TEST(UpgradesData, CostPairsAndRequirementListsAreReadByCardName) {
  Json json = testing::ShippedLevelJson();
  json["upgrades"] = Json::parse(R"({
    "speed": {"cost": [100, 600]},
    "capacity": {"title": "Bag", "icon": "coin", "iconColor": "#ff0000", "cost": [50, 300]},
    "dive": {"cost": [200, 1200], "requirements": [
      [{"card": "speed", "level": 2}],
      [],
      [{"card": "speed", "level": 3}, {"card": "capacity", "level": 9}]
    ]}
  })");
  LevelData level;
  std::string error;
  ASSERT_TRUE(testing::ParseLevel(json, level, error)) << error;
  const UpgradesSettings& upgrades = level.upgrades;
  EXPECT_EQ(upgrades.speed.cost, glm::ivec2(100, 600));
  // The speed card gives only its cost, so its title has to come from the defaults, while the
  // capacity card overrides its own.
  EXPECT_EQ(upgrades.speed.title, "Speed") << "the default title";
  EXPECT_EQ(upgrades.capacity.title, "Bag");
  EXPECT_EQ(upgrades.capacity.icon, "coin");
  EXPECT_EQ(upgrades.capacity.iconColor, glm::vec4(1, 0, 0, 1));
  EXPECT_TRUE(upgrades.capacity.requirements.empty());
  const auto& dive = upgrades.dive.requirements;
  // The sizes are fatal checks because the entries are indexed right after them.
  ASSERT_EQ(dive.size(), 3u);
  ASSERT_EQ(dive[0].size(), 1u);
  EXPECT_EQ(dive[0][0].card, Kind::Speed);
  EXPECT_EQ(dive[0][0].level, 2);
  EXPECT_TRUE(dive[1].empty());
  ASSERT_EQ(dive[2].size(), 2u);
  EXPECT_EQ(dive[2][1].card, Kind::Capacity);
  EXPECT_EQ(dive[2][1].level, 9);
}

// A cost is exactly two whole numbers, neither below 0. A required level counts from 0, so the
// highest one allowed is the number of levels less one: with ten speed levels 9 is the last and 10
// is refused, with three dive levels 2 is the last and 3 is refused. A card may not name itself.
// Expected texts that stop early leave the rest of the message open.
TEST(UpgradesData, BrokenCardsNameThePlaceAndTheProblem) {
  // The shipped catcher has ten speed and capacity levels and three dive levels.
  const std::vector<testing::BrokenSection> cases = {
      {R"({"speed": {}})", "$.upgrades.speed.cost: missing"},
      {R"({"speed": {"cost": [100, -1]}})", "$.upgrades.speed.cost: expected two whole numbers"},
      {R"({"speed": {"cost": [100.5, 200]}})", "$.upgrades.speed.cost: expected two whole"},
      {R"({"speed": {"cost": [100]}})", "$.upgrades.speed.cost"},
      {R"({"speed": {"cost": [1, 2], "price": 3}})", "$.upgrades.speed.price: unknown field"},
      {R"({"sped": {"cost": [1, 2]}})", "$.upgrades.sped: unknown field"},
      {R"({"speed": {"cost": [1, 2], "icon": "lock"}})", "$.upgrades.speed.icon: \"lock\" is not"},
      {R"({"dive": {"cost": [1, 2], "requirements": {}}})",
       "$.upgrades.dive.requirements: expected an array"},
      {R"({"dive": {"cost": [1, 2], "requirements": [{"card": "speed", "level": 1}]}})",
       "$.upgrades.dive.requirements[0]: expected an array of requirements"},
      {R"({"dive": {"cost": [1, 2], "requirements": [[{"card": "sped", "level": 1}]]}})",
       "$.upgrades.dive.requirements[0][0].card: \"sped\" is not one of capacity, dive, speed"},
      {R"({"dive": {"cost": [1, 2], "requirements": [[{"card": "speed"}]]}})",
       "$.upgrades.dive.requirements[0][0].level: missing"},
      {R"({"dive": {"cost": [1, 2], "requirements": [[{"card": "speed", "level": -1}]]}})",
       "$.upgrades.dive.requirements[0][0].level"},
      {R"({"dive": {"cost": [1, 2], "requirements": [[], [{"card": "dive", "level": 1}]]}})",
       "$.upgrades.dive.requirements[1][0]: a card cannot require a level of its own"},
      {R"({"dive": {"cost": [1, 2], "requirements": [[{"card": "speed", "level": 10}]]}})",
       "$.upgrades.dive.requirements[0][0].level: the speed card's last level is 9"},
      {R"({"speed": {"cost": [1, 2], "requirements": [[{"card": "dive", "level": 3}]]}})",
       "$.upgrades.speed.requirements[0][0].level: the dive card's last level is 2"},
  };
  testing::ExpectSectionProblems("upgrades", cases);
}

// Both ends of the cost range are 0, so every price between them is 0 too. The titles do not
// depend on the section being there.
TEST(UpgradesData, ALevelWithoutTheSectionSellsEveryCardFree) {
  Json json = testing::ShippedLevelJson();
  json.erase("upgrades");
  LevelData level;
  std::string error;
  ASSERT_TRUE(testing::ParseLevel(json, level, error)) << error;
  EXPECT_EQ(level.upgrades.dive.cost, glm::ivec2(0, 0));
  EXPECT_EQ(level.upgrades.dive.title, "Dive");
}

// The real land scene of a level, its panel's cards built from the level's "upgrades", on a store
// that holds the levels and the balance each case starts with.
class UpgradesPanel : public testing::ChangedLevelTest {
 protected:
  void Launch(const Json& upgrades) {
    Json json = testing::ShippedLevelJson();
    json["upgrades"] = upgrades;
    NewRun(json);
    // A fatal failure inside NewRun ends only that helper, not its caller. Without this check the
    // lines below would go on with a run that was not set up.
    if (HasFatalFailure()) return;
    // The scenes must be registered before one can be loaded by name. The step after the load lets
    // the first frame run, so the tests find the panel ready.
    RegisterScenes(*engine, *content);
    engine->scenes().Load("Game");
    engine->Step();
  }
  // Tells whether a control took the click, not whether anything was sold: a press on a locked
  // card, or without enough money, still returns true.
  bool Press(const char* control) { return ClickControl(*engine, control); }
  void Open() {
    // The wait gives the panel time to open, so that the cards accept the presses that follow.
    ASSERT_TRUE(Press(kOpenUpgradesControl));
    StepSeconds(0.3);
  }
  UpgradeManager& Panel() const { return *engine->FindObjectOfType<UpgradeManager>(); }
  // Reads the live panel on each call, so it needs a launched scene. Whatever is neither Speed nor
  // Capacity yields the dive card.
  Card& CardOf(Kind kind) const {
    UpgradeManager& panel = Panel();
    return kind == Kind::Speed      ? *panel.speed
           : kind == Kind::Capacity ? *panel.capacity
                                    : *panel.dive;
  }
  // Joins the two lines with a space, so one comparison covers both, as in "Level 4 $400".
  static std::string Texts(const Card& card) { return card._level->text + " " + card._cost->text; }
  int Money() const { return GameManager::Singleton->money->money; }

  // The ranges are chosen for round prices. Speed spans 1000 over ten levels, 100 more per level;
  // dive spans 600 over three levels, 200 more per level.
  const Json kPrices = Json::parse(R"({
    "speed": {"cost": [100, 1100]},
    "capacity": {"cost": [50, 550]},
    "dive": {"cost": [300, 900], "requirements": [[{"card": "speed", "level": 2}]]}
  })");
};

// Looks at the built objects before the panel is opened, so the locks still have their starting
// state.
TEST_F(UpgradesPanel, EachCardIsAButtonUnderThePanelsGroupWithItsPressEffectAndLock) {
  Launch(kPrices);
  UpgradeManager& panel = Panel();
  EXPECT_EQ(panel.gameObject().name(), kUpgradesPanelName);
  EXPECT_EQ(GameManager::Singleton->upgradesUI.get(), panel.gameObject().GetComponent<UiGroup>());
  EXPECT_EQ(panel.speedCost, glm::ivec2(100, 1100));
  EXPECT_EQ(panel.capacityCost, glm::ivec2(50, 550));
  EXPECT_EQ(panel.diveCost, glm::ivec2(300, 900));
  const std::vector<std::pair<Kind, std::string>> controls = {
      {Kind::Speed, UpgradeManager::kSpeedControl},
      {Kind::Capacity, UpgradeManager::kCapacityControl},
      {Kind::Dive, UpgradeManager::kDiveControl}};
  for (const auto& [kind, control] : controls) {
    SCOPED_TRACE(control);
    const Card& card = CardOf(kind);
    ASSERT_NE(card.button(), nullptr);
    EXPECT_EQ(card.button()->controlName, control);
    // The button, the press effect and the card must sit on one object; comparing the addresses
    // proves it is the same object and not just one of the same name.
    EXPECT_EQ(&card.button()->gameObject(), &card.gameObject());
    ASSERT_NE(card.customButton(), nullptr);
    EXPECT_EQ(&card.customButton()->gameObject(), &card.gameObject());
    EXPECT_EQ(card.gameObject().transform().parent(), &panel.gameObject().transform());
    ASSERT_NE(card.lockGroup.get(), nullptr);
    EXPECT_EQ(card.lockGroup->alpha(), 0.0f) << "clear until the first refresh";
  }
  // The designer's one list, closed by the empty one a card never reads.
  ASSERT_EQ(CardOf(Kind::Dive).levelRequirements.size(), 2u);
  // The dive card has one list from the level plus the closing one, hence two. The speed card has
  // no requirements, so the closing one is all it holds.
  EXPECT_TRUE(CardOf(Kind::Dive).levelRequirements[1].upgrade.empty());
  EXPECT_TRUE(CardOf(Kind::Speed).levelRequirements.size() == 1u);
}

TEST_F(UpgradesPanel, AClosedPanelRefusesPressesAndAnOpenOneSellsAtTheLevelsPrice) {
  store.SetInt("money", 900);
  // Stored level 3 is the fourth, which the card shows as "Level 4".
  store.SetInt("speed_level", 3);
  Launch(kPrices);
  EXPECT_FALSE(Press(UpgradeManager::kSpeedControl)) << "the panel starts closed";
  Open();
  // Ten speed levels: level 3 is at progress 0.3, 100 + 1000 * 0.3.
  EXPECT_EQ(Texts(CardOf(Kind::Speed)), "Level 4 $400");
  // The first purchase takes 400 of the 900 and raises the next price to 500, which is exactly
  // what is left. The second brings the balance to 0, so a balance equal to the price is enough.
  ASSERT_TRUE(Press(UpgradeManager::kSpeedControl));
  EXPECT_EQ(store.GetInt("speed_level"), 4);
  EXPECT_EQ(Money(), 500);
  EXPECT_EQ(Texts(CardOf(Kind::Speed)), "Level 5 $500");
  ASSERT_TRUE(Press(UpgradeManager::kSpeedControl));
  EXPECT_EQ(Money(), 0);
  // Level 5 would cost 600. The click is taken, but the stored level stays at 5.
  ASSERT_TRUE(Press(UpgradeManager::kSpeedControl)) << "a press, with no money to buy";
  EXPECT_EQ(store.GetInt("speed_level"), 5);
}

// The lock's line is the card's own: from the build on it names the levels missing for the
// card's level, and it follows the levels as they are bought.
TEST_F(UpgradesPanel, TheLockNamesTheLevelsMissingForTheCardsLevel) {
  store.SetInt("money", 5000);
  store.SetInt("speed_level", 1);
  Launch(kPrices);
  const Card& dive = CardOf(Kind::Dive);
  ASSERT_NE(dive._lockHint.get(), nullptr);
  // Compared with the card's own MissingLevels() while the panel is still closed, so the line must
  // be filled in when the card is built and not on the first opening.
  EXPECT_EQ(dive._lockHint->text, dive.MissingLevels()) << "before the first refresh";
  Open();
  // Dive level 0 needs speed level 2 as stored, which the speed card shows as "Level 3".
  EXPECT_EQ(dive._lockHint->text, "Needs Speed level 3");
  // Speed goes from stored level 1 to 2, exactly what dive level 0 asks for. The hint is read
  // without a step in between, so buying one card has to update the others at once.
  ASSERT_TRUE(Press(UpgradeManager::kSpeedControl));
  EXPECT_EQ(dive._lockHint->text, "") << "met";
  EXPECT_EQ(CardOf(Kind::Speed)._lockHint->text, "") << "a card without requirements";
}

TEST_F(UpgradesPanel, TheDiveCardIsLockedUntilTheSpeedCardReachesItsRequirement) {
  store.SetInt("money", 5000);
  store.SetInt("speed_level", 1);
  Launch(kPrices);
  Open();
  EXPECT_EQ(CardOf(Kind::Dive).lockGroup->alpha(), 1.0f);
  // The button still takes the click when the card is locked. The store never had a "dive_level"
  // key, so its absence shows that nothing was bought, which the 5000 in hand would have allowed.
  ASSERT_TRUE(Press(UpgradeManager::kDiveControl));
  EXPECT_FALSE(store.HasKey("dive_level")) << "locked";
  ASSERT_TRUE(Press(UpgradeManager::kSpeedControl));
  // Time for the lock to clear before its alpha is read.
  StepSeconds(0.3);
  EXPECT_EQ(CardOf(Kind::Dive).lockGroup->alpha(), 0.0f);
  ASSERT_TRUE(Press(UpgradeManager::kDiveControl));
  EXPECT_EQ(store.GetInt("dive_level"), 1);
  // Three dive levels: level 1 is at progress 1/3, 300 + 600 / 3.
  EXPECT_EQ(Texts(CardOf(Kind::Dive)), "Level 2 $500");
}

TEST_F(UpgradesPanel, ACapacityPurchaseRaisesTheFishCountersCapacity) {
  store.SetInt("money", 5000);
  Launch(kPrices);
  Open();
  const UiText& counter = *engine->FindObjectOfType<FishCounter>()->capacityText;
  // Capacity 5 to 45 over ten levels: level 1 holds 9.
  EXPECT_EQ(counter.text, "0/5");
  // The 40 between the two capacities, spread over ten levels, adds 4 per level, so 5 becomes 9.
  // The counter is read right after the press, without a frame in between.
  ASSERT_TRUE(Press(UpgradeManager::kCapacityControl));
  EXPECT_EQ(counter.text, "0/9");
}

TEST_F(UpgradesPanel, TheLastLevelShowsMaxAndSellsNothing) {
  store.SetInt("money", 5000);
  // 9 is the last of ten levels counted from 0, so the card reads "Level 10" and shows MAX where
  // the price would be.
  store.SetInt("capacity_level", 9);
  Launch(kPrices);
  Open();
  EXPECT_EQ(Texts(CardOf(Kind::Capacity)), "Level 10 MAX");
  // The price range tops out at 550, so the 5000 in the store would cover any price. An unchanged
  // balance therefore means the last level stopped the sale and not a lack of money.
  ASSERT_TRUE(Press(UpgradeManager::kCapacityControl));
  EXPECT_EQ(Money(), 5000);
}

}  // namespace
}  // namespace sushi
