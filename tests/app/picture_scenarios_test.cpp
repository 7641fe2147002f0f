// The scenarios the README's pictures are made from (tools/screenshots.d/) still read against the
// shipped level: a renamed station or a dropped key shows here, not when someone next makes the
// pictures.

#include <gmock/gmock.h>

#include <filesystem>
#include <string>

#include "support/run_process.h"

namespace sushi {
namespace {

using testing::ProcessResult;
using testing::RunProcess;

TEST(PictureScenarios, EveryOneReadsAndRunsAgainstTheShippedLevel) {
  const std::filesystem::path folder =
      std::filesystem::path(SUSHI_TESTS_DIR).parent_path() / "tools" / "screenshots.d";
  int scenarios = 0;
  for (const auto& file : std::filesystem::directory_iterator(folder)) {
    if (file.path().extension() != ".json") continue;
    ++scenarios;
    SCOPED_TRACE(file.path().filename().string());
    const ProcessResult run =
        RunProcess(std::string(SUSHI_EXE) + " --headless --seconds 2 --memory-store --scenario " +
                   file.path().string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(run.output, ::testing::Not(::testing::HasSubstr("error: "))) << run.output;
  }
  EXPECT_GE(scenarios, 2) << "no scenario found in " << folder;
}

}  // namespace
}  // namespace sushi
