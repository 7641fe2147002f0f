// The ways a new reading of the level file comes in: a scenario's "level" entry (read, found and
// played headless), the window's watch on the file, the refusals of the command line, and the box
// that lays out a broken file's problems.

#include <gmock/gmock.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/level_problems_notice.h"
#include "app/level_watch.h"
#include "app/scenario.h"
#include "support/edited_level.h"
#include "support/run_process.h"
#include "support/temp_folder.h"

namespace sushi {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using testing::ReadFile;
using testing::RunProcess;
using testing::TempFolder;
using testing::WriteFile;

// An empty `expected` does two jobs: it demands that the text reads, and it picks the branch that
// looks at the stored path. ParseScenario keeps the path as written, "edit.json"; finding the file
// is left to LoadScenario, which the next test covers.
TEST(ScenarioLevelEntry, IsAPathGivenAloneWithItsTime) {
  struct Case {
    std::string text;
    std::string expected;  // empty: it reads
  };
  const std::vector<Case> cases = {
      {R"({"input": [{"at": 2, "level": "edit.json"}]})", ""},
      {R"({"input": [{"at": 2, "level": ""}]})",
       "s.json: $.input[0].level: expected the path of a level file"},
      {R"({"input": [{"at": 2, "level": 3}]})",
       "s.json: $.input[0].level: expected the path of a level file"},
      {R"({"input": [{"at": 2, "level": "edit.json", "press": "OpenUpgrades"}]})",
       "s.json: $.input[0]: needs exactly one of \"stick\", \"press\" and \"walk_to\", or a "
       "\"level\""},
      {R"({"input": [{"level": "edit.json"}]})", "s.json: $.input[0]: missing \"at\""},
  };
  for (const Case& c : cases) {
    Scenario scenario;
    std::string error;
    EXPECT_EQ(ParseScenario(c.text, "s.json", scenario, error), c.expected.empty()) << c.text;
    if (c.expected.empty()) {
      // Fatal, since the next line indexes `input` and an empty list would be read out of bounds.
      ASSERT_EQ(scenario.input.size(), 1u);
      EXPECT_EQ(scenario.input[0].level, "edit.json");
    } else {
      EXPECT_THAT(error, HasSubstr(c.expected)) << c.text;
    }
  }
}

TEST(ScenarioLevelEntry, ItsFileIsFoundFromTheScenariosFolderWhenTheScenarioIsRead) {
  TempFolder folder;
  // Text that is no JSON at all: if loading the scenario opened this file, the second half of the
  // test would fail.
  WriteFile(folder / "edit.json", "not yet a level: read only when the entry plays");
  WriteFile(folder / "s.json", R"({"input": [{"at": 1, "level": "edit.json"},
                                             {"at": 2, "level": "gone.json"}]})");
  Scenario scenario;
  std::string error;
  EXPECT_FALSE(LoadScenario((folder / "s.json").string(), scenario, error));
  EXPECT_THAT(error, HasSubstr((folder / "s.json").string() +
                               ": $.input[1].level: no level file "
                               "at \"" +
                               (folder / "gone.json").string() + "\""));
  // The first entry's file exists, so the refusal must name the second entry alone.
  EXPECT_THAT(error, Not(HasSubstr("$.input[0]")));

  WriteFile(folder / "s.json", R"({"input": [{"at": 1, "level": "edit.json"}]})");
  // The scenario that took the refused reading is used again here. After a good one the entry
  // holds the full path, so playing it does not depend on the working directory.
  ASSERT_TRUE(LoadScenario((folder / "s.json").string(), scenario, error)) << error;
  EXPECT_EQ(scenario.input[0].level, (folder / "edit.json").string());
}

// The broken file comes first, so that the good one a second later also shows the run going on
// after a refusal. At 60 frames a second the entries fall on frames 60 and 120 of the 180 that
// three seconds give.
TEST(ScenarioLevelEntry, AHeadlessRunSwapsTheLevelAtItsTimeAndKeepsTheOldOneForABrokenFile) {
  TempFolder folder;
  WriteFile(folder / "broken.json", testing::BrokenPrice());
  WriteFile(folder / "edit.json", testing::MovedAndRepriced());
  WriteFile(folder / "s.json", R"({"input": [{"at": 1, "level": "broken.json"},
                                             {"at": 2, "level": "edit.json"}]})");
  const testing::ProcessResult run =
      RunProcess(std::string(SUSHI_EXE) + " --headless --memory-store --seconds 3 --scenario " +
                 (folder / "s.json").string() + " --trace " + (folder / "t.jsonl").string());
  // A level that does not read is reported, yet the run still ends with 0.
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::string broken = (folder / "broken.json").string();
  EXPECT_THAT(run.output, HasSubstr(broken + ": " + testing::RepricedFieldPath() +
                                    ": expected a whole number"));
  const std::string trace = ReadFile(folder / "t.jsonl");
  EXPECT_THAT(trace, HasSubstr(R"({"frame":60,"t":1.0,"ev":"level.reload","file":")" + broken +
                               R"(","loaded":false,"problems":1})"));
  // The frame and time belong to the pattern because the trace may hold scene loads of other
  // frames; only one at the moment of the refused file would be wrong.
  EXPECT_THAT(trace, Not(HasSubstr(R"({"frame":60,"t":1.0,"ev":"scene.load")")));
  EXPECT_THAT(trace,
              HasSubstr(R"({"frame":120,"t":2.0,"ev":"level.reload","file":")" +
                        (folder / "edit.json").string() + R"(","loaded":true,"problems":0})"));
  // The good file loads the scene in the very frame of its reload.
  EXPECT_THAT(trace, HasSubstr(R"({"frame":120,"t":2.0,"ev":"scene.load","name":"Game"})"));
}

// Each pair of options must end the process with exit code 2 and a message naming the option that
// clashes with --watch.
TEST(WatchOption, IsRefusedWhereNoWindowShowsTheLevelOrARecordingPlaysOneLevel) {
  TempFolder folder;
  struct Case {
    std::string arguments;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"--watch --headless --seconds 1",
       "--watch reloads the level in the window: it cannot be "
       "combined with --headless"},
      {"--watch --record " + (folder / "r.jsonl").string(),
       "--watch reloads the level in the window: it cannot be combined with --record"},
  };
  for (const Case& c : cases) {
    const testing::ProcessResult run =
        RunProcess(std::string(SUSHI_EXE) + " --memory-store " + c.arguments);
    EXPECT_EQ(run.exitCode, 2) << c.arguments;
    EXPECT_THAT(run.output, HasSubstr(c.expected)) << c.arguments;
  }
}

// The file's stamp moved on by a whole second: a save that a file system with coarse times
// still tells apart.
void Touch(const std::filesystem::path& file) {
  // One second is added to the file's own stamp, not to the current time, so two touches in quick
  // succession still give two different stamps.
  std::filesystem::last_write_time(
      file, std::filesystem::last_write_time(file) + std::chrono::seconds(1));
}

TEST(LevelWatch, ChecksTheFileEveryFewStepsAndReportsEachSaveOnce) {
  TempFolder folder;
  const std::filesystem::path file = folder / "level.json";
  WriteFile(file, "{}");
  // Made after the file is written, so that first state is what later checks compare with and does
  // not count as a save.
  LevelWatch watch(file);
  // Starting from 1, the loop makes one call fewer than the constant, and the call after it is the
  // one that checks. If the constant were 30, calls 1 to 29 would stay quiet and the 30th would
  // look at the file.
  for (int step = 1; step < LevelWatch::kStepsBetweenChecks; ++step) {
    EXPECT_FALSE(watch.Step()) << step;
  }
  EXPECT_FALSE(watch.Step()) << "a check, and nothing saved";

  WriteFile(file, "{ }");
  Touch(file);
  for (int step = 1; step < LevelWatch::kStepsBetweenChecks; ++step) {
    EXPECT_FALSE(watch.Step()) << "between checks, step " << step;
  }
  EXPECT_TRUE(watch.Step()) << "the check after the save";
  // HasChanged looks at once, without counting steps. It finds nothing because the Step before it
  // has already taken the new state as the known one.
  EXPECT_FALSE(watch.HasChanged()) << "reported once";

  Touch(file);
  EXPECT_TRUE(watch.HasChanged()) << "the same text saved again";
  // Having no file is a state like any other: going away and coming back are one change each, and
  // asking again in between reports nothing.
  std::filesystem::remove(file);
  EXPECT_TRUE(watch.HasChanged()) << "a file gone";
  EXPECT_FALSE(watch.HasChanged());
  WriteFile(file, "{}");
  EXPECT_TRUE(watch.HasChanged()) << "and back";
}

TEST(LevelProblemsNotice, LaysOutEachProblemWholeWrappedAndCountsThoseThatDoNotFit) {
  const std::string longProblem =
      "level.json: $.layout[36].cost: expected a whole number of money from 0 to 1000000";
  // The newline that ends the last problem must not leave an empty line in the box.
  EXPECT_EQ(LevelProblemsNotice::Layout("level.json: $.seed: expected a number\n"),
            "level.json: $.seed: expected a number");
  // The break falls at a space and the rest is indented by two. The first line has 57 characters;
  // with " money" it would have 63.
  EXPECT_EQ(LevelProblemsNotice::Layout(longProblem),
            "level.json: $.layout[36].cost: expected a whole number of\n  money from 0 to 1000000");
  // With no space to break at, the word is cut at exactly the line width and its rest is indented
  // like any other.
  const std::string word(70, 'x');
  EXPECT_EQ(LevelProblemsNotice::Layout(word),
            std::string(LevelProblemsNotice::kLineWidth, 'x') + "\n  " +
                std::string(70 - LevelProblemsNotice::kLineWidth, 'x'));

  std::string many;
  for (int i = 0; i < 20; ++i) many += "level.json: $.layout[" + std::to_string(i) + "]: bad\n";
  const std::string shown = LevelProblemsNotice::Layout(many);
  // The last line has no newline, hence the 1 added. Problems 0 to 12 fill 13 lines and the
  // closing count takes the 14th, which leaves 20 - 13 = 7 to be counted.
  EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n') + 1,
            static_cast<long>(LevelProblemsNotice::kMaxLines));
  EXPECT_THAT(shown, HasSubstr("$.layout[12]: bad\n... and 7 more (all are in the log)"));
}

}  // namespace
}  // namespace sushi
