#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "actors/movement.h"
#include "actors/player.h"
#include "core/game_manager.h"
#include "core/instance.h"
#include "core/interstitial_saves.h"
#include "core/save_instance.h"
#include "economy/money.h"
#include "economy/money_manager.h"
#include "economy/money_stack.h"
#include "economy/payment_field.h"
#include "economy/purchaser.h"
#include "platform/engine.h"
#include "platform/joystick.h"
#include "platform/nav/nav_agent.h"
#include "platform/scenes.h"
#include "platform/store/memory_store.h"
#include "platform/trigger/trigger_volume.h"

namespace sushi::testing {

// What every hand-built land scene of the tests shares, on a store that outlives each run (so a
// second run finds what the first saved): a fixture builds "Game" in `BuildLand` from the pieces
// below, the hub first, whose game instance is kept across scene switches; "Water" is an empty
// scene with its hub, so that a dive goes there and back. Errors of the debug log are collected,
// not printed.
class LandSceneFixture : public ::testing::Test {
 protected:
  ~LandSceneFixture() override { run.reset(); }
  // The engine goes before the fixture's own templates, which its objects still point to.
  void TearDown() override { run.reset(); }

  // A new run on the same store: the last one's engine is gone first, with its game instance.
  Engine& Launch() {
    run.reset();
    run = std::make_unique<Engine>();
    run->log().SetEchoToStderr(false);
    run->log().SetListener([this](DebugLog::Kind kind, std::string_view text) {
      if (kind == DebugLog::Kind::Error) errors.emplace_back(text);
    });
    Listen(*run);
    run->SetStore(&store);
    run->scenes().Register("Game", [this](Engine& e) { BuildLand(e); });
    run->scenes().Register("Water", [this](Engine& e) { BuildHub(e); });
    run->scenes().Load("Game");
    run->Step();
    return *run;
  }

  // The dive and the return: to "Water" and back, as the game instance switches scenes.
  void DiveAndReturn() {
    Instance::Singleton->Load("Water", 0.0);
    StepFrames(3);
    ASSERT_EQ(run->scenes().activeName(), "Water");
    Instance::Singleton->Load("Game", 0.0);
    StepFrames(3);
    ASSERT_EQ(run->scenes().activeName(), "Game");
  }

  void StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) run->Step();
  }
  void StepSeconds(double seconds) {
    StepFrames(static_cast<int>(std::llround(seconds / Engine::kFixedStep)));
  }
  double Now() const { return run->clock().time(); }

  void Stick(glm::vec2 value) { run->input().SetStickOverride(true, value); }
  // Steers the player straight at `target` on the ground, a frame at a time, until it is within
  // 0.15 of it or `frames` frames have passed. The stick is left pushed: stopping is the caller's.
  void SteerTo(glm::vec3 target, int frames) {
    for (int frame = 0; frame < frames; ++frame) {
      const glm::vec3 to = target - ThePlayer().transform().position();
      const glm::vec2 flat{to.x, to.z};
      if (glm::length(flat) < 0.15f) break;
      Stick(glm::normalize(flat));
      run->Step();
    }
  }

  Player& ThePlayer() const { return *run->FindObjectOfType<Player>(); }
  MoneyManager& Balance() const { return *GameManager::Singleton->money; }
  InterstitialSaves& Saves() const { return *Instance::Singleton->interstitialSave; }

  // Called with each new engine before its first scene loads: where a fixture listens in.
  virtual void Listen(Engine&) {}
  // Builds "Game", starting with `BuildHub`.
  virtual void BuildLand(Engine& e) = 0;

  void BuildHub(Engine& e) {
    GameManager& hub = e.CreateObject("hub").AddComponent<GameManager>();
    hub.instance = &instanceTemplate;
  }

  // The player with its stick, its navigation agent, its purchaser and a small trigger sphere.
  void BuildPlayer(Engine& e, glm::vec3 position, float radius) {
    Joystick& joystick = e.CreateObject("stick").AddComponent<Joystick>();
    GameObject& object = e.CreateObject("player");
    object.transform().setPosition(position);
    object.AddComponent<NavAgent>().radius = radius;
    Movement& movement = object.AddComponent<Movement>();
    movement.joystick = Handle<Joystick>(joystick);
    Purchaser& purchaser = object.AddComponent<Purchaser>();
    object.AddComponent<TriggerVolume>(TriggerVolume::Sphere{{0.0f, 0.5f, 0.0f}, 0.2f});
    Player& player = object.AddComponent<Player>();
    player.land = true;
    player.movement = Handle<Movement>(movement);
    player.purchaser = Handle<Purchaser>(purchaser);
    player.agent = Handle<NavAgent>(*object.GetComponent<NavAgent>());
    player.pivot = Handle<GameObject>(e.CreateObject("pivot", &object));
  }

  static Handle<SaveInstance> AddSaveId(GameObject& object, int id) {
    SaveInstance& save = object.AddComponent<SaveInstance>();
    save.id = id;
    return Handle<SaveInstance>(save);
  }

  // Makes `object` a money pile of `bundle`s, saved under `saveId`.
  MoneyStack& AddPile(GameObject& object, int saveId) {
    const Handle<SaveInstance> id = AddSaveId(object, saveId);
    MoneyStack& pile = object.AddComponent<MoneyStack>();
    pile.prefab = &bundle;
    pile.saveInstance = id;
    return pile;
  }

  // A payment field with its trigger box, saved under `saveId`; what it reveals is the caller's.
  static PaymentField& AddField(Engine& e, const std::string& name, glm::vec3 position,
                                glm::vec2 size, int cost, int saveId) {
    GameObject& object = e.CreateObject(name);
    object.transform().setPosition(position);
    const Handle<SaveInstance> id = AddSaveId(object, saveId);
    TriggerVolume& volume = object.AddComponent<TriggerVolume>(TriggerVolume::Box{});
    PaymentField& field = object.AddComponent<PaymentField>();
    field.field = size;
    field.cost = cost;
    field.saveInstance = id;
    field.box = Handle<TriggerVolume>(volume);
    return field;
  }

  MemoryStore store;
  std::vector<std::string> errors;
  std::unique_ptr<Engine> run;

  Prefab bundle{"bundle", [](GameObject& root) { root.AddComponent<Money>(); }};
  Prefab instanceTemplate{"instance", [](GameObject& root) {
                            root.AddComponent<InterstitialSaves>();
                            root.AddComponent<Instance>();
                          }};
};

}  // namespace sushi::testing
