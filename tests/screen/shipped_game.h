#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "actors/player.h"
#include "content/level_data.h"
#include "content/scenes/game_content.h"
#include "content/scenes/scene_registry.h"
#include "platform/engine.h"
#include "platform/scenes.h"
#include "platform/store/memory_store.h"

namespace sushi::testing {

// The game fades in from its transition colour over its first second: a frame past it.
constexpr int kFadedIn = 75;

// What the screen tests of the shipped game build its scenes from: the shipped level, its content
// and a save in memory. A fixture takes it as a base before ScreenRun, so that it outlives the
// engine.
struct ShippedGame {
  ShippedGame() {
    std::string error;
    EXPECT_TRUE(LoadLevelData(DefaultLevelPath(SUSHI_EXE), level, error)) << error;
    content = std::make_unique<GameContent>(level);
  }

  // Puts the player's saved position at `at`, where the next start finds it.
  void StorePlayerAt(glm::vec3 at) {
    store.SetFloat(Player::kPositionX, at.x);
    store.SetFloat(Player::kPositionY, at.y);
    store.SetFloat(Player::kPositionZ, at.z);
  }
  // Starts `scene` on `engine` as the game does, on this save, its log kept off the test's output.
  void StartGame(Engine& engine, const std::string& scene) {
    engine.SetStore(&store);
    RegisterScenes(engine, *content);
    engine.log().SetEchoToStderr(false);
    engine.scenes().Load(scene);
  }

  LevelData level;
  std::unique_ptr<GameContent> content;
  MemoryStore store;
};

}  // namespace sushi::testing
