#pragma once

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdint>
#include <string>

#include "app/application.h"
#include "content/level_data.h"
#include "platform/engine.h"
#include "shipped_level.h"

namespace sushi {

// The seed of every benchmark's game and bot.
constexpr std::uint64_t kBenchSeed = 1;

// Starts a new game of `level` on a save kept in memory, its log quiet; on failure the benchmark
// is skipped with the reason.
inline bool StartNewGame(benchmark::State& state, Application& app, const LevelData& level) {
  AppSettings settings;
  settings.memoryStore = true;
  settings.seed = kBenchSeed;
  std::string error;
  if (!app.Start(settings, Scenario(), level, error)) {
    state.SkipWithError(error.c_str());
    return false;
  }
  app.engine().log().SetEchoToStderr(false);
  return true;
}

// The peak resident memory of the process so far, in megabytes.
inline double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // Linux counts in kilobytes
}

}  // namespace sushi
