/*
 * Checks how the engine swaps scenes: when a requested scene becomes active, which objects outlive
 * the swap and which clock restarts. The fixture's constructor registers two scenes whose builders
 * count their runs and create one object, and it records activations and logged errors. The tests
 * then request a scene, step the engine and compare its state with those records. A request takes
 * effect during a later step, so the tests step before they look at the active scene.
 */
#include <gmock/gmock.h>

#include "platform/scenes.h"
#include "support/engine_fixture.h"

namespace sushi {
namespace {

using ::testing::ElementsAre;
using testing::EngineTest;

class SceneLoading : public EngineTest {
 protected:
  SceneLoading() {
    for (const char* name : {"Game", "Water"}) {
      // The builder runs long after this loop, so it captures `name` by value; the literal it
      // points to lasts as long as the program.
      engine.scenes().Register(name, [this, name](Engine& e) {
        ++builds[name];
        e.CreateObject(std::string(name) + " object");
      });
    }
    engine.scenes().onActivated.Subscribe([this](const std::string& n) { activated.push_back(n); });
    engine.log().SetListener([this](DebugLog::Kind kind, std::string_view text) {
      if (kind == DebugLog::Kind::Error) errors.emplace_back(text);
    });
  }

  std::map<std::string, int> builds;
  std::vector<std::string> activated;
  std::vector<std::string> errors;
};

TEST_F(SceneLoading, FirstSceneActivatesOnTheFirstFrame) {
  engine.scenes().Load("Game");
  engine.Step();
  EXPECT_EQ(engine.scenes().activeName(), "Game");
  EXPECT_EQ(builds["Game"], 1);
  EXPECT_EQ(engine.objects().size(), 1u);
}

TEST_F(SceneLoading, HeldActivationWaitsUntilAllowed) {
  engine.scenes().Load("Game");
  StepFrames(2);
  auto load = engine.scenes().LoadAsync("Water");
  ASSERT_NE(load, nullptr);
  // Thirty frames pass and the load is still not done, since nothing has set allowActivation yet.
  StepFrames(30);
  EXPECT_EQ(engine.scenes().activeName(), "Game");
  EXPECT_FALSE(load->isDone());
  load->allowActivation = true;
  engine.Step();
  EXPECT_EQ(engine.scenes().activeName(), "Water");
  EXPECT_TRUE(load->isDone());
  EXPECT_THAT(activated, ElementsAre("Game", "Water"));
}

TEST_F(SceneLoading, ActivationReplacesTheSceneButKeepsKeptObjects) {
  engine.scenes().Load("Game");
  engine.Step();
  GameObject& kept = engine.CreateObject("kept");
  engine.KeepAlive(kept);
  Handle<GameObject> keptHandle(kept);
  // front() is the object Game's builder made, as it was created before "kept". The handle is
  // taken before the swap so that it can be seen to go empty.
  Handle<GameObject> sceneObject(engine.objects().front().get());
  engine.scenes().Load("Water");
  engine.Step();
  EXPECT_TRUE(keptHandle);
  EXPECT_FALSE(sceneObject);
  std::vector<std::string> names;
  for (const auto& o : engine.objects()) names.push_back(o->name());
  EXPECT_THAT(names, ElementsAre("kept", "Water object"));
}

TEST_F(SceneLoading, SceneClockRestartsWhileTheGameClockRunsOn) {
  engine.scenes().Load("Game");
  StepSeconds(2.0);
  engine.scenes().Load("Water");
  engine.Step();
  // The game clock must still read 2.0 after the extra Step, and only the scene clock goes back to
  // 0. One more second then gives 1.0 and 3.0.
  EXPECT_NEAR(engine.clock().time(), 2.0, 1e-9);
  EXPECT_NEAR(engine.clock().sceneTime(), 0.0, 1e-9);
  StepSeconds(1.0);
  EXPECT_NEAR(engine.clock().sceneTime(), 1.0, 1e-9);
  EXPECT_NEAR(engine.clock().time(), 3.0, 1e-9);
}

TEST_F(SceneLoading, UnknownSceneLogsAnErrorAndChangesNothing) {
  engine.scenes().Load("Game");
  engine.Step();
  EXPECT_EQ(engine.scenes().LoadAsync("Moon"), nullptr);
  EXPECT_FALSE(engine.scenes().Load("Moon"));
  StepFrames(3);
  EXPECT_EQ(engine.scenes().activeName(), "Game");
  EXPECT_EQ(builds["Game"], 1);
  // One error comes from LoadAsync and one from Load. The size is asserted because errors[0] is
  // read next.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_THAT(errors[0], ::testing::HasSubstr("\"Moon\""));
}

}  // namespace
}  // namespace sushi
