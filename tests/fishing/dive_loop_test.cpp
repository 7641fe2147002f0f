// One dive across real scene switches: the land player dives, the underwater field and fisher
// fill the hold, the return brings the player back ashore with the catch.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "actors/backpack.h"
#include "actors/player.h"
#include "core/game_manager.h"
#include "core/instance.h"
#include "fishing/fish.h"
#include "fishing/fish_counter.h"
#include "fishing/fish_item.h"
#include "fishing/fisher.h"
#include "fishing/tentacle_arm.h"
#include "fishing/underwater.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/navigation_surface.h"
#include "platform/scenes.h"
#include "platform/store/memory_store.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "support/engine_fixture.h"
#include "support/test_player.h"

namespace sushi {
namespace {

using testing::BuildTestPlayer;
using testing::EngineTest;
using testing::TestPlayer;
using testing::TestPlayerController;
using testing::TestPlayerSetup;

// Both scenes, built the way the scene builders will: each with its hub, a floor, a player with
// its backpack and a fish counter; the water scene also with the fisher on the player and a small
// field of salmon. The hold takes 2 fish; the game instance has its fade image.
class DiveLoop : public EngineTest {
 protected:
  DiveLoop() {
    engine.SetStore(&store);
    GameObject& instanceObject = engine.CreateObject("instance");
    instance = &instanceObject.AddComponent<Instance>();
    instance->_catcher._capacity = {2, 2};
    instance->_catcher.upgrades.capacityMax = 1;
    instance->_catcher.upgrades.diveMax = 3;
    instance->availableFish = {&salmon};
    instance->transitionImage =
        Handle<UiImage>(engine.CreateObject("fade", &instanceObject).AddComponent<UiImage>());
    engine.scenes().Register("Game", [this](Engine& e) { BuildScene(e, true); });
    engine.scenes().Register("Water", [this](Engine& e) { BuildScene(e, false); });
    row.build = [](GameObject& root) {
      FishItem& item = root.AddComponent<FishItem>();
      item.image =
          Handle<UiImage>(root.engine().CreateObject("icon", &root).AddComponent<UiImage>());
      item.text = Handle<UiText>(root.engine().CreateObject("count", &root).AddComponent<UiText>());
    };
  }

  void BuildScene(Engine& e, bool land) {
    e.CreateObject("hub").AddComponent<GameManager>();
    e.CreateObject("floor").AddComponent<NavigationSurface>().SetFloor({{-30, -30, 30, 30}}, 0.4f);
    TestPlayerSetup setup;
    setup.land = land;
    setup.controller = TestPlayerController();
    setup.backpack = true;
    const TestPlayer built = BuildTestPlayer(e, setup);
    player = built.player;
    backpack = built.backpack;
    GameObject& object = player->gameObject();

    GameObject& panel = e.CreateObject("counter");
    counter = &panel.AddComponent<FishCounter>();
    counter->parent = Handle<GameObject>(e.CreateObject("rows", &panel));
    counter->item = &row;
    counter->capacityText = Handle<UiText>(e.CreateObject("text", &panel).AddComponent<UiText>());
    if (land) return;

    Fisher& fisher = e.CreateObject("fisher", &object).AddComponent<Fisher>();
    fisher.unit = Handle<Player>(*player);
    fisher.tentacle = &tentacle;
    fisher.tentaclesNumber = {2, 2, 3, 3};
    fisher.distance = 40.0f;  // every fish of the little field is in reach
    Underwater& field = e.CreateObject("field").AddComponent<Underwater>();
    field.fisher = Handle<Fisher>(fisher);
    field.fieldMin = field.fieldMax = {20, -5, 20};
    field._fishNumber = {6, 6};
    field._corralNumber = {3, 3};
    field.corrals = {&coral};
    field.fish = std::vector<Underwater::FishGroup>(4, {{&salmon}});
  }

  // Steps until `scene` is active, at most `seconds`; false if it never came.
  bool StepUntilScene(const std::string& scene, double seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
      engine.Step();
      if (engine.scenes().activeName() == scene) return true;
    }
    return false;
  }

  MemoryStore store;
  FishObject salmonKind{"Salmon"};
  Prefab salmon{"salmon", [this](GameObject& root) {
                  Fish& fish = root.AddComponent<Fish>();
                  fish._item = &salmonKind;
                  fish.agent = Handle<NavAgent>(root.AddComponent<NavAgent>());
                }};
  Prefab coral{"coral", [](GameObject&) {}};
  Prefab tentacle{"tentacle", [](GameObject& root) { BuildTentacle(root, TentacleLook{}); }};
  Prefab row{"row", nullptr};
  Instance* instance = nullptr;
  // The current scene's.
  Player* player = nullptr;
  Backpack* backpack = nullptr;
  FishCounter* counter = nullptr;
};

TEST_F(DiveLoop, DivesFillsTheHoldAndJumpsAshoreWithTheCatch) {
  const glm::vec3 zone{4, 0, 5};
  store.SetFloat("position_x", -7.0f);
  store.SetFloat("position_y", 0.0f);
  store.SetFloat("position_z", 9.0f);
  engine.scenes().Load("Game");
  engine.Step();
  ASSERT_EQ(player->transform().position(), glm::vec3(-7, 0, 9)) << "the saved land position";
  player->transform().setPosition(zone);
  engine.Step();

  // The dive zone fires: it stores the dive record and starts the dive.
  const glm::vec3 water{4, 0, 12};
  const glm::vec3 landPoint{4, 0, 8};
  instance->returnStruct = ReturnStruct(water, landPoint);
  player->Dive();
  EXPECT_EQ(store.GetFloat("position_z"), zone.z) << "the dive saved where it began";
  ASSERT_TRUE(StepUntilScene("Water", 2.0));

  // Underwater: a normal start with control, whatever the dive record.
  EXPECT_TRUE(player->land == false);
  EXPECT_TRUE(player->control());
  EXPECT_EQ(engine.FindObjectsOfType<Fish>().size(), 6u);
  ASSERT_TRUE(StepUntilScene("Game", 12.0)) << "the hold filled and the player came back";

  // Ashore: the new scene's counter and backpack show the catch on their first frame, and the
  // player starts at the water point, not at the saved position.
  EXPECT_EQ(instance->FishList().size(), 2u);
  EXPECT_FLOAT_EQ(backpack->mesh->GetWeight(0), 100.0f);
  EXPECT_EQ(counter->capacityText->text, "2/2");
  EXPECT_EQ(player->transform().position(), water);
  EXPECT_FALSE(player->control());
  StepSeconds(1.0);
  EXPECT_EQ(player->transform().position(), landPoint);
  EXPECT_TRUE(player->control());

  // The underwater scene's listeners are gone: the land scene alone hears the hold.
  EXPECT_EQ(instance->OnFishListChange.Count(), 2u) << "the land player and counter";
  instance->GetFish(true, nullptr);
  EXPECT_EQ(counter->capacityText->text, "1/2");
  EXPECT_FLOAT_EQ(backpack->mesh->GetWeight(0), 50.0f);
}

}  // namespace
}  // namespace sushi
