#pragma once

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "content/level_data.h"

namespace sushi {

// The shipped level file, as a benchmark program finds it: the benchmarks live one folder below
// the game, whose assets sit beside it.
inline std::filesystem::path ShippedLevelPath() {
  const std::filesystem::path beside(DefaultLevelPath(nullptr));
  return beside.parent_path().parent_path().parent_path() / "assets" / "level.json";
}

// Reads the shipped level; on failure the benchmark is skipped with the reader's message.
inline bool LoadShippedLevel(benchmark::State& state, LevelData& level) {
  std::string error;
  if (LoadLevelData(ShippedLevelPath().string(), level, error)) return true;
  state.SkipWithError(error.c_str());
  return false;
}

}  // namespace sushi
