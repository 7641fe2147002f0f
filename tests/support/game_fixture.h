#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "actors/player.h"
#include "content/level_data.h"
#include "content/scenes/game_content.h"
#include "content/scenes/scene_registry.h"
#include "core/game_manager.h"
#include "platform/recording_publisher.h"
#include "platform/scenes.h"
#include "platform/store/memory_store.h"
#include "support/engine_fixture.h"

namespace sushi::testing {

// The real game on a bare engine: the shipped level data, both scenes registered, a memory store
// and a recording publisher. Log lines are collected instead of printed.
class GameTest : public ::testing::Test {
 protected:
  GameTest() {
    std::string error;
    const bool loaded =
        LoadLevelData(std::string(SUSHI_TESTS_DIR) + "/../assets/level.json", level, error);
    EXPECT_TRUE(loaded) << error;
    content = std::make_unique<GameContent>(level);
    engine = std::make_unique<Engine>();
    engine->log().SetEchoToStderr(false);
    engine->log().SetListener([this](DebugLog::Kind kind, std::string_view text) {
      (kind == DebugLog::Kind::Error ? errors : messages).emplace_back(text);
    });
    engine->SetStore(&store);
    engine->SetPublisher(&publisher);
    RegisterScenes(*engine, *content);
  }
  ~GameTest() override { engine.reset(); }

  void StartIn(const std::string& scene) {
    engine->scenes().Load(scene);
    engine->Step();
  }
  void StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) engine->Step();
  }
  void StepSeconds(double seconds) {
    StepFrames(static_cast<int>(std::llround(seconds / Engine::kFixedStep)));
  }
  // The land scene's player, once the scene has started.
  Player& ThePlayer() const { return *GameManager::Singleton->player; }
  // Walks the player straight to `target` with the stick and stands still there.
  void WalkTo(glm::vec3 target) {
    for (int frame = 0; frame < 600; ++frame) {
      const glm::vec3 to = target - ThePlayer().transform().position();
      const glm::vec2 flat{to.x, to.z};
      if (glm::length(flat) < 0.15f) break;
      engine->input().SetStickOverride(true, glm::normalize(flat));
      engine->Step();
    }
    engine->input().SetStickOverride(true, {0.0f, 0.0f});
    for (int frame = 0; frame < 120 && ThePlayer().move; ++frame) engine->Step();
  }
  // Steps until the game clock reaches `time` (the frame at that time included).
  void StepUntil(double time) {
    while (engine->clock().NextFrameTime(Engine::kFixedStep) <= time + 1e-9) engine->Step();
  }

  LevelData level;
  std::unique_ptr<GameContent> content;
  MemoryStore store;
  RecordingPublisher publisher;
  std::unique_ptr<Engine> engine;
  std::vector<std::string> messages;
  std::vector<std::string> errors;
};

}  // namespace sushi::testing
