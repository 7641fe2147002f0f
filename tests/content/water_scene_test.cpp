#include "content/scenes/water_scene.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "actors/player.h"
#include "core/instance.h"
#include "fishing/fish.h"
#include "fishing/fisher.h"
#include "fishing/tentacle.h"
#include "fishing/tentacle_arm.h"
#include "fishing/underwater.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/navigation_surface.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_text.h"
#include "support/game_fixture.h"
#include "tutorial/underwater_tutorial.h"

namespace sushi {
namespace {

// The "Water" scene of the shipped level, entered straight away (as after a dive).
class WaterSceneTest : public testing::GameTest {
 protected:
  GameObject* Find(const std::string& name) const {
    for (const auto& object : engine->objects()) {
      if (object->name() == name && !object->IsDestroyQueued()) return object.get();
    }
    return nullptr;
  }
  Underwater& Field() const { return *engine->FindObjectOfType<Underwater>(); }
  std::vector<Fish*> Swimmers() const {
    std::vector<Fish*> fish;
    for (Fish* each : engine->FindObjectsOfType<Fish>()) {
      if (each->enabled()) fish.push_back(each);
    }
    return fish;
  }
  int CountNamed(const std::string& name) const {
    int count = 0;
    for (const auto& object : engine->objects()) count += object->name() == name ? 1 : 0;
    return count;
  }
};

TEST_F(WaterSceneTest, TheFirstDiveBuildsTheFieldOfTheLevelAtDiveZero) {
  StartIn("Water");
  const WaterSettings& water = level.water;
  Underwater& field = Field();
  EXPECT_EQ(field.field(), water.fieldMin);
  // The floor and its slabs lie at the field's depth; the walls on its edges.
  EXPECT_EQ(Find(kSeaFloorName)->transform().position(), glm::vec3(0, water.fieldMin.y, 0));
  EXPECT_EQ(Find("North Wall")->transform().position(),
            glm::vec3(0, water.fieldMin.y, water.fieldMin.z * 0.5f));
  EXPECT_EQ(Find("West Wall")->transform().position(),
            glm::vec3(water.fieldMin.x * -0.5f, water.fieldMin.y, 0));
  // The water's surface is the field's rectangle.
  const NavigationSurface& surface = *engine->FindObjectOfType<NavigationSurface>();
  ASSERT_EQ(surface.floorAreas().size(), 1u);
  EXPECT_EQ(surface.floorAreas()[0].maxX, water.fieldMin.x * 0.5f);
  EXPECT_EQ(surface.floorAreas()[0].minZ, water.fieldMin.z * -0.5f);

  // Only salmon is unlocked at the start: every fish is the salmon template the instance holds.
  const Prefab* salmon = level.kinds.FishModel(*level.kinds.FindFish("salmon_fish"));
  EXPECT_EQ(Instance::Singleton->availableFish, std::vector<const Prefab*>{salmon});
  EXPECT_EQ(field.availableFish, std::vector<const Prefab*>{salmon});
  const std::vector<Fish*> fish = Swimmers();
  ASSERT_EQ(static_cast<int>(fish.size()), water.fishNumber.x);
  for (const Fish* each : fish) {
    EXPECT_EQ(each->item(), level.kinds.FindFish("salmon_fish"));
    EXPECT_NEAR(each->transform().position().y, 0.0f, 1e-4f) << "fish swim at height 0";
    EXPECT_LE(std::abs(each->transform().position().x), water.fieldMin.x * 0.5f + 1e-3f);
    ASSERT_TRUE(each->agent);
    EXPECT_EQ(each->agent->speed, 1.6f) << "the kind's swimming speed";
  }
  int scenery = 0;
  for (const Prefab* kind : water.scenery) scenery += CountNamed(kind->name);
  EXPECT_EQ(scenery, water.corralNumber.x);
  // Every scenery piece is flagged as never moving; the fish are not.
  int still = 0;
  for (const auto& object : engine->objects()) still += object->isStatic() ? 1 : 0;
  EXPECT_EQ(still, water.corralNumber.x);

  const Fisher& fisher = *engine->FindObjectOfType<Fisher>();
  EXPECT_EQ(fisher.unit.get(), engine->FindObjectOfType<Player>());
  EXPECT_EQ(fisher.cooldown, water.cooldown);
  EXPECT_EQ(fisher.distance, water.distance);
  EXPECT_EQ(fisher.tentacles.size(), 1u) << "one tentacle at dive level 0";
  EXPECT_EQ(fisher.fishInScene.size(), fish.size());
}

TEST_F(WaterSceneTest, DeeperDivesAreLargerWithMoreTentaclesAndTheLevelsGroup) {
  store.SetInt("dive_level", 2);
  StartIn("Game");  // the instance loads the levels; tuna is then unlocked on land
  const Prefab* tuna = level.kinds.FishModel(*level.kinds.FindFish("tuna_fish"));
  Instance::Singleton->availableFish.push_back(tuna);
  StartIn("Water");
  StepFrames(120);  // past the fade
  const float progress = 2.0f / 3.0f;
  Underwater& field = Field();
  const glm::vec3 size = Underwater::Progress(level.water.fieldMin, level.water.fieldMax, progress);
  EXPECT_NEAR(field.field().x, size.x, 1e-4f);
  const Fisher& fisher = *engine->FindObjectOfType<Fisher>();
  EXPECT_EQ(fisher.tentacles.size(), 3u);
  std::set<std::string> kinds;
  for (const Fish* each : Swimmers()) kinds.insert(each->item()->name);
  // Octopus is in the group of dive level 2 but still locked.
  EXPECT_EQ(kinds, (std::set<std::string>{"salmon_fish", "tuna_fish"}));
  for (const auto& tentacle : fisher.tentacles) {
    EXPECT_EQ(tentacle->gameObject().transform().parent(), &fisher.unit->gameObject().transform());
    EXPECT_NE(tentacle->gameObject().GetComponent<TentacleArm>(), nullptr) << "a bending arm";
  }
}

TEST_F(WaterSceneTest, TheHintShowsOneSecondIntoTheFirstDiveOnly) {
  StartIn("Water");
  GameObject* box = Find(kUnderwaterHintName);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->transform().localScale(), glm::vec3(0.0f));
  StepSeconds(0.9);
  EXPECT_EQ(box->transform().localScale(), glm::vec3(0.0f));
  EXPECT_FALSE(store.HasKey(UnderwaterTutorial::kShownKey));
  StepSeconds(0.2);
  EXPECT_EQ(box->transform().localScale(), glm::vec3(1.0f));
  EXPECT_EQ(store.GetInt(UnderwaterTutorial::kShownKey, 0), 1);
  // The text is the level's, one line each; a tap on the box puts it away.
  int lines = 0;
  for (const UiText* text : engine->FindObjectsOfType<UiText>()) {
    lines += text->text == "Swim close to the fish:" ||
             text->text == "your tentacles catch them for you!";
  }
  EXPECT_EQ(lines, 2);
  EXPECT_TRUE(ClickControl(*engine, kCloseHintControl));
  EXPECT_EQ(box->transform().localScale(), glm::vec3(0.0f));

  StartIn("Water");
  StepSeconds(2.0);
  box = Find(kUnderwaterHintName);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->transform().localScale(), glm::vec3(0.0f)) << "the next dive";
}

TEST_F(WaterSceneTest, EveryCatchLeavesAReplacementSwimming) {
  StartIn("Water");
  const Fisher& fisher = *engine->FindObjectOfType<Fisher>();
  const std::size_t swimming = Swimmers().size();
  std::size_t held = 0;
  // Swim about until the hold has its first few fish.
  engine->input().SetStickOverride(true, {0.4f, 1.0f});
  for (int frame = 0; frame < 60 * 20 && held < 3; ++frame) {
    engine->Step();
    held = Instance::Singleton->FishList().size();
  }
  EXPECT_EQ(held, 3u) << "the fisher caught too little in 20 s";
  // Every catch spawned one replacement at its grab: the moment a fish joins the hold the one
  // tentacle of dive level 0 is idle, and as many fish swim as at the start.
  ASSERT_EQ(fisher.tentacles.size(), 1u);
  EXPECT_EQ(fisher.tentacles[0]->current(), nullptr);
  EXPECT_EQ(fisher.fishInScene.size(), swimming);
  EXPECT_EQ(Swimmers().size(), swimming) << "caught fish stop swimming; their replacements swim";
}

}  // namespace
}  // namespace sushi
