#pragma once

#include <filesystem>

#include "content/level_data.h"

namespace sushi {

// The shipped level file, as a benchmark program finds it: the benchmarks live one folder below
// the game, whose assets sit beside it.
inline std::filesystem::path ShippedLevelPath() {
  const std::filesystem::path beside(DefaultLevelPath(nullptr));
  return beside.parent_path().parent_path().parent_path() / "assets" / "level.json";
}

}  // namespace sushi
