#pragma once

#include <memory>
#include <string>
#include <vector>

#include "actors/backpack.h"
#include "actors/movement.h"
#include "actors/player.h"
#include "core/game_manager.h"
#include "core/instance.h"
#include "platform/anim/animator.h"
#include "platform/camera/follow_camera.h"
#include "platform/joystick.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/navigation_surface.h"
#include "platform/store/memory_store.h"
#include "platform/ui/ui_group.h"
#include "support/engine_fixture.h"
#include "support/test_player.h"

namespace sushi::testing {

// A scene with the game instance (underwater speed 4 to 8 over 4 speed levels, hold capacity 5),
// a hub with an upgrades panel, a 40 by 40 floor and a player at (0, 0, 0) with its movement,
// agent, animator (on the game's player controller), backpack, outfit, rope, camera and stick, on
// a memory store. The player's parts are the scene's own members.
class PlayerScene : public EngineTest, protected TestPlayer {
 protected:
  static constexpr float kRopeHeight = 4.0f;

  explicit PlayerScene(bool land = true) {
    // The store goes in before any object is created, so the whole scene is built with the
    // in-memory store in place.
    engine.SetStore(&store);
    Instance& created = engine.CreateObject("instance").AddComponent<Instance>();
    created._catcher._speed = {4.0f, 8.0f};
    // Four levels between 4 and 8 make each speed level worth 1 unit a second.
    created._catcher.upgrades.speedMax = 4;
    // Both ends are 5, so the capacity is the same at any level, and one fish fills a fifth of the
    // hold, shown as 20 on the backpack.
    created._catcher._capacity = {5, 5};
    created._catcher.upgrades.capacityMax = 1;
    instance = &created;
    Build(land);
  }

  void Build(bool land) {
    Engine::BuildScope scope(engine);
    GameObject& hubObject = engine.CreateObject("hub");
    hub = &hubObject.AddComponent<GameManager>();
    upgrades = &engine.CreateObject("upgrades").AddComponent<UiGroup>();
    hub->upgradesUI = Handle<UiGroup>(*upgrades);
    engine.CreateObject("floor").AddComponent<NavigationSurface>().SetFloor({{-20, -20, 20, 20}},
                                                                            0.4f);
    joystick = &engine.CreateObject("stick").AddComponent<Joystick>();
    hint = &engine.CreateObject("hint");
    direction = &engine.CreateObject("direction");
    camera = &engine.CreateObject("camera").AddComponent<FollowCamera>();

    TestPlayerSetup setup;
    setup.land = land;
    setup.agentRadius = 0.4f;
    setup.controller = TestPlayerController();
    setup.joystick = joystick;
    setup.controlHint = hint;
    setup.backpack = true;
    setup.outfitAndRope = true;
    static_cast<TestPlayer&>(*this) = BuildTestPlayer(engine, setup);
    player->cam = Handle<FollowCamera>(*camera);
    player->direction = Handle<GameObject>(*direction);
    player->defRopeHeight = kRopeHeight;
    player->waterSplash = &splash;
    player->movementPreference.animationSpeed = {1.5f, 3.0f};
  }

  // The override holds until the next call, so one call keeps the stick deflected over many
  // frames. A zero value is a stick at rest, still overridden.
  void Stick(glm::vec2 value) { engine.input().SetStickOverride(true, value); }
  glm::vec3 Position() const { return player->transform().position(); }

  MemoryStore store;
  Prefab splash{"splash", [](GameObject&) {}};
  Instance* instance = nullptr;
  GameManager* hub = nullptr;
  UiGroup* upgrades = nullptr;
  Joystick* joystick = nullptr;
  GameObject* hint = nullptr;
  GameObject* direction = nullptr;
  FollowCamera* camera = nullptr;
};

}  // namespace sushi::testing
