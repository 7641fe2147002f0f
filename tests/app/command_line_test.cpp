// What the command line tells a person who runs the game by hand: refusals that say what to do,
// files with broken JSON worded alike, and the log's lines as the terminal shows them.

#include <gmock/gmock.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_process.h"

namespace sushi {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using testing::ProcessResult;
using testing::RunProcess;
using testing::TempFolder;
using testing::WriteFile;

std::string CommandLineOf(const std::string& arguments) {
  return std::string(SUSHI_EXE) + " " + arguments;
}

class CommandLine : public ::testing::Test {
 protected:
  TempFolder folder;
  std::string Path(const std::string& name) { return (folder / name).string(); }
};

TEST_F(CommandLine, AHeadlessRunWithoutSecondsIsRefusedWithWhatToAdd) {
  const ProcessResult run = RunProcess(CommandLineOf("--headless --store " + Path("save.db")));
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_THAT(run.output, HasSubstr("--headless needs --seconds N"));
  EXPECT_FALSE(std::filesystem::exists(folder / "save.db"));
  EXPECT_THAT(RunProcess(CommandLineOf("--help")).output, HasSubstr("needs --seconds"));
}

TEST_F(CommandLine, ABotReportWithoutTheBotIsRefused) {
  const ProcessResult run =
      RunProcess(CommandLineOf("--headless --seconds 1 --memory-store "
                               "--bot-report " +
                               Path("report.json")));
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_THAT(run.output, HasSubstr("--bot-report requires --bot"));
  EXPECT_FALSE(std::filesystem::exists(folder / "report.json"));
}

TEST_F(CommandLine, ASyntaxErrorIsWordedAlikeInAScenarioAndALevelFile) {
  // A key left unquoted, on the second line: the place and what was found, in plain words.
  const std::string broken = "{\n  mony: 900 }";
  WriteFile(folder / "s.json", broken);
  WriteFile(folder / "level.json", broken);
  for (const char* option : {"--scenario", "--level"}) {
    SCOPED_TRACE(option);
    const std::string file = Path(std::string(option) == "--scenario" ? "s.json" : "level.json");
    const ProcessResult run = RunProcess(
        CommandLineOf("--headless --seconds 1 --memory-store " + std::string(option) + " " + file));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_THAT(run.output, HasSubstr(file + ": $: not valid JSON at line 2, column 3: "
                                             "expected a key in quotes, found 'm'"));
    EXPECT_THAT(run.output, Not(HasSubstr("json.exception")));
    EXPECT_THAT(run.output, Not(HasSubstr("parse_error")));
  }
}

TEST_F(CommandLine, TheLogsInfoLinesSayWhatTheyAreOnTheTerminalAndStayBareInTheTrace) {
  const ProcessResult run = RunProcess(
      CommandLineOf("--headless --seconds 0.1 --memory-store --trace " + Path("t.jsonl")));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  // The game logs its dive level at start.
  EXPECT_THAT(run.output, HasSubstr("log: 0\n"));
  std::istringstream lines(run.output);
  for (std::string line; std::getline(lines, line);) EXPECT_NE(line, "0");
  EXPECT_THAT(testing::ReadFile(folder / "t.jsonl"),
              HasSubstr(R"("ev":"log","kind":"info","text":"0"})"));
}

}  // namespace
}  // namespace sushi
