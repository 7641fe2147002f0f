// The autoplay bot over the whole shipped level, from a new game until every field is bought and
// every card stands at its maximum, as CI's test runs it: the game's frames with the bot looking,
// deciding and steering before each. Reports the simulated seconds played, their ratio to the
// wall time and the process's peak memory. Target: the whole level (an hour or more of play) in
// at most 5 s of wall time on one core in Release.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "app/application.h"
#include "app/bot/bot.h"
#include "content/level_data.h"
#include "platform/engine.h"
#include "platform/frame_clock.h"
#include "platform/ui/ui_button.h"
#include "shipped_level.h"

namespace sushi {
namespace {

// Longer than the bot needs: the run ends when the level is complete.
constexpr double kMostBotSeconds = 4.0 * 60.0 * 60.0;

// The peak resident memory of the process so far, in megabytes.
double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // Linux counts in kilobytes
}

void BotPlaysTheShippedLevel(benchmark::State& state) {
  LevelData level;
  std::string error;
  if (!LoadLevelData(ShippedLevelPath().string(), level, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  double simulated = 0.0;
  double wall = 0.0;
  bool complete = true;
  for (auto _ : state) {
    Application app;
    AppSettings settings;
    settings.memoryStore = true;
    if (!app.Start(settings, Scenario(), level, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    app.engine().log().SetEchoToStderr(false);
    Bot bot(ClickControl, settings.seed);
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
