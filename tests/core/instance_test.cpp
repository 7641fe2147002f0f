/*
 * Tests the Instance singleton that outlives scene switches: it loads the saved levels once,
 * announces the game, and fades the screen out and in around each switch. The tests also cover the
 * land scene's upgrades panel, its reset control and surplus event systems. Each one starts in
 * "Game", moves the engine's clock forward and reads the outcome from the singletons, the recorded
 * notifications or the log. StepUntil goes to a point on the clock and StepSeconds advances by a
 * span. Tests that measure a fade first let one second pass, so that the opening fade-in is over.
 */
#include <gmock/gmock.h>

#include "core/ev_sys.h"
#include "core/game_manager.h"
#include "core/instance.h"
#include "core/pool_manager.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_event_system.h"
#include "platform/ui/ui_group.h"
#include "platform/ui/ui_hit.h"
#include "platform/ui/ui_hold.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "support/game_fixture.h"

namespace sushi {
namespace {

using ::testing::Contains;
using testing::GameTest;
using ::testing::HasSubstr;

// 0 is a clear screen and 1 an opaque one; the instance must already exist.
float FadeAlpha() {
  return Instance::Singleton->transitionImage->alpha();
}

class GameInstance : public GameTest {};

TEST_F(GameInstance, FirstHubCreatesTheInstanceWhichAnnouncesTheGameOneSecondLater) {
  StartIn("Game");
  ASSERT_TRUE(Instance::Singleton);
  EXPECT_TRUE(GameManager::Singleton);
  EXPECT_TRUE(Instance::Singleton->interstitialSave);
  EXPECT_THAT(messages, Contains("0"));
  StepUntil(0.99);
  EXPECT_TRUE(publisher.notifications.empty());
  StepUntil(1.0);
  ASSERT_EQ(publisher.notifications.size(), 1u);
  EXPECT_EQ(publisher.notifications[0].level, 0);
  // Further time shows that the announcement is not repeated.
  StepSeconds(2.0);
  EXPECT_EQ(publisher.notifications.size(), 1u);
}

TEST_F(GameInstance, LevelsComeFromTheStoreOnceAndSurviveSceneSwitches) {
  store.SetInt("dive_level", 2);
  store.SetInt("speed_level", 1);
  StartIn("Game");
  Instance* instance = Instance::Singleton.get();
  EXPECT_EQ(instance->catcher().upgrades.diveLevel, 2);
  EXPECT_EQ(instance->catcher().upgrades.speedLevel, 1);
  EXPECT_THAT(messages, Contains("2"));
  // Values written later are not read again: the in-memory levels are the truth.
  store.SetInt("dive_level", 0);
  for (const char* scene : {"Water", "Game"}) {
    instance->Load(scene, 1.0);
    // Covers the wait of 1 s, the fade-out of 0.5 s and the fade-in of 0.5 s, with some time to
    // spare.
    StepSeconds(2.5);
    EXPECT_EQ(engine->scenes().activeName(), scene);
  }
  EXPECT_EQ(Instance::Singleton.get(), instance);
  EXPECT_EQ(instance->catcher().upgrades.diveLevel, 2);
  // Coming back to "Game" announces nothing new, since the instance is still the same one.
  ASSERT_EQ(publisher.notifications.size(), 1u);
  EXPECT_EQ(publisher.notifications[0].level, 2);
}

TEST_F(GameInstance, EachSceneHasAPoolRegistryOfItsOwn) {
  StartIn("Game");
  // A copy of the handle, not of the registry: it turns false once the land scene's registry is
  // gone.
  const Handle<PoolManager> landPools = PoolManager::Singleton;
  ASSERT_TRUE(landPools);
  Instance::Singleton->Load("Water", 0.0);
  StepSeconds(1.0);
  ASSERT_EQ(engine->scenes().activeName(), "Water");
  EXPECT_FALSE(landPools);
  EXPECT_TRUE(PoolManager::Singleton);
}

TEST_F(GameInstance, SceneSwitchWaitsFadesOutActivatesAndFadesIn) {
  StartIn("Game");
  StepSeconds(1.0);  // the first fade-in is over
  EXPECT_FLOAT_EQ(FadeAlpha(), 0.0f);
  const double start = engine->clock().time();
  Instance::Singleton->Load("Water", 1.0);
  struct Sample {
    double at;
    const char* scene;
    float alpha;
  };
  // At 1 s the fade-out starts from clear; at 1.5 s it is opaque and the new scene activates on
  // the next frame, whose hub fades in: clear 0.5 s later.
  const std::vector<Sample> samples = {
      {0.5, "Game", 0.0f}, {1.25, "Game", 0.75f}, {1.5, "Game", 1.0f}, {2.1, "Water", 0.0f}};
  for (const Sample& s : samples) {
    StepUntil(start + s.at);
    EXPECT_EQ(engine->scenes().activeName(), s.scene) << s.at;
    EXPECT_NEAR(FadeAlpha(), s.alpha, 0.08f) << s.at;
  }
}

TEST_F(GameInstance, AFadeInDuringAFadeOutCancelsItsCallback) {
  StartIn("Game");
  StepSeconds(1.0);
  bool called = false;
  Instance::Singleton->Transition(true, [&] { called = true; });
  // Half of the 0.5 s fade-out, so the fade-in cuts it off before its callback is due.
  StepSeconds(0.25);
  Instance::Singleton->FadeIn();
  StepSeconds(1.0);
  EXPECT_FALSE(called);
  EXPECT_FLOAT_EQ(FadeAlpha(), 0.0f);
}

TEST_F(GameInstance, AFadeInDuringASceneSwitchsFadeOutKeepsTheScene) {
  StartIn("Game");
  StepSeconds(1.0);
  // The switch depends on its fade-out finishing, so interrupting that fade also drops the switch.
  Instance::Singleton->Load("Water", 0.0);
  StepSeconds(0.25);
  Instance::Singleton->FadeIn();
  StepSeconds(2.0);
  EXPECT_EQ(engine->scenes().activeName(), "Game");
  EXPECT_FLOAT_EQ(FadeAlpha(), 0.0f);
}

TEST_F(GameInstance, FadeOutOnAnOpaqueScreenStartsFromClear) {
  StartIn("Game");
  StepSeconds(1.0);
  Instance::Singleton->Transition(true, nullptr);
  StepSeconds(1.0);
  EXPECT_FLOAT_EQ(FadeAlpha(), 1.0f);
  // The screen is still opaque here. A fade that began from the current alpha would stay at 1, so
  // a low value two frames later proves the restart from clear.
  Instance::Singleton->Transition(true, nullptr);
  engine->Step();
  engine->Step();
  EXPECT_LT(FadeAlpha(), 0.2f);
}

TEST_F(GameInstance, EveryRunningTweenIsKilledWhenTheNewSceneActivates) {
  StartIn("Game");
  GameObject& kept = engine->CreateObject("kept");
  // Kept alive through the switch; otherwise the tween could vanish along with its object and the
  // count would prove nothing.
  engine->KeepAlive(kept);
  engine->tweens().Move(kept, glm::vec3(100, 0, 0), 30.0f);
  Instance::Singleton->Load("Water", 1.0);
  StepSeconds(1.6);
  EXPECT_EQ(engine->scenes().activeName(), "Water");
  EXPECT_EQ(engine->tweens().CountOf(kept), 0u);
}

TEST_F(GameInstance, LoadOfAnUnknownSceneLogsAndSwitchesNothing) {
  StartIn("Game");
  Instance::Singleton->Load("Moon", 1.0);
  StepSeconds(3.0);
  EXPECT_EQ(engine->scenes().activeName(), "Game");
  EXPECT_THAT(errors, Contains(HasSubstr("\"Moon\"")));
  EXPECT_FLOAT_EQ(FadeAlpha(), 0.0f);
}

TEST_F(GameInstance, UpgradesPanelStartsHiddenAndOpensAndClosesByItsControls) {
  StartIn("Game");
  StepSeconds(0.5);
  UiGroup* panel = GameManager::Singleton->upgradesUI.get();
  ASSERT_NE(panel, nullptr);
  EXPECT_FLOAT_EQ(panel->alpha(), 0.0f);
  // Being invisible is not enough: a hidden panel must also refuse presses and let input through
  // to whatever lies beneath it.
  EXPECT_FALSE(panel->isInteractable);
  EXPECT_FALSE(panel->blocksInput);
  ASSERT_TRUE(ClickControl(*engine, kOpenUpgradesControl));
  StepSeconds(0.3);
  EXPECT_FLOAT_EQ(panel->alpha(), 1.0f);
  EXPECT_TRUE(panel->isInteractable);
  ASSERT_TRUE(ClickControl(*engine, kCloseUpgradesControl));
  StepSeconds(0.3);
  EXPECT_FLOAT_EQ(panel->alpha(), 0.0f);
  // Hidden, its close button cannot be pressed.
  EXPECT_FALSE(ClickControl(*engine, kCloseUpgradesControl));
}

TEST_F(GameInstance, ResetEnvironmentClearsTheStoreButNotTheRunningGame) {
  store.SetInt("dive_level", 1);
  StartIn("Game");
  // Written after the start, while dive_level was saved before it. The reset must remove both
  // keys, yet the dive level already in memory stays.
  store.SetInt("money", 300);
  UiHold* reset = nullptr;
  for (UiHold* hold : engine->FindObjectsOfType<UiHold>()) {
    if (hold->gameObject().name() == kResetControlName) reset = hold;
  }
  ASSERT_NE(reset, nullptr);
  const glm::vec2 corner = reset->gameObject().GetComponent<UiRect>()->ScreenRect().center();
  // Makes sure that no other element covers the control, or the finger would land on that instead.
  ASSERT_EQ(UiHit::At(*engine, corner).element, &reset->gameObject());
  ASSERT_EQ(corner, glm::clamp(corner, glm::vec2(0.0f), glm::vec2(200.0f))) << "top left";

  // No release follows, so the finger stays down for all the steps below.
  engine->input().PushPointer({PointerEvent::Type::Down, 0, corner});
  engine->Step();  // the finger goes down
  StepSeconds(kResetHoldSeconds - 0.5);
  EXPECT_TRUE(store.HasKey("money")) << "not held long enough yet";
  StepSeconds(0.5);
  EXPECT_FALSE(store.HasKey("money"));
  EXPECT_FALSE(store.HasKey("dive_level"));
  EXPECT_EQ(Instance::Singleton->catcher().upgrades.diveLevel, 1);
}

TEST_F(GameInstance, ASurplusEventSystemSwitchesItselfOff) {
  StartIn("Game");
  GameObject& extra = engine->CreateObject("extra");
  extra.AddComponent<UiEventSystem>();
  extra.AddComponent<EvSys>();
  // The whole object goes inactive, which leaves the scene's own event system as the only one
  // found.
  EXPECT_FALSE(extra.activeSelf());
  EXPECT_EQ(engine->FindObjectsOfType<UiEventSystem>().size(), 1u);
}

}  // namespace
}  // namespace sushi
