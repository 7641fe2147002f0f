#include "tutorial/underwater_tutorial.h"

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/joystick.h"
#include "platform/scenes.h"
#include "platform/store/memory_store.h"
#include "support/engine_fixture.h"

namespace sushi {
namespace {

using testing::EngineTest;

// The underwater scene as far as the hint goes: the hint and its box, rebuilt on every dive.
class UnderwaterTutorialTest : public EngineTest {
 protected:
  UnderwaterTutorialTest() {
    engine.SetStore(&store);
    engine.scenes().Register("Water", [this](Engine& e) {
      GameObject& box = e.CreateObject("hint box");
      hint = &e.CreateObject("hint").AddComponent<UnderwaterTutorial>();
      hint->tutorialBox = Handle<GameObject>(box);
      if (withStick)
        hint->stick = Handle<Joystick>(e.CreateObject("stick").AddComponent<Joystick>());
    });
    engine.scenes().Register("Game", [](Engine& e) { e.CreateObject("land"); });
  }

  void Dive() {
    engine.scenes().Load("Water");
    engine.Step();  // 0 s of the dive
  }
  glm::vec3 BoxScale() const { return hint->tutorialBox->transform().localScale(); }

  MemoryStore store;
  UnderwaterTutorial* hint = nullptr;
  bool withStick = false;
};

TEST_F(UnderwaterTutorialTest, TheFirstDiveShowsTheBoxOneSecondInAndRemembersIt) {
  Dive();
  EXPECT_EQ(BoxScale(), glm::vec3(0.0f));
  // One frame short of the second: neither the box nor the key may appear early.
  StepSeconds(0.98);
  EXPECT_EQ(BoxScale(), glm::vec3(0.0f));
  EXPECT_FALSE(store.HasKey("underwater_tutorial"));
  StepSeconds(0.02);
  EXPECT_EQ(BoxScale(), glm::vec3(1.0f));
  EXPECT_EQ(store.GetInt("underwater_tutorial"), 1);

  Dive();  // a later dive
  // Well past the one-second mark, so the box is held back by the key and not by the delay.
  StepSeconds(3.0);
  EXPECT_EQ(BoxScale(), glm::vec3(0.0f));
}

TEST_F(UnderwaterTutorialTest, LeavingWithinTheFirstSecondBringsTheHintBackNextTime) {
  Dive();
  StepSeconds(0.5);
  engine.scenes().Load("Game");
  // Half a second in the water plus one on land must not add up to a shown hint.
  StepSeconds(1.0);
  EXPECT_FALSE(store.HasKey("underwater_tutorial"));
  Dive();
  StepSeconds(1.0);
  EXPECT_EQ(BoxScale(), glm::vec3(1.0f));
}

TEST_F(UnderwaterTutorialTest, AClearedStoreBringsTheHintBack) {
  store.SetInt("underwater_tutorial", 1);
  Dive();
  StepSeconds(1.5);
  EXPECT_EQ(BoxScale(), glm::vec3(0.0f));
  // The next dive looks at the store again, so nothing remembered in memory may keep the hint
  // away.
  store.DeleteAll();
  Dive();
  StepSeconds(1.0);
  EXPECT_EQ(BoxScale(), glm::vec3(1.0f));
}

}  // namespace
}  // namespace sushi

namespace sushi {
namespace {

// The first drag to swim puts the box away: a person who swims never has to find its close.
TEST_F(UnderwaterTutorialTest, TheFirstTouchOfTheStickAfterTheBoxShowsPutsItAway) {
  withStick = true;
  Dive();
  engine.input().SetStickOverride(true, {0.0f, 1.0f});  // swimming before the box shows
  StepSeconds(1.5);
  EXPECT_EQ(BoxScale(), glm::vec3(1.0f)) << "a drag begun before it showed has not seen it";
  engine.input().SetStickOverride(true, {0.0f, 0.0f});
  StepSeconds(2.0);
  EXPECT_EQ(BoxScale(), glm::vec3(1.0f)) << "it waits for the player";
  engine.input().SetStickOverride(true, {0.6f, 0.0f});
  engine.Step();
  engine.Step();
  EXPECT_EQ(BoxScale(), glm::vec3(0.0f));
  engine.input().SetStickOverride(false);
}

}  // namespace
}  // namespace sushi
