// A level swapped into the running shipped game: the land scene is built anew from it with what
// the game keeps (the save, the hold, the stations' contents, the player's place), a broken file
// changes nothing but the box of its problems, and under water the swap waits for the next load.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "actors/player.h"
#include "app/application.h"
#include "content/level_data.h"
#include "core/instance.h"
#include "economy/payment_field.h"
#include "logistics/stack.h"
#include "platform/engine.h"
#include "platform/scenes.h"
#include "support/edited_level.h"
#include "support/quiet_app.h"

namespace sushi {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr const char* kKeptStack = "SalmonSushi";

class LevelSwapRun : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(ParseLevelData(testing::ShippedLevelText(), "level.json", level, error)) << error;
    Scenario scenario;
    scenario.hold = {"salmon_fish", "tuna_fish"};
    app.trace().SetSink([this](const std::string& line) { trace += line + "\n"; });
    ASSERT_TRUE(testing::StartQuiet(app, scenario, level));
    Steps(60);
  }

  void Steps(int frames) {
    for (int i = 0; i < frames; ++i) app.Step();
  }
  GameObject* Named(const std::string& name) {
    for (const auto& object : app.engine().objects()) {
      if (object->name() == name && !object->IsDestroyQueued()) return object.get();
    }
    return nullptr;
  }
  template <class T>
  T* On(const std::string& name) {
    GameObject* object = Named(name);
    return object != nullptr ? object->GetComponent<T>() : nullptr;
  }
  std::vector<std::string> HoldNames() {
    std::vector<std::string> names;
    for (const FishObject* fish : Instance::Singleton.get()->FishList()) {
      names.push_back(fish->name);
    }
    return names;
  }
  int SceneLoads() const {
    int count = 0;
    for (std::size_t at = trace.find(R"("ev":"scene.load")"); at != std::string::npos;
         at = trace.find(R"("ev":"scene.load")", at + 1)) {
      ++count;
    }
    return count;
  }

  LevelData level;
  Application app;
  std::string trace;
};

TEST_F(LevelSwapRun, TheLandSceneIsBuiltAnewFromTheNewLevelWithWhatTheGameKeeps) {
  Stack* kept = On<Stack>(kKeptStack);
  ASSERT_NE(kept, nullptr);
  const ProductObject* nigiri = level.kinds.FindProduct("salmon_nigiri");
  ASSERT_NE(nigiri, nullptr);
  kept->Add(nigiri, true);
  kept->Add(nigiri, true);
  app.engine().store().SetInt("money", 321);
  Player* player = app.engine().FindObjectOfType<Player>();
  ASSERT_NE(player, nullptr);
  const glm::vec3 stood{0.5f, 0.0f, 0.5f};
  player->transform().setPosition(stood);

  ASSERT_TRUE(app.ReloadLevelText(testing::MovedAndRepriced(), "level.json"));
  Steps(2);  // the scene activates, then its first frame runs

  const LevelData& now = app.level();
  ASSERT_NE(&now, &level);
  const GameObject* moved = Named(testing::kMovedStation);
  ASSERT_NE(moved, nullptr);
  EXPECT_FLOAT_EQ(moved->transform().position().z, 0.1f) << "the station moved";
  const PaymentField* field = On<PaymentField>(testing::kRepricedField);
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->cost, testing::kNewPrice) << "the new price";

  Stack* rebuilt = On<Stack>(kKeptStack);
  ASSERT_NE(rebuilt, nullptr);
  ASSERT_NE(rebuilt, kept);
  EXPECT_EQ(rebuilt->count(), 2) << "the station's contents were kept";
  EXPECT_EQ(rebuilt->Get(false, false), now.kinds.FindProduct("salmon_nigiri"))
      << "as kinds of the new level, which the game compares by address";
  EXPECT_EQ(HoldNames(), (std::vector<std::string>{"salmon_fish", "tuna_fish"}));
  for (const FishObject* fish : Instance::Singleton.get()->FishList()) {
    EXPECT_EQ(fish, now.kinds.FindFish(fish->name)) << fish->name;
  }
  EXPECT_EQ(app.engine().store().GetInt("money"), 321) << "the save stays";
  const glm::vec3 at = app.engine().FindObjectOfType<Player>()->transform().position();
  EXPECT_NEAR(at.x, stood.x, 1e-4f);
  EXPECT_NEAR(at.z, stood.z, 1e-4f);
  EXPECT_THAT(trace, HasSubstr(R"("ev":"level.reload","file":"level.json","loaded":true)"));

  // The old level's objects are gone with their templates; the game plays on in the new one,
  // through another swap as well.
  Steps(120);
  ASSERT_TRUE(app.ReloadLevelText(testing::ShippedLevelText(), "level.json"));
  Steps(120);
  EXPECT_FLOAT_EQ(Named(testing::kMovedStation)->transform().position().z, 1.2f);
  app.Finish();
}

TEST_F(LevelSwapRun, ABrokenFileChangesNothingButShowsItsProblemsUntilAReadingLoads) {
  const int loads = SceneLoads();
  EXPECT_FALSE(app.ReloadLevelText(testing::BrokenPrice(), "level.json"));
  Steps(60);
  EXPECT_EQ(&app.level(), &level) << "the last good level stays in play";
  EXPECT_EQ(SceneLoads(), loads) << "and its scene is not rebuilt";
  EXPECT_FLOAT_EQ(Named(testing::kMovedStation)->transform().position().z, 1.2f);
  const std::string problem = "level.json: " + testing::RepricedFieldPath() + ": expected a whole";
  EXPECT_THAT(trace, HasSubstr(R"("ev":"level.reload","file":"level.json","loaded":false)"));
  EXPECT_THAT(trace, HasSubstr(R"("kind":"error","text":")" + problem));
  ASSERT_TRUE(app.levelProblems().IsShown());
  EXPECT_THAT(app.levelProblems().text(), HasSubstr(problem));

  // The box survives a scene load, and goes once the file is fixed.
  ASSERT_TRUE(app.ReloadLevelText(testing::MovedAndRepriced(), "level.json"));
  Steps(2);
  EXPECT_FALSE(app.levelProblems().IsShown());
  EXPECT_EQ(app.levelProblems().text(), "");
  EXPECT_FLOAT_EQ(Named(testing::kMovedStation)->transform().position().z, 0.1f);
  app.Finish();
}

TEST_F(LevelSwapRun, UnderWaterTheDiveGoesOnAndTheNextLoadBringsTheNewLevel) {
  app.engine().scenes().Load("Water");
  Steps(30);
  ASSERT_EQ(app.engine().scenes().activeName(), "Water");
  const int loads = SceneLoads();
  // Two swaps before the dive ends: the objects still point into the first level.
  ASSERT_TRUE(app.ReloadLevelText(testing::ShippedLevelText(), "level.json"));
  ASSERT_TRUE(app.ReloadLevelText(testing::MovedAndRepriced(), "level.json"));
  Steps(60);
  EXPECT_EQ(app.engine().scenes().activeName(), "Water");
  EXPECT_EQ(SceneLoads(), loads) << "the dive is not cut short";

  // What the dive caught comes ashore with the hold, now as the new level's kinds.
  const std::vector<std::string> held = HoldNames();
  app.engine().scenes().Load("Game");
  Steps(2);
  EXPECT_FLOAT_EQ(Named(testing::kMovedStation)->transform().position().z, 0.1f);
  EXPECT_EQ(On<PaymentField>(testing::kRepricedField)->cost, testing::kNewPrice);
  EXPECT_EQ(HoldNames(), held);
  EXPECT_GE(held.size(), 2u);
  for (const FishObject* fish : Instance::Singleton.get()->FishList()) {
    EXPECT_EQ(fish, app.level().kinds.FindFish(fish->name)) << fish->name;
  }
  app.Finish();
}

}  // namespace
}  // namespace sushi
