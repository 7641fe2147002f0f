/*
 * Runs the land and water scenes on a small handwritten level and checks starting places, saving,
 * the catch, the dive and the jump ashore. The fixture's constructor turns the JSON and a few
 * direct settings into content; Start then builds a fresh engine on the shared store, registers
 * both scenes, loads one and takes the first step. Tests steer with the stick override, step the
 * clock and read the objects or the recorded writes. Start has to come before any stepping or
 * player lookup, and the content and store must outlive the engine that refers to them.
 */
#include "content/scenes/land_scene.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "actors/backpack.h"
#include "actors/player.h"
#include "actors/player_upgrader.h"
#include "content/kinds/layout_kinds.h"
#include "content/level/json_reader.h"
#include "content/level/kind_templates.h"
#include "content/looks/player_templates.h"
#include "content/scenes/game_content.h"
#include "content/scenes/scene_hub.h"
#include "content/scenes/water_scene.h"
#include "core/game_manager.h"
#include "core/instance.h"
#include "fishing/fish_counter.h"
#include "fishing/fish_item.h"
#include "platform/anim/animator.h"
#include "platform/anim/blend_shapes.h"
#include "platform/engine.h"
#include "platform/scenes.h"
#include "platform/store/memory_store.h"
#include "platform/ui/ui_text.h"

namespace sushi {
namespace {

// Read twice by the constructor: once for the player's section and once for the layout. The tests
// count on these numbers, such as the land start at z = -1, the dive start at (1, 0, 2) and the
// agent radius of 0.35.
constexpr const char* kSections = R"({
  "player": { "capacity": 8, "agent": { "radius": 0.35 }, "ropeHeight": 6, "backpackRadius": [0.2, 0.4],
              "costumes": [ { "level": 0, "model": [ { "mesh": "sphere" } ] } ],
              "uniform": [ { "mesh": "box" } ] },
  "layout": [
    { "kind": "floor", "name": "Floor", "area": [-6, -8, 6, 10] },
    { "kind": "spawn", "name": "Start", "position": [0, 0, -1], "heading": 180 },
    { "kind": "obstacle", "name": "Counter", "position": [-1, 0, 6.5], "size": [6, 1, 1.5] },
    { "kind": "floor", "name": "Sea Floor", "scene": "water", "area": [-12, -12, 12, 12] },
    { "kind": "spawn", "name": "Dive Start", "scene": "water", "position": [1, 0, 2] }
  ]
})";

// The whole chain of one run: level data, templates, the two scenes, an engine on a store that
// outlives it, so that a second run finds what the first one saved.
class LandScene : public ::testing::Test {
 protected:
  LandScene() {
    // The first number of each pair is what applies without upgrades: the tests below expect a
    // swimming speed of 4 and a counter that reads "0/5".
    level.instance.catcher._speed = {4, 8};
    level.instance.catcher._capacity = {5, 25};
    level.instance.catcher.upgrades = {10, 10, 3};
    PlayerData data;
    std::string error;
    EXPECT_TRUE(ParsePlayerData(kSections, "level.json", data, error)) << error;
    JsonReader reader("level.json");
    nlohmann::json root;
    EXPECT_TRUE(reader.Parse(kSections, root));
    ReadLayout(reader, root["layout"], "$.layout", GameLayoutKinds(), level.layout);
    EXPECT_FALSE(reader.HasProblems()) << reader.Report();
    // A sea with one kind that swims from the start: an empty one would send the diver back.
    level.kinds.fish.push_back(FishObject{"salmon"});
    // Taken from the level's own list, not from a local copy, because its address is used as the
    // key of the model map and stored in the available fish and in all four water groups.
    const FishObject& salmon = level.kinds.fish.back();
    level.kinds.fishModels[&salmon] = AddFishPrefab(level.kinds, salmon, {}, {});
    level.instance.availableFish = {&salmon};
    level.water.fishGroups.assign(4, {&salmon});
    player = std::make_unique<PlayerContent>(std::move(data));
    // Made last, when the level it is given has been filled in completely.
    content = std::make_unique<GameContent>(level);
    // Records which float was written and in which frame; the value stays in the store. The check
    // on the engine is needed because there is no clock to ask between two runs. The key is
    // copied, as a string view does not own its text.
    store.SetObserver({.onSetFloat = [this](std::string_view key, float) {
      if (run) writes.push_back({run->clock().frameCount(), std::string(key)});
    }});
  }

  // A new run: the last one's engine is gone first, with its game instance.
  Engine& Start(const char* scene) {
    // Assigning a new engine alone would construct it while the old one was still alive, since the
    // old one is destroyed only by the assignment.
    run.reset();
    run = std::make_unique<Engine>();
    run->log().SetEchoToStderr(false);
    run->SetStore(&store);
    // The scene builders keep references to the content, not copies, and run whenever a scene is
    // loaded, so the content has to live as long as the engine.
    const GameContent& game = *content;
    const PlayerContent& figure = *player;
    run->scenes().Register("Game", [&game, &figure](Engine& e) {
      BuildSceneHub(e, game, true);
      BuildLandScene(e, game, figure);
    });
    run->scenes().Register("Water", [&game, &figure](Engine& e) {
      BuildSceneHub(e, game, false);
      BuildWaterScene(e, game, figure);
    });
    run->scenes().Load(scene);
    // The first step is taken here, so that callers get a scene whose objects can be looked up.
    run->Step();
    return *run;
  }

  void StepSeconds(double seconds) {
    // Adding 0.5 rounds to the nearest frame: 0.83 s is 49.8 frames and becomes 50, where plain
    // truncation would give 49.
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) run->Step();
  }
  // Looks the player up anew on each call. A reference kept from before a new run or a scene load
  // must not be used afterwards.
  Player& ThePlayer() const { return *run->FindObjectOfType<Player>(); }

  struct Write {
    std::int64_t frame = 0;
    std::string key;
  };

  LevelData level;
  std::unique_ptr<PlayerContent> player;
  std::unique_ptr<GameContent> content;
  MemoryStore store;
  // Declared after the level, the content and the store, and so destroyed before them, because the
  // engine and its scene builders refer to them.
  std::unique_ptr<Engine> run;
  std::vector<Write> writes;
};

TEST_F(LandScene, HoldingTheStickSavesOnceASecondAndTheNextRunStartsThere) {
  Engine& first = Start("Game");
  EXPECT_EQ(ThePlayer().transform().position(), glm::vec3(0, 0, -1)) << "a fresh save";
  first.input().SetStickOverride(true, {1, 0});
  StepSeconds(2.0);
  first.input().SetStickOverride(true, {0, 0});
  StepSeconds(0.5);
  // The 2.0 s with the stick held and the 0.5 s after it make 150 steps. That covers frames 60 and
  // 120 but not 180, so two saves of three coordinates are expected.
  const std::vector<Write> expected = {{60, "position_x"},  {60, "position_y"},
                                       {60, "position_z"},  {120, "position_x"},
                                       {120, "position_y"}, {120, "position_z"}};
  ASSERT_EQ(writes.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(writes[i].frame, expected[i].frame);
    EXPECT_EQ(writes[i].key, expected[i].key);
  }
  const glm::vec3 saved{store.GetFloat("position_x"), store.GetFloat("position_y"),
                        store.GetFloat("position_z")};
  EXPECT_GT(saved.x, 3.0f);
  EXPECT_EQ(saved.z, -1.0f);

  // Destroys the engine that `first` refers to, so that reference is dead from here on. Only the
  // store carries over.
  Start("Game");
  EXPECT_EQ(ThePlayer().transform().position(), saved);
  StepSeconds(0.5);
  EXPECT_EQ(ThePlayer().transform().position(), saved) << "standing where the first run left it";
}

// The player of the scene carries the level's values and the templates it makes from them.
TEST_F(LandScene, ThePlayerCarriesTheLevelsValues) {
  Start("Game");
  const Player& figure = ThePlayer();
  EXPECT_EQ(figure.capacity, 8);
  EXPECT_EQ(figure.defRopeHeight, 6.0f);
  EXPECT_EQ(figure.uniform.size(), 1u) << "one piece per part of the level's uniform";
  EXPECT_EQ(figure.gameObject().GetComponent<PlayerUpgrader>()->playerCostume.size(), 1u);
  // Compares addresses: the player points at the content's own template, not at a copy of it.
  EXPECT_EQ(figure.waterSplash, &this->player->splashTemplate);
  EXPECT_EQ(figure.animator.get(), figure.gameObject().GetComponent<Animator>());
}

TEST_F(LandScene, HubCounterAndBackpackFollowTheCatch) {
  Engine& e = Start("Game");
  GameManager& hub = *GameManager::Singleton;
  Player& land = ThePlayer();
  EXPECT_TRUE(land.land);
  EXPECT_EQ(hub.player.get(), &land);
  ASSERT_TRUE(hub.fishCounterPoint);
  const FishCounter& counter = *e.FindObjectOfType<FishCounter>();
  EXPECT_EQ(counter.capacityText->text, "0/5");

  FishObject salmon{"salmon", {"salmon", Sprite::Shape::Fish, {1, 0.5f, 0.3f, 1}}};
  Instance::Singleton->Add(salmon);
  // No step lies between the catch and this check, so the counter has to change within the call to
  // Add itself.
  EXPECT_EQ(counter.capacityText->text, "1/5");
  // One fish of a capacity of five fills a fifth of the backpack, which is a weight of 20 out of
  // 100.
  EXPECT_FLOAT_EQ(land.backpack->mesh->GetWeight(0), 20.0f);
  StepSeconds(1.0);
  EXPECT_EQ(land.backpack->fishPreferences.fishInstance.size(), 1u);
  ASSERT_EQ(counter.itemList.size(), 1u);
  EXPECT_TRUE(counter.itemList[0]->gameObject().activeSelf());
}

TEST_F(LandScene, UnderwaterThePlayerSwimsAndSavesNothing) {
  Engine& e = Start("Water");
  Player& diver = ThePlayer();
  EXPECT_FALSE(diver.land);
  EXPECT_EQ(diver.transform().position(), glm::vec3(1, 0, 2));
  e.input().SetStickOverride(true, {0, 1});
  StepSeconds(2.5);
  // Moving at 4 units a second for 2.5 s would cover 10 units. The test asks for more than 4,
  // which leaves a wide margin.
  EXPECT_GT(diver.transform().position().z, 2.0f + 4.0f) << "at the catcher's speed of 4";
  EXPECT_TRUE(writes.empty());
}

TEST_F(LandScene, BackFromADiveThePlayerJumpsAshoreAndGetsControlBackAt085Seconds) {
  Engine& e = Start("Game");
  const glm::vec3 water{2, 0, -7};
  const glm::vec3 shore{2, 0, -3};
  // Left on the game instance before the load, because the land scene takes the jump's two ends
  // from there when it is built again.
  Instance::Singleton->returnStruct = ReturnStruct(water, shore);
  e.scenes().Load("Game");
  e.Step();  // the land scene again, 0 s
  Player& jumper = ThePlayer();
  EXPECT_EQ(jumper.transform().position(), water);
  EXPECT_FALSE(jumper.control());
  // 0.83 s is 50 frames, about 0.833 s, and the 0.03 s below adds two more to reach about 0.867 s.
  // The two checks so enclose the 0.85 s mark.
  StepSeconds(0.83);
  EXPECT_FALSE(jumper.control()) << "still in the air";
  StepSeconds(0.03);
  EXPECT_TRUE(jumper.control());
  EXPECT_EQ(jumper.transform().position(), shore);
  e.input().SetStickOverride(true, {1, 0});
  StepSeconds(0.5);
  EXPECT_GT(jumper.transform().position().x, shore.x) << "walks on from the shore";
}

TEST_F(LandScene, TheCounterOfTheFloorBlocksTheWay) {
  Engine& e = Start("Game");
  Player& walker = ThePlayer();
  e.input().SetStickOverride(true, {0, 1});  // straight at the counter
  StepSeconds(4.0);
  // The counter reaches down to z = 5.75; the player keeps its radius from it.
  EXPECT_LT(walker.transform().position().z, 5.75f - 0.35f + 1e-3f);
  // The counter is centred on z = 6.5 and 1.5 deep, so its near face is at 6.5 - 0.75 = 5.75, and
  // the radius of 0.35 stops the player at about 5.4. This lower bound shows that the player did
  // walk there from z = -1 and was not held up earlier.
  EXPECT_GT(walker.transform().position().z, 5.0f);
}

}  // namespace
}  // namespace sushi
