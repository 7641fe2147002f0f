#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/level_data.h"
#include "content/scenes/game_content.h"
#include "content/scenes/land_scene.h"
#include "content/scenes/scene_hub.h"
#include "platform/engine.h"
#include "platform/scenes.h"
#include "platform/store/memory_store.h"
#include "support/level_text.h"

namespace sushi::testing {

// The shipped level file as JSON, for tests that change one section of it.
inline nlohmann::json ShippedLevelJson() {
  std::ifstream file(std::string(SUSHI_TESTS_DIR) + "/../assets/level.json");
  std::stringstream text;
  text << file.rdbuf();
  return nlohmann::json::parse(text.str());
}

// Parses `json` as a level file named "level.json"; false with the problems in `error`.
inline bool ParseLevel(const nlohmann::json& json, LevelData& level, std::string& error) {
  return ParseLevelData(json.dump(), "level.json", level, error);
}

// One broken case of the shipped level: one of its sections set to `json`, and the file refused
// with `problem`.
struct BrokenSection {
  const char* json;
  const char* problem;
};

// Expects each case, with the shipped level's `section` set to the case's JSON, to be refused.
inline void ExpectSectionProblems(const char* section, const std::vector<BrokenSection>& cases) {
  for (const BrokenSection& c : cases) {
    SCOPED_TRACE(c.json);
    nlohmann::json json = ShippedLevelJson();
    json[section] = nlohmann::json::parse(c.json);
    ExpectProblem(json.dump(), c.problem);
  }
}

// The real game on a level changed from the shipped one, on a store that outlives each run.
class ChangedLevelTest : public ::testing::Test {
 protected:
  ~ChangedLevelTest() override { engine.reset(); }

  // Reads `json` and makes a new engine on the store, its log kept off the test's output; the
  // caller registers and loads the scenes.
  void NewRun(const nlohmann::json& json) {
    engine.reset();
    std::string error;
    ASSERT_TRUE(ParseLevel(json, level, error)) << error;
    content = std::make_unique<GameContent>(level);
    engine = std::make_unique<Engine>();
    engine->log().SetEchoToStderr(false);
    engine->SetStore(&store);
  }
  // A new run of `json`'s land scene, as the game starts it; its first frame has run when it
  // returns.
  void LaunchLand(const nlohmann::json& json) {
    NewRun(json);
    if (::testing::Test::HasFatalFailure()) return;
    const GameContent& game = *content;
    engine->scenes().Register("Game", [&game](Engine& e) {
      BuildSceneHub(e, game, true);
      BuildLandScene(e, game, game.player);
    });
    engine->scenes().Load("Game");
    engine->Step();
  }
  void StepSeconds(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) engine->Step();
  }

  LevelData level;
  std::unique_ptr<GameContent> content;
  MemoryStore store;
  std::unique_ptr<Engine> engine;
};

}  // namespace sushi::testing
