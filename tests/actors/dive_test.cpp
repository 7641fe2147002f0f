#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/player.h"
#include "actors/player_scene.h"
#include "platform/scenes.h"
#include "platform/ui/ui_image.h"

namespace sushi {
namespace {

using testing::PlayerScene;

// The player with both scenes registered (each builds only a marker object, so the switch
// shows) and the game instance's fade image, so a switch takes its full 1.5 s.
class DiveTest : public PlayerScene {
 protected:
  explicit DiveTest(bool land = true) : PlayerScene(land) {
    instance->transitionImage =
        Handle<UiImage>(engine.CreateObject("fade").AddComponent<UiImage>());
    engine.scenes().Register("Water", [](Engine& e) { e.CreateObject("water marker"); });
    engine.scenes().Register("Game", [](Engine& e) { e.CreateObject("land marker"); });
    store.SetObserver(
        {.onSetFloat = [this](std::string_view key, float) { writtenKeys.emplace_back(key); }});
    engine.events().SetSink(
        [this](std::string_view name, GameEvents::Fields) { events.emplace_back(name); }, nullptr);
  }

  int CountNamed(const std::string& name) const {
    int count = 0;
    for (const auto& object : engine.objects()) count += object->name() == name ? 1 : 0;
    return count;
  }
  const GameObject* Splash() const {
    for (const auto& object : engine.objects()) {
      if (object->name() == "splash") return object.get();
    }
    return nullptr;
  }

  std::vector<std::string> writtenKeys;
  std::vector<std::string> events;
};

class ReturnTest : public DiveTest {
 protected:
  ReturnTest() : DiveTest(false) {}
};

TEST_F(DiveTest, SavesWhereItBeganAndNothingAfter) {
  engine.Step();
  Stick({1, 0});
  StepSeconds(0.5);
  Stick({0, 0});
  engine.Step();
  const glm::vec3 began = Position();
  writtenKeys.clear();
  player->Dive();
  EXPECT_EQ(writtenKeys, (std::vector<std::string>{"position_x", "position_y", "position_z"}));
  EXPECT_EQ(store.GetFloat("position_x"), began.x);
  EXPECT_EQ(store.GetFloat("position_z"), began.z);
  writtenKeys.clear();
  StepSeconds(1.2);  // past two save ticks, before the switch
  EXPECT_TRUE(writtenKeys.empty());
  EXPECT_EQ(events, (std::vector<std::string>{"player.dive"}));
}

TEST_F(DiveTest, JumpsForwardSplashesSinksAndSwitchesToTheWater) {
  player->transform().setEulerAngles({0, 90, 0});  // facing +x
  engine.Step();                                   // 0 s
  player->Dive();
  EXPECT_FALSE(player->control());
  EXPECT_FALSE(agent->enabled());
  EXPECT_TRUE(player->disableSaves);
  EXPECT_TRUE(animator->IsTriggerSet("Water Jump"));

  StepSeconds(0.3);  // 0.3 s: on its way forward, the outfit grown
  EXPECT_GT(Position().x, 0.2f);
  EXPECT_EQ(Position().y, 0.0f);
  EXPECT_EQ(outfit->transform().localScale(), glm::vec3(1.0f));
  EXPECT_EQ(Splash(), nullptr);

  StepSeconds(0.45);  // 0.75 s: one unit forward; the splash ahead, just under the surface
  EXPECT_NEAR(Position().x, 1.0f, 1e-5f);
  const GameObject* made = Splash();
  ASSERT_NE(made, nullptr);
  EXPECT_NEAR(made->transform().position().x, 1.5f, 1e-5f);
  EXPECT_NEAR(made->transform().position().y, -0.25f, 1e-5f);

  StepSeconds(0.5);  // 1.25 s: sinking, linearly, while the screen fades out
  EXPECT_NEAR(Position().y, -1.5f, 0.06f);
  EXPECT_GT(instance->transitionImage->alpha(), 0.0f);
  StepSeconds(0.2);  // 1.45 s
  EXPECT_EQ(engine.scenes().activeName(), "");
  StepSeconds(0.1);  // 1.55 s: the screen went dark at 1.5 s and "Water" is up
  EXPECT_EQ(engine.scenes().activeName(), "Water");
  EXPECT_EQ(CountNamed("water marker"), 1);
}

TEST_F(ReturnTest, DropsTheRopeNextFrameThenRisesAndSwitchesToLand) {
  engine.Step();  // 0 s
  ASSERT_EQ(camera->target(), &player->gameObject());
  player->Return();
  EXPECT_FALSE(player->control());
  EXPECT_EQ(rope->transform().localScale().y, 0.0f);
  engine.Step();  // the next frame: rope down, "Go Up" on the upper layer
  EXPECT_TRUE(animator->IsInState("Go Up", 1));
  StepSeconds(0.3);
  EXPECT_GT(rope->transform().localScale().y, 3.0f);
  EXPECT_EQ(Position().y, 0.0f);
  EXPECT_EQ(camera->target(), &player->gameObject());

  StepSeconds(0.2);  // 0.5 s after the next frame: the camera stays, the player rises
  EXPECT_EQ(camera->target(), nullptr);
  StepSeconds(0.5);
  EXPECT_GT(Position().y, 0.0f);
  EXPECT_LT(Position().y, 1.0f) << "easing in";
  StepSeconds(0.95);  // 1.45 s after the rise began
  EXPECT_EQ(engine.scenes().activeName(), "");
  StepSeconds(0.1);  // 1.55 s: 1 s wait and the fade-out later, the land scene took over
  EXPECT_EQ(engine.scenes().activeName(), "Game");
  EXPECT_EQ(events, (std::vector<std::string>{"player.return"}));
}

TEST_F(ReturnTest, TheUnderwaterPlayerStartsNormallyWhateverTheDiveRecord) {
  instance->returnStruct = ReturnStruct({6, 0, -8}, {6, 0, -4});
  player->transform().setPosition({1, 0, 1});
  engine.Step();
  EXPECT_TRUE(player->control());
  EXPECT_EQ(Position(), glm::vec3(1, 0, 1));
  EXPECT_EQ(outfit->transform().localScale(), glm::vec3(0.0f));
}

TEST_F(ReturnTest, ASecondReturnIsIgnored) {
  engine.Step();
  player->Return();
  StepSeconds(0.6);
  const glm::vec3 rising = Position();
  player->Return();
  EXPECT_TRUE(animator->IsInState("Go Up", 1));
  engine.Step();
  EXPECT_GE(Position().y, rising.y);
  EXPECT_EQ(events, (std::vector<std::string>{"player.return"}));
}

}  // namespace
}  // namespace sushi
