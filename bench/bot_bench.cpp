// The autoplay bot over the whole shipped level, from a new game until every field is bought and
// every card stands at its maximum, as CI's test runs it: the game's frames with the bot looking,
// deciding and steering before each. Reports the simulated seconds played, their ratio to the
// wall time and the process's peak memory. Target: the whole level (an hour or more of play) in
// at most 5 s of wall time on one core in Release.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "app/application.h"
#include "app/bot/bot.h"
#include "content/level_data.h"
#include "new_game.h"
#include "platform/engine.h"
#include "platform/frame_clock.h"
#include "platform/ui/ui_button.h"

namespace sushi {
namespace {

// Longer than the bot needs: the run ends when the level is complete.
constexpr double kMostBotSeconds = 4.0 * 60.0 * 60.0;

void BotPlaysTheShippedLevel(benchmark::State& state) {
  LevelData level;
  if (!LoadShippedLevel(state, level)) return;
  double simulated = 0.0;
  double wall = 0.0;
  bool complete = true;
  for (auto _ : state) {
    Application app;
    if (!StartNewGame(state, app, level)) return;
    Bot bot(ClickControl, kBenchSeed);
    bot.Attach(app.engine());
    const auto start = std::chrono::steady_clock::now();
    const std::int64_t steps = FrameClock::StepsIn(kMostBotSeconds);
    for (std::int64_t i = 0; i < steps && !bot.IsDone(); ++i) app.Step();
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    bot.Finish();
    simulated += bot.report().seconds;
    complete = complete && bot.complete();
  }
  if (!complete) state.SkipWithError("the bot did not complete the level");
  state.counters["simulated_s"] = simulated / static_cast<double>(state.iterations());
  state.counters["sim_to_wall"] = wall > 0.0 ? simulated / wall : 0.0;
  state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BotPlaysTheShippedLevel)->Unit(benchmark::kSecond)->Iterations(3)->UseRealTime();

}  // namespace
}  // namespace sushi
