/*
 * Runs the built game as a separate process and judges it from outside, by its exit code, its
 * printed output, the trace and the files it leaves behind. A test builds a command line, hands it
 * to RunProcess, checks the exit code first and only then reads results back, through the trace
 * helpers, as plain text or by opening the save with SqliteStore. The trace holds one JSON object
 * per line, stamped with frame and time, and 60 frames make a second. Where a test starts the game
 * several times on one save, the order of the runs matters, since the save file carries state
 * between them.
 */
#include <gmock/gmock.h>
#include <unistd.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/store/sqlite_store.h"
#include "support/run_process.h"

namespace sushi {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using testing::ProcessResult;
using testing::ReadFile;
using testing::RunProcess;
using testing::TempFolder;
using testing::WriteFile;

// The arguments are appended as they stand, without quoting, so callers put the spaces between
// options themselves.
std::string Sushi(const std::string& arguments) {
  return std::string(SUSHI_EXE) + " " + arguments;
}

// GoogleTest builds a new fixture object for each test, so a save or trace made in one test is not
// seen by another. Within a test, runs given the same Path share the file.
class HeadlessRun : public ::testing::Test {
 protected:
  TempFolder folder;
  std::string Path(const std::string& name) { return (folder / name).string(); }
};

// The player's position as the trace shows it saved, frame by frame.
struct SavedPosition {
  std::int64_t frame = 0;
  // An axis that was not saved in this frame stays 0.
  float x = 0, y = 0, z = 0;
};

// Merges the separate saves of the axes into one entry per frame: position_x, position_y and
// position_z saved at frame 60 become a single entry, and the next position save at frame 120
// opens a second one. A line that is not JSON makes parse throw, which fails the test.
std::vector<SavedPosition> SavedPositions(const std::filesystem::path& trace) {
  std::vector<SavedPosition> saved;
  std::istringstream lines(ReadFile(trace));
  for (std::string line; std::getline(lines, line);) {
    const nlohmann::json event = nlohmann::json::parse(line);
    // The event is const, so [] may only be used for a key that is present. Every line must
    // therefore have "ev", and the other keys are read only once the line is known to be a
    // store.set.
    if (event["ev"] != "store.set") continue;
    const std::string key = event["key"];
    // rfind with position 0 can match only at the very start, so this keeps the keys that begin
    // with position_.
    if (key.rfind("position_", 0) != 0) continue;
    const std::int64_t frame = event["frame"];
    // Only the last entry is compared, which is enough because the saves of one frame follow each
    // other in the trace.
    if (saved.empty() || saved.back().frame != frame) saved.push_back({frame});
    // The conditional below picks the member to assign to. A key that ends in neither x nor y
    // lands in z.
    const float value = event["value"];
    (key == "position_x"   ? saved.back().x
     : key == "position_y" ? saved.back().y
                           : saved.back().z) = value;
  }
  return saved;
}

TEST_F(HeadlessRun, RunsTheLandSceneAndWritesATrace) {
  const ProcessResult run =
      RunProcess(Sushi("--headless --seconds 1 --memory-store --trace " + Path("t.jsonl")));
  // Fatal on purpose: after a failed run the trace proves nothing, and the game's own output says
  // why it stopped.
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::string trace = ReadFile(folder / "t.jsonl");
  // Compared as text, so the order of the keys and the form of the numbers, 0.0 and not 0, are
  // checked as well.
  EXPECT_THAT(trace, HasSubstr(R"({"frame":0,"t":0.0,"ev":"scene.load","name":"Game"})"));
  EXPECT_THAT(trace, HasSubstr(R"({"frame":0,"t":0.0,"ev":"scene.active","name":"Game"})"));
}

TEST_F(HeadlessRun, SameScenarioGivesAByteIdenticalTrace) {
  // The seed is fixed and the runs use the memory store, so neither chance nor an earlier save can
  // make the two traces differ.
  WriteFile(folder / "s.json", R"({ "seed": 7, "store": { "money": 900 },
      "input": [ { "at": 0.5, "stick": [1, 0] }, { "at": 1.0, "press": "UpgradeSpeed" },
                 { "at": 1.5, "stick": [0, 0] } ] })");
  for (const char* name : {"a.jsonl", "b.jsonl"}) {
    const ProcessResult run = RunProcess(Sushi("--headless --seconds 3 --memory-store --scenario " +
                                               Path("s.json") + " --trace " + Path(name)));
    ASSERT_EQ(run.exitCode, 0) << run.output;
  }
  const std::string a = ReadFile(folder / "a.jsonl");
  // Two empty traces would also be equal, so the comparison below means something only with this
  // check.
  EXPECT_FALSE(a.empty());
  EXPECT_EQ(a, ReadFile(folder / "b.jsonl"));
  // The card of a closed panel cannot be pressed: a log line, in the trace too.
  EXPECT_THAT(a, HasSubstr(R"(no control named \"UpgradeSpeed\" can be pressed now)"));
}

TEST_F(HeadlessRun, BadInputStopsBeforeTheSaveIsTouched) {
  // The seed must be a number; the message is expected to give both the file and the path inside
  // it, $.seed.
  WriteFile(folder / "broken.json", R"({ "seed": "seven" })");
  struct Case {
    std::string arguments;
    std::string expected;
  };
  WriteFile(folder / "level.json", R"({ "products": 5 })");
  // 1e309 is past the largest double, about 1.8e308, so it already fails while the JSON is being
  // read.
  WriteFile(folder / "huge.json", R"({ "store": { "money": 1e309 } })");
  // Brackets nested 200000 deep would exhaust the stack of a reader that recurses without a limit;
  // a message about the depth is expected instead.
  WriteFile(folder / "deep.json", std::string(200000, '[') + std::string(200000, ']'));
  // The largest float is about 3.4028e38, so f just fits and g does not. The error must name g,
  // which shows that the limit is not drawn too low.
  WriteFile(folder / "far.json", R"({ "store": { "f": 3.4e38, "g": 1e39 } })");
  // Every command already has --seconds 1 and --store, so a case repeats --seconds with a bad
  // value, and the last one sets --memory-store against --store.
  const std::vector<Case> cases = {
      {"--scenario " + Path("broken.json"), "broken.json: $.seed"},
      {"--level " + Path("level.json"), "level.json: $.products"},
      {"--level " + Path("no-level.json"), "no-level.json"},
      {"--scenario " + Path("missing.json"), "missing.json"},
      {"--speed 3", "--speed"},
      {"--seconds -1", "--seconds"},
      {"--seconds nan", "--seconds"},
      {"--seconds inf", "--seconds"},
      {"--seconds 1e300", "--seconds"},
      {"--scenario " + Path("huge.json"), "huge.json: $: not valid JSON"},
      {"--scenario " + Path("deep.json"), "deep.json: $: nested deeper than"},
      {"--scenario " + Path("far.json"), "far.json: $.store.g: number out of the range of a float"},
      {"--memory-store", "excludes"},
  };
  for (const auto& c : cases) {
    const ProcessResult run =
        RunProcess(Sushi("--headless --seconds 1 --store " + Path("save.db") + " " + c.arguments));
    EXPECT_EQ(run.exitCode, 2) << "bad input: " << c.arguments;
    EXPECT_THAT(run.output, HasSubstr(c.expected)) << c.arguments;
    // Checked for each case, since one bad input that got as far as opening the store would leave
    // the file for the cases after it.
    EXPECT_FALSE(std::filesystem::exists(folder / "save.db")) << c.arguments;
  }
}

TEST_F(HeadlessRun, AnotherLevelFileIsPlayed) {
  nlohmann::json level = nlohmann::json::parse(
      ReadFile(std::filesystem::path(SUSHI_TESTS_DIR) / ".." / "assets" / "level.json"));
  // Starts from the shipped level and moves only the land spawn, so a different starting place can
  // come from nothing but the file given with --level.
  for (auto& entry : level["layout"]) {
    if (entry["kind"] == "spawn" && entry["scene"] == "land") entry["position"] = {2.5, 0, 1.5};
  }
  WriteFile(folder / "level.json", level.dump());
  const ProcessResult run = RunProcess(Sushi("--headless --seconds 1.5 --memory-store --level " +
                                             Path("level.json") + " --trace " + Path("t.jsonl")));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::vector<SavedPosition> saved = SavedPositions(folder / "t.jsonl");
  // 1.5 s is 90 frames, and the position is saved every 60, so exactly one save fits.
  ASSERT_EQ(saved.size(), 1u);
  // 2.5 and 1.5 have exact binary forms, and without input the player stays at the spawn, so exact
  // equality is fair.
  EXPECT_EQ(saved[0].x, 2.5f);
  EXPECT_EQ(saved[0].z, 1.5f);
}

TEST_F(HeadlessRun, TheWalkIsSavedOnceASecondAndTheNextRunStartsWhereItEnded) {
  // The stick is held to the right from 0 to 2 s and then released.
  WriteFile(folder / "walk.json", R"({ "input": [ { "at": 0, "stick": [1, 0] },
                                                  { "at": 2, "stick": [0, 0] } ] })");
  ProcessResult run =
      RunProcess(Sushi("--headless --seconds 2.5 --store " + Path("save.db") + " --scenario " +
                       Path("walk.json") + " --trace " + Path("walk.jsonl")));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::vector<SavedPosition> walked = SavedPositions(folder / "walk.jsonl");
  // 2.5 s is 150 frames: saves fall on frames 60 and 120, and the next would be due at 180.
  ASSERT_EQ(walked.size(), 2u);
  EXPECT_EQ(walked[0].frame, 60);
  EXPECT_EQ(walked[1].frame, 120);
  EXPECT_GT(walked[1].x, walked[0].x + 1.0f) << "walking to the right";
  // The stick has no second component, so z must not drift at all.
  EXPECT_EQ(walked[1].z, walked[0].z);

  // No scenario this time: the save file is the only thing that can bring the position over from
  // the first run.
  run = RunProcess(Sushi("--headless --seconds 1.5 --store " + Path("save.db") + " --trace " +
                         Path("rest.jsonl")));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::vector<SavedPosition> rested = SavedPositions(folder / "rest.jsonl");
  ASSERT_EQ(rested.size(), 1u);
  // It starts, and stands, where the first run last saved it.
  EXPECT_EQ(rested[0].x, walked[1].x);
  EXPECT_EQ(rested[0].z, walked[1].z);
}

TEST_F(HeadlessRun, ScenarioStoreContentsReachTheSaveFile) {
  WriteFile(folder / "s.json", R"({ "store": { "money": 900, "position_x": 1.5 } })");
  ProcessResult run = RunProcess(Sushi("--headless --seconds 0.5 --store " + Path("save.db") +
                                       " --scenario " + Path("s.json")));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  // The second run gets no scenario, so the values must come through a plain start and finish as
  // well. Half a second is also shorter than the interval between position saves, so position_x is
  // not overwritten.
  run = RunProcess(Sushi("--headless --seconds 0.5 --store " + Path("save.db")));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  SqliteStore::OpenResult opened = SqliteStore::Open(folder / "save.db");
  ASSERT_NE(opened.store, nullptr) << opened.message;
  EXPECT_EQ(opened.store->GetInt("money"), 900);
  EXPECT_EQ(opened.store->GetFloat("position_x"), 1.5f);
}

TEST_F(HeadlessRun, DamagedSaveIsMovedAsideAndTheGameGoesOn) {
  // 4096 bytes of x lack the header that an SQLite database begins with.
  WriteFile(folder / "save.db", std::string(4096, 'x'));
  const ProcessResult run = RunProcess(
      Sushi("--headless --seconds 0.2 --store " + Path("save.db") + " --trace " + Path("t.jsonl")));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  bool movedAside = false;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    const std::string name = entry.path().filename().string();
    // The final dot in the prefix leaves out the new save.db itself, and the wal and shm files
    // that SQLite keeps beside a database are skipped.
    if (name.rfind("save.db.", 0) == 0 && name.find("wal") == std::string::npos &&
        name.find("shm") == std::string::npos) {
      // The bytes must be the old ones: the damaged file is kept as it was, not rewritten.
      movedAside = movedAside || ReadFile(entry.path()) == std::string(4096, 'x');
    }
  }
  EXPECT_TRUE(movedAside);
  EXPECT_THAT(ReadFile(folder / "t.jsonl"), HasSubstr(R"("kind":"error")"));
}

// Changes the first `from` in the file to `to`, of the same length.
void ReplaceBytes(const std::filesystem::path& file, const std::string& from,
                  const std::string& to) {
  // Equal lengths matter because an SQLite file finds its content by offsets; a longer or shorter
  // text would shift everything after it and cause a different kind of damage.
  std::string bytes = ReadFile(file);
  const size_t at = bytes.find(from);
  // ASSERT leaves only this function, which has to return void for it. The failure is recorded,
  // and the caller carries on.
  ASSERT_NE(at, std::string::npos) << from;
  bytes.replace(at, from.size(), to);
  WriteFile(file, bytes);
}

// Every line of the trace is a JSON object; returns the texts of its log lines.
std::vector<std::string> LogTexts(const std::filesystem::path& trace) {
  std::vector<std::string> texts;
  std::istringstream lines(ReadFile(trace));
  for (std::string line; std::getline(lines, line);) {
    // The last argument turns exceptions off: a bad line gives a discarded value, which is not an
    // object, so it is reported with its text and the loop goes on.
    const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
    EXPECT_TRUE(event.is_object()) << line;
    if (event.is_object() && event["ev"] == "log") texts.push_back(event["text"]);
  }
  return texts;
}

TEST_F(HeadlessRun, ADamagedSaveWhoseMessageIsNotUtf8IsMovedAsideAndTraced) {
  // damage is applied to a save that the game itself has just made, between its two runs.
  struct Case {
    const char* name;
    std::string file;
    std::function<void(const std::filesystem::path&)> damage;
  };
  const std::vector<Case> cases = {
      // SQLite's message quotes the raw bytes of the damaged table definition.
      {"raw bytes in the file", "save.db",
       [](const std::filesystem::path& file) {
         ReplaceBytes(file, "value BETWEEN", "val\xff\xfe BETWEEN");
       }},
      {"a path that is not UTF-8", "save\xff.db",
       [](const std::filesystem::path& file) { WriteFile(file, std::string(4096, 'x')); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A folder for each case, so that a save moved aside in one cannot turn up in the next.
    TempFolder runFolder;
    const std::filesystem::path save = runFolder / c.file;
    ProcessResult run = RunProcess(Sushi("--headless --seconds 0.1 --store " + save.string()));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    c.damage(save);

    const std::filesystem::path trace = runFolder / "t.jsonl";
    run = RunProcess(
        Sushi("--headless --seconds 0.2 --store " + save.string() + " --trace " + trace.string()));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::vector<std::string> texts = LogTexts(trace);
    // Fatal because texts[0] is read next; the message about the save must be the first log line
    // of the run.
    ASSERT_FALSE(texts.empty());
    EXPECT_THAT(texts[0], HasSubstr("and started a new save"));
    EXPECT_THAT(texts[0], HasSubstr("\xef\xbf\xbd"));  // U+FFFD where the bad bytes were
  }
}

// SQLite reports this damage as a plain error, not as damage; the game once left the file in place
// and exited on every start.
TEST_F(HeadlessRun, ASaveSQLiteCannotMakeSenseOfIsMovedAsideAtTheDefaultPathToo) {
  // Set in front of the command, the variable applies to that run alone and moves the default save
  // place into the test's folder. No --store is given, so the default path is what gets tested.
  const std::string env = "XDG_DATA_HOME=" + folder.path().string() + " ";
  ProcessResult run = RunProcess(env + Sushi("--headless --seconds 0.1"));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::filesystem::path save = folder / "sushi" / "save.db";
  // The new name has the same length but is no function SQLite knows, so the file keeps its layout
  // while the table definition in it stops making sense.
  ReplaceBytes(save, "typeof(value)", "typeog(value)");

  // The first start has to move the save aside, and the second has to open the new one without
  // trouble.
  for (int start = 0; start < 2; ++start) {
    run = RunProcess(env + Sushi("--headless --seconds 0.1 --trace " + Path("t.jsonl")));
    ASSERT_EQ(run.exitCode, 0) << run.output;
  }
  int aside = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder / "sushi")) {
    const std::string name = entry.path().filename().string();
    const bool isCompanion =
        name.find("-wal") != std::string::npos || name.find("-shm") != std::string::npos;
    // The condition adds 1 or 0. Companion files may be moved along with the save and must not
    // count as further saves.
    aside += name.rfind("save.db.damaged-", 0) == 0 && !isCompanion;
  }
  EXPECT_EQ(aside, 1);  // moved once; the second start found the new save
  for (const std::string& text : LogTexts(folder / "t.jsonl")) {
    EXPECT_THAT(text, Not(HasSubstr("save file")));
  }
}

TEST_F(HeadlessRun, UnwritableSaveFolderIsAClearErrorAtStart) {
  // A plain file stands where the path needs a folder, so afile/sub cannot be created.
  WriteFile(folder / "afile", "not a folder");
  const ProcessResult run =
      RunProcess(Sushi("--headless --seconds 0.2 --store " + Path("afile/sub/save.db")));
  EXPECT_NE(run.exitCode, 0);
  EXPECT_THAT(run.output, HasSubstr("afile"));
  // A crash caught by the sanitizer would also give a nonzero exit code, so that way of failing is
  // ruled out separately.
  EXPECT_THAT(run.output, Not(HasSubstr("AddressSanitizer")));
}

TEST_F(HeadlessRun, HelpListsEveryOption) {
  const ProcessResult run = RunProcess(Sushi("--help"));
  EXPECT_EQ(run.exitCode, 0);
  // The list is kept by hand: a new option is checked only once it is added here.
  for (const char* option :
       {"--headless", "--seconds", "--seed", "--store", "--memory-store", "--scenario", "--trace",
        "--screenshot", "--frames", "--level", "--font", "--fullscreen"}) {
    EXPECT_THAT(run.output, HasSubstr(option));
  }
}

TEST(HeadlessGameStart, AnnouncesTheGameOnceAtOneSecondWithTheDiveLevel) {
  TempFolder folder;
  struct Case {
    std::string scenario;
    int level;
  };
  // An empty scenario gives level 0; the other case puts a dive level of 2 in the store before the
  // game starts.
  for (const Case& c : {Case{"{}", 0}, Case{R"({"store": {"dive_level": 2}})", 2}}) {
    WriteFile(folder / "s.json", c.scenario);
    const ProcessResult run = RunProcess(Sushi("--headless --seconds 3 --memory-store --scenario " +
                                               (folder / "s.json").string() + " --trace " +
                                               (folder / "t.jsonl").string()));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string trace = ReadFile(folder / "t.jsonl");
    // Frame 60 is 1.0 s. The closing brace ends the number, so level 2 would not match 20.
    const std::string started =
        R"({"frame":60,"t":1.0,"ev":"sdk.started","level":)" + std::to_string(c.level) + "}";
    EXPECT_THAT(trace, HasSubstr(started));
    // The first and the last occurrence being the same place means that there is only one.
    EXPECT_EQ(trace.find("sdk.started"), trace.rfind("sdk.started"));
    EXPECT_THAT(trace,
                HasSubstr(R"("ev":"log","kind":"info","text":")" + std::to_string(c.level) + "\""));
  }
}

}  // namespace
}  // namespace sushi

namespace sushi {
namespace {

// The run lasts 1.5 s so that it passes the one-second mark where the game start is announced. The
// whole file is compared, so a second notification would fail the test too.
TEST(HeadlessPublisher, NotificationsGoToAFileInTheSaveFolder) {
  testing::TempFolder folder;
  const testing::ProcessResult run =
      testing::RunProcess(std::string(SUSHI_EXE) + " --headless --seconds 1.5 --store " +
                          (folder / "save.db").string());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(testing::ReadFile(folder / "publisher.jsonl"),
            "{\"event\":\"game_started\",\"level\":0}\n");
}

TEST(HeadlessPublisher, AFileThatCannotBeWrittenIsReportedAndTheGameGoesOn) {
  testing::TempFolder folder;
  // A folder with the file's name makes opening it for writing fail whatever rights the user has,
  // which removing write permission would not do for root.
  std::filesystem::create_directory(folder / "publisher.jsonl");
  const testing::ProcessResult run = testing::RunProcess(
      std::string(SUSHI_EXE) + " --headless --seconds 1.5 --store " +
      (folder / "save.db").string() + " --trace " + (folder / "t.jsonl").string());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_THAT(run.output, HasSubstr("publisher.jsonl could not be opened"));
  const std::string trace = testing::ReadFile(folder / "t.jsonl");
  // The announcement still happens in the game when the file cannot take it; only an error is
  // added to the trace.
  EXPECT_THAT(trace, HasSubstr(R"("ev":"sdk.started","level":0)"));
  EXPECT_THAT(trace, HasSubstr(R"("kind":"error")"));
}

}  // namespace
}  // namespace sushi
