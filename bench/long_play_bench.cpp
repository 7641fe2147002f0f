// Ten simulated hours of bot play on the shipped level from a new game, as a player who keeps
// the game for weeks would: the bot buys everything, then plays on (collecting, cutting,
// serving). Reports the wall time, the process's peak memory and its resident memory at hour 1
// and at hours 2 and 10, and whether an invariant broke. Targets: at most 60 s of wall time on one
// core in Release, resident memory flat from hour 1 to hour 10 within 1 MB. The checked run shows
// what the invariant checks cost on top.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "app/application.h"
#include "app/bot/bot.h"
#include "app/invariants/invariant_checker.h"
#include "content/level_data.h"
#include "new_game.h"
#include "platform/engine.h"
#include "platform/frame_clock.h"
#include "platform/ui/ui_button.h"

namespace sushi {
namespace {

constexpr double kLongPlayHours = 10.0;
constexpr double kLongPlaySecondsPerHour = 60.0 * 60.0;

// The resident memory of the process now, in megabytes.
double ResidentMegabytes() {
  long pages = 0;
  long resident = 0;
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm == nullptr) return 0.0;
  if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
  std::fclose(statm);
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) /
         (1024.0 * 1024.0);
}

void TenHoursOfBotPlay(benchmark::State& state) {
  const bool checked = state.range(0) != 0;
  LevelData level;
  if (!LoadShippedLevel(state, level)) return;
  double wall = 0.0;
  double hourOne = 0.0;
  double hourTwo = 0.0;
  double hourTen = 0.0;
  for (auto _ : state) {
    Application app;
    if (!StartNewGame(state, app, level)) return;
    Bot bot(ClickControl, kBenchSeed);
    bot.PlayOn();
    bot.Attach(app.engine());
    std::unique_ptr<InvariantChecker> checker;
    if (checked) {
      checker = std::make_unique<InvariantChecker>();
      checker->Attach(app);
    }
    const auto start = std::chrono::steady_clock::now();
    const std::int64_t hour = FrameClock::StepsIn(kLongPlaySecondsPerHour);
    for (int h = 1; h <= static_cast<int>(kLongPlayHours) && !bot.stalled(); ++h) {
      for (std::int64_t i = 0; i < hour; ++i) app.Step();
      if (h == 1) hourOne = ResidentMegabytes();
      if (h == 2) hourTwo = ResidentMegabytes();
      hourTen = ResidentMegabytes();
      if (checker && checker->broken()) break;
    }
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    bot.Finish();
    if (bot.stalled()) state.SkipWithError("the bot stalled");
    if (checker && checker->broken()) state.SkipWithError(checker->message().c_str());
    if (!bot.complete()) state.SkipWithError("the bot did not complete the level");
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["wall_s"] = wall / runs;
  state.counters["peak_MB"] = PeakMegabytes();
  state.counters["rss_h1_MB"] = hourOne;
  state.counters["rss_h10_MB"] = hourTen;
  state.counters["rss_growth_MB"] = hourTen - hourOne;
  // The level completes a few minutes past the first hour: from the second on, nothing is built.
  state.counters["rss_h2_MB"] = hourTwo;
  state.counters["rss_growth_from_h2_MB"] = hourTen - hourTwo;
}
BENCHMARK(TenHoursOfBotPlay)
    ->ArgName("checked")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace
}  // namespace sushi
