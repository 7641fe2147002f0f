#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "actors/player.h"
#include "core/game_manager.h"
#include "core/instance.h"
#include "core/interstitial_saves.h"
#include "economy/money_manager.h"
#include "economy/payment_field.h"
#include "platform/engine.h"
#include "platform/joystick.h"
#include "platform/scenes.h"
#include "platform/store/memory_store.h"
#include "support/land_pieces.h"
#include "support/test_player.h"

namespace sushi::testing {

// What every hand-built land scene of the tests shares, on a store that outlives each run (so a
// second run finds what the first saved): a fixture builds "Game" in `BuildLand` from the pieces
// of `LandPieces` and the player below, the hub first, whose game instance is kept across scene
// switches; "Water" is an empty scene with its hub, so that a dive goes there and back. Errors of
// the debug log are collected, not printed.
class LandSceneFixture : public ::testing::Test, protected LandPieces {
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

  // The player with its stick and its navigation agent, and, with `purchaser`, its purchaser on
  // a small trigger sphere.
  TestPlayer BuildPlayer(Engine& e, glm::vec3 position, float radius, bool purchaser = true) {
    TestPlayerSetup setup;
    setup.position = position;
    setup.agentRadius = radius;
    setup.joystick = &e.CreateObject("stick").AddComponent<Joystick>();
    setup.purchaseReach = purchaser ? 0.2f : 0.0f;
    return BuildTestPlayer(e, setup);
  }

  PaymentField& Field(const std::string& name) const {
    for (PaymentField* field : run->FindObjectsOfType<PaymentField>()) {
      if (field->gameObject().name() == name) return *field;
    }
    ADD_FAILURE() << "no field " << name;
    return *run->FindObjectOfType<PaymentField>();
  }

  MemoryStore store;
  std::vector<std::string> errors;
  std::unique_ptr<Engine> run;
};

}  // namespace sushi::testing
