#pragma once

// The one builder of the players that hand-built scenes of the tests and the benchmarks stand on.
// It wires the companions a scene asks for as the game's player template wires them, on the
// game's own player controller; a bare player is the player alone. It includes only headers of
// src/: the benchmarks build on it too.

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "actors/backpack.h"
#include "actors/movement.h"
#include "actors/player.h"
#include "content/looks/player_templates.h"
#include "economy/purchaser.h"
#include "interaction/interactor.h"
#include "interaction/put.h"
#include "logistics/carrier.h"
#include "logistics/tray_stack.h"
#include "platform/anim/animator.h"
#include "platform/anim/blend_shapes.h"
#include "platform/engine.h"
#include "platform/joystick.h"
#include "platform/nav/nav_agent.h"
#include "platform/trigger/trigger_volume.h"

namespace sushi::testing {

// The carrier with its tray pile in the hands, the interaction side with its bar and notice
// templates, and the docking side, on one trigger sphere of `reach` on the player.
struct TestHands {
  const Prefab* tray = nullptr;
  const Prefab* bar = nullptr;
  const Prefab* notice = nullptr;
  float reach = 0.3f;
};

// What a scene gives its player. The player is "player" at `position`.
struct TestPlayerSetup {
  glm::vec3 position{0.0f};
  bool land = true;
  // The "pivot" child the figure turns and bounces in; the companions below the pivot need it.
  bool pivot = true;
  // A navigation agent, of `agentRadius` when that is above 0 (its own default otherwise).
  bool agent = true;
  float agentRadius = 0.0f;
  // An animator on this controller, when one is given.
  std::shared_ptr<const AnimatorController> controller;
  // Walking on this stick, when one is given, with this hint to hide.
  Joystick* joystick = nullptr;
  GameObject* controlHint = nullptr;
  // A purchaser on a trigger sphere of this radius about the player's middle, when above 0.
  float purchaseReach = 0.0f;
  // The backpack under the pivot with its "Fill" blend shape.
  bool backpack = false;
  // One outfit piece under the pivot and the rope under the player.
  bool outfitAndRope = false;
  // The carrier, the interaction side and the docking side, when given.
  const TestHands* hands = nullptr;
};

// A bare player: the player alone, with nothing to move it.
inline TestPlayerSetup BareTestPlayer(glm::vec3 position, bool land) {
  TestPlayerSetup setup;
  setup.position = position;
  setup.land = land;
  setup.agent = false;
  setup.pivot = false;
  return setup;
}

// The player and each companion built for it; null where the setup asked for none.
struct TestPlayer {
  Player* player = nullptr;
  GameObject* pivot = nullptr;
  NavAgent* agent = nullptr;
  Animator* animator = nullptr;
  Movement* movement = nullptr;
  Purchaser* purchaser = nullptr;
  Backpack* backpack = nullptr;
  GameObject* outfit = nullptr;
  GameObject* rope = nullptr;
  Carrier* carrier = nullptr;
  Interactor* interactor = nullptr;
  Put* put = nullptr;
  TrayStack* pile = nullptr;
};

// The controller the test players share: the game's own player controller (flags "Movement" and
// "Carry", trigger "Water Jump", the states "Jump" and "Go Up" on the layer above the base).
inline std::shared_ptr<const AnimatorController> TestPlayerController() {
  static const PlayerContent content{PlayerData{}};
  return content.controller;
}

namespace test_player_detail {

inline void AddHands(Engine& engine, GameObject& object, const TestHands& setup,
                     TestPlayer& built) {
  Player& player = *built.player;
  built.carrier = &object.AddComponent<Carrier>();
  built.interactor = &object.AddComponent<Interactor>();
  built.put = &object.AddComponent<Put>();
  object.AddComponent<TriggerVolume>(TriggerVolume::Sphere{{0, 0.5f, 0}, setup.reach});
  built.interactor->_bar = setup.bar;
  built.interactor->_notice = setup.notice;
  built.put->unit = Handle<Unit>(player);
  GameObject& hands = engine.CreateObject("hands", built.pivot);
  hands.transform().setLocalPosition({0, 1, 0.5f});
  built.pile = &hands.AddComponent<TrayStack>();
  built.pile->tray = setup.tray;
  built.pile->pivot = Handle<GameObject>(hands);
  built.carrier->trayStack = Handle<TrayStack>(*built.pile);
  player.carrier = Handle<Carrier>(*built.carrier);
  player.interactor = Handle<Interactor>(*built.interactor);
}

inline void AddBackpack(Engine& engine, TestPlayer& built) {
  GameObject& pack = engine.CreateObject("backpack", built.pivot);
  built.backpack = &pack.AddComponent<Backpack>();
  built.backpack->mesh =
      Handle<BlendShapes>(pack.AddComponent<BlendShapes>(std::vector<std::string>{"Fill"}));
  built.player->backpack = Handle<Backpack>(*built.backpack);
}

}  // namespace test_player_detail

// Builds the player of `setup`, in a build scope of its own: it wakes with the scene it is built
// in, or at once when none is being built.
inline TestPlayer BuildTestPlayer(Engine& engine, const TestPlayerSetup& setup) {
  Engine::BuildScope scope(engine);
  TestPlayer built;
  GameObject& object = engine.CreateObject("player");
  object.transform().setPosition(setup.position);
  if (setup.agent) {
    built.agent = &object.AddComponent<NavAgent>();
    if (setup.agentRadius > 0.0f) built.agent->radius = setup.agentRadius;
  }
  if (setup.controller) built.animator = &object.AddComponent<Animator>(setup.controller);
  if (setup.joystick != nullptr) {
    built.movement = &object.AddComponent<Movement>();
    built.movement->joystick = Handle<Joystick>(*setup.joystick);
    if (setup.controlHint != nullptr)
      built.movement->controlUI = Handle<GameObject>(*setup.controlHint);
  }
  Player& player = object.AddComponent<Player>();
  built.player = &player;
  if (setup.purchaseReach > 0.0f) {
    built.purchaser = &object.AddComponent<Purchaser>();
    object.AddComponent<TriggerVolume>(
        TriggerVolume::Sphere{{0.0f, 0.5f, 0.0f}, setup.purchaseReach});
    player.purchaser = Handle<Purchaser>(*built.purchaser);
  }
  if (setup.pivot) built.pivot = &engine.CreateObject("pivot", &object);
  if (setup.backpack) test_player_detail::AddBackpack(engine, built);
  if (setup.outfitAndRope) {
    built.outfit = &engine.CreateObject("outfit", built.pivot);
    built.rope = &engine.CreateObject("rope", &object);
    player.uniform = {Handle<GameObject>(*built.outfit)};
    player.rope = Handle<GameObject>(*built.rope);
  }
  if (setup.hands != nullptr) test_player_detail::AddHands(engine, object, *setup.hands, built);

  player.land = setup.land;
  if (built.pivot != nullptr) player.pivot = Handle<GameObject>(*built.pivot);
  if (built.agent != nullptr) player.agent = Handle<NavAgent>(*built.agent);
  if (built.animator != nullptr) player.animator = Handle<Animator>(*built.animator);
  if (built.movement != nullptr) player.movement = Handle<Movement>(*built.movement);
  return built;
}

}  // namespace sushi::testing
