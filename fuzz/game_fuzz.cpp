// Fuzzes the game on the level file: when the reader accepts the text, the game starts on it as
// the executable starts it (the application, on a memory store) and plays a short round: a look at
// the upgrades panel, a walk to the dive zone, a dive, a swim, the return and the jump ashore. So
// what the reader lets through meets the game's own sums, products and conversions; a value the
// game cannot carry ends in a sanitizer report.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "actors/player.h"
#include "app/application.h"
#include "app/scenario.h"
#include "content/kinds/interaction.h"
#include "content/level_data.h"
#include "content/scenes/game_content.h"
#include "content/scenes/water_scene.h"
#include "core/instance.h"
#include "economy/money_manager.h"
#include "platform/engine.h"
#include "platform/scenes.h"
#include "upgrades/upgrade_manager.h"

namespace sushi {
namespace {

// The round's phases, each with a limit in game seconds, so that one input stays well under a
// second under the sanitizers even when the level stalls the game (a fade or a walk that never
// ends).
constexpr double kLandSeconds = 5.0;     // the upgrades, then the walk until the dive starts
constexpr double kSinkSeconds = 2.5;     // from the dive until "Water" is active
constexpr double kSwimSeconds = 1.0;     // underwater, the stick turning
constexpr double kSurfaceSeconds = 2.5;  // from the return until "Game" is active again
constexpr double kAshoreSeconds = 0.5;   // the jump ashore and a little walking

// Enough money for the upgrades the round presses and a payment field or two on the way.
constexpr int kMoney = 5000;

// The first land zone that starts a dive; none when the level has no such zone.
const LayoutEntry* DiveZone(const LevelData& level) {
  for (const LayoutEntry* entry : level.layout.InScene("land", "zone")) {
    if (entry->Values<ZoneValues>().eventTag == kDiveEvent) return entry;
  }
  return nullptr;
}

// The round's script: money and a fish in the hold to start with, the upgrades panel opened and
// every card pressed while the stick pushes, then the walk to the dive zone.
Scenario RoundScenario(const LevelData& level) {
  Scenario scenario;
  scenario.store.push_back({MoneyManager::kMoneyKey, kMoney});
  if (!level.kinds.fish.empty()) scenario.hold.push_back(level.kinds.fish.front().name);
  const auto press = [&scenario](double at, const char* control) {
    scenario.input.push_back({.at = at, .press = control, .path = "$.input"});
  };
  scenario.input.push_back({.at = 0.0, .stick = glm::vec2(0.7f, 0.7f), .path = "$.input"});
  press(0.1, kOpenUpgradesControl);
  press(0.2, UpgradeManager::kSpeedControl);
  press(0.3, UpgradeManager::kCapacityControl);
  press(0.4, UpgradeManager::kDiveControl);
  press(0.5, kCloseUpgradesControl);
  if (const LayoutEntry* zone = DiveZone(level)) {
    scenario.input.push_back({.at = 0.6, .walkTo = zone->name, .path = "$.input"});
  }
  return scenario;
}

// Steps until `isDone` or `seconds` more game time; false when the time ran out first.
template <class Done>
bool StepUntil(Application& app, double seconds, Done isDone) {
  const double end = app.engine().clock().time() + seconds;
  while (!isDone()) {
    if (app.engine().clock().time() >= end) return false;
    app.Step();
  }
  return true;
}

void PlayARound(const LevelData& level) {
  Scenario scenario = RoundScenario(level);
  std::string error;
  // As the executable does: a script the level cannot take is not played.
  if (!CheckScenarioNames(scenario, level, "round", error)) scenario = Scenario{};

  Application app;
  Engine& engine = app.engine();
  engine.log().SetEchoToStderr(false);
  // The trace is on, as in test runs, so its formatting of the game's numbers runs too.
  bool hasDived = false;
  app.trace().SetSink([&hasDived](const std::string& line) {
    if (line.find(R"("ev":"player.dive")") != std::string::npos) hasDived = true;
  });
  AppSettings settings;
  settings.memoryStore = true;
  settings.seed = 7;
  if (!app.Start(settings, scenario, level, error)) return;

  const auto isActive = [&engine](const char* scene) {
    return [&engine, scene] { return engine.scenes().activeName() == scene; };
  };
  // Land: the script plays until the dive zone fires; without a dive by then, the dive starts as
  // a firing zone starts it.
  if (!StepUntil(app, kLandSeconds, [&hasDived] { return hasDived; })) {
    Player* diver = engine.FindObjectOfType<Player>();
    if (diver == nullptr || !Instance::Singleton) return;
    const glm::vec3 shore = diver->transform().position();
    Instance::Singleton->returnStruct =
        ReturnStruct(shore + diver->transform().forward() * 2.0f, shore);
    diver->Dive();
  }
  if (!StepUntil(app, kSinkSeconds, isActive("Water"))) return;

  // Underwater: a swim in a square, then the pull back up.
  const glm::vec2 turns[] = {{0.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, -1.0f}, {-1.0f, 0.0f}};
  for (const glm::vec2 turn : turns) {
    engine.input().SetStickOverride(true, turn);
    StepUntil(app, kSwimSeconds / 4, [] { return false; });
  }
  engine.input().SetStickOverride(true, glm::vec2(0.0f));
  if (Player* swimmer = engine.FindObjectOfType<Player>()) swimmer->Return();
  if (!StepUntil(app, kSurfaceSeconds, isActive("Game"))) return;

  // Ashore again: the jump, then a step away from the water.
  engine.input().SetStickOverride(true, glm::vec2(-0.7f, 0.7f));
  StepUntil(app, kAshoreSeconds, [] { return false; });
  app.Finish();
}

}  // namespace
}  // namespace sushi

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  // The level outlives the round: the game points into it.
  sushi::LevelData level;
  std::string error;
  if (!sushi::ParseLevelData(text, "level.json", level, error)) return 0;
  sushi::PlayARound(level);
  return 0;
}
