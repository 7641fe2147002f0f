#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/application.h"
#include "app/scenario.h"
#include "content/level_data.h"

namespace sushi::testing {

// Starts `app` in-process on `level` with `scenario`, a memory store and `seed`, its log kept off
// the terminal: the game that the run tests step frame by frame. Fails with the reason when the
// game cannot start.
inline ::testing::AssertionResult StartQuiet(Application& app, const Scenario& scenario,
                                             const LevelData& level, std::uint64_t seed = 1) {
  AppSettings settings;
  settings.memoryStore = true;
  settings.seed = seed;
  std::string error;
  if (!app.Start(settings, scenario, level, error)) {
    return ::testing::AssertionFailure() << error;
  }
  app.engine().log().SetEchoToStderr(false);
  return ::testing::AssertionSuccess();
}

}  // namespace sushi::testing
