// tools/sweep on a local Dask cluster: two variants of the shipped level over three seeds, a
// few simulated minutes each, and a level the game refuses, which is a row with its message.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "support/run_process.h"
#include "support/temp_folder.h"

namespace sushi::testing {
namespace {

const std::string kToolsDir = std::string(SUSHI_TESTS_DIR) + "/../tools";

TEST(Sweep, RunsEveryLevelAndSeedOnALocalClusterAndWritesTheTableAndPlots) {
  if (RunProcess("/usr/bin/python3 -c 'import distributed, matplotlib'").exitCode != 0) {
    GTEST_SKIP() << "the sweep's packages are missing: tools/sweep installs them";
  }
  const TempFolder folder;
  nlohmann::json level =
      nlohmann::json::parse(ReadFile(std::string(SUSHI_TESTS_DIR) + "/../assets/level.json"));
  WriteFile(folder / "shipped.json", level.dump());
  level["money"]["money"] = 1500;  // a richer start
  WriteFile(folder / "rich.json", level.dump());
  WriteFile(folder / "broken.json", "{ \"layout\": ");

  const ProcessResult run = RunProcess(
      "/usr/bin/python3 " + kToolsDir + "/sweep.py " + (folder / "shipped.json").string() + " " +
      (folder / "rich.json").string() + " " + (folder / "broken.json").string() +
      " --seeds 3 --seconds 180 --workers 2 --game " + SUSHI_EXE + " --out " +
      (folder / "out").string());
  ASSERT_EQ(run.exitCode, 0) << run.output;

  const std::string table = ReadFile(folder / "out" / "table.md");
  // One row per level: three runs each; the broken level's runs failed, with the game's message.
  EXPECT_THAT(table, ::testing::HasSubstr("| shipped | 3 | 0 |"));
  EXPECT_THAT(table, ::testing::HasSubstr("| rich | 3 | 0 |"));
  EXPECT_THAT(table, ::testing::HasSubstr("| 0 | 3 |\n"));
  EXPECT_THAT(table, ::testing::HasSubstr("- broken, seed 1: exit code 2: "));
  EXPECT_THAT(table, ::testing::HasSubstr("broken.json"));
  // The times to each purchase, with their spread, for both playable variants.
  EXPECT_THAT(table, ::testing::HasSubstr("## Time to each purchase"));
  EXPECT_THAT(table, ::testing::ContainsRegex("\\| shipped \\| [0-9.]+ \\([0-9.]+-[0-9.]+\\)"));
  EXPECT_THAT(table, ::testing::ContainsRegex("\\| rich \\| [0-9.]+ \\([0-9.]+-[0-9.]+\\)"));

  const nlohmann::json rows = nlohmann::json::parse(ReadFile(folder / "out" / "sweep.json"));
  ASSERT_EQ(rows.size(), 9u);
  for (int i = 0; i < 6; ++i) {
    EXPECT_TRUE(rows[i].contains("report")) << rows[i].dump();
    EXPECT_EQ(rows[i]["report"]["seed"], rows[i]["seed"]);
  }
  EXPECT_TRUE(rows[8].contains("error"));
  EXPECT_TRUE(std::filesystem::file_size(folder / "out" / "purchases.png") > 0);
  EXPECT_TRUE(std::filesystem::file_size(folder / "out" / "money.png") > 0);
}

// Bad command lines are refused before any cluster starts, naming the input.
TEST(Sweep, RefusesALevelThatIsNotThereAndTooFewSeeds) {
  const TempFolder folder;
  const ProcessResult missing = RunProcess("/usr/bin/python3 " + kToolsDir + "/sweep.py " +
                                           (folder / "none.json").string() + " --seeds 2");
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_THAT(missing.output, ::testing::HasSubstr("none.json: no such level file"));
  WriteFile(folder / "level.json", "{}");
  const ProcessResult noSeeds = RunProcess("/usr/bin/python3 " + kToolsDir + "/sweep.py " +
                                           (folder / "level.json").string() + " --seeds 0");
  EXPECT_EQ(noSeeds.exitCode, 2);
  EXPECT_THAT(noSeeds.output, ::testing::HasSubstr("--seeds 0: needs at least 1"));
}

}  // namespace
}  // namespace sushi::testing
