// Saves that read but cannot stay the save, as a player would meet them: the game moves them aside
// at the start with one error line, plays on a new save, and the next start says nothing.

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "platform/store/sqlite_store.h"
#include "support/run_process.h"

namespace sushi {
namespace {

namespace fs = std::filesystem;

using ::testing::HasSubstr;
using testing::ProcessResult;
using testing::ReadFile;
using testing::RunProcess;
using testing::TempFolder;
using testing::WriteFile;

std::string GameCommand(const std::string& arguments) {
  return std::string(SUSHI_EXE) + " " + arguments;
}

// The texts of the trace's error lines.
std::vector<std::string> ErrorTexts(const fs::path& trace) {
  std::vector<std::string> texts;
  std::istringstream lines(ReadFile(trace));
  for (std::string line; std::getline(lines, line);) {
    const nlohmann::json event = nlohmann::json::parse(line);
    if (event["ev"] == "log" && event["kind"] == "error") texts.push_back(event["text"]);
  }
  return texts;
}

// Flips the bits `mask` of the byte at `offset` into the one place where `text` stands in the file.
void FlipBits(const fs::path& file, const std::string& text, size_t offset, char mask) {
  std::string bytes = ReadFile(file);
  const size_t at = bytes.find(text);
  ASSERT_NE(at, std::string::npos) << text;
  ASSERT_EQ(bytes.find(text, at + 1), std::string::npos) << text << " stands twice";
  bytes[at + offset] = static_cast<char>(bytes[at + offset] ^ mask);
  WriteFile(file, bytes);
}

TEST(DamagedSaveRun, ASaveThatReadsButCannotStayTheSaveIsMovedAsideWithOneLine) {
  struct Case {
    const char* name;
    const char* text;  // where the bit flips
    size_t offset;
    char mask;
    const char* said;  // what the error line says of the file
  };
  const Case cases[] = {
      // "dive_level" becomes "tive_level": the keys out of order.
      {"keys out of order", "dive_level", 0, 0x10, "cannot be read ("},
      // "kind = 'int'" becomes "kind = 'inu'": every int the game writes is refused.
      {"a broken check", "kind = 'int'", 10, 0x01, "refuses the game's writes ("},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const fs::path save = folder / "save.db";
    WriteFile(folder / "s.json", R"({ "store": { "money": 900, "dive_level": 2 } })");
    ProcessResult run = RunProcess(GameCommand("--headless --seconds 0.1 --store " + save.string() +
                                               " --scenario " + (folder / "s.json").string()));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    FlipBits(save, c.text, c.offset, c.mask);
    const std::string damaged = ReadFile(save);

    const fs::path trace = folder / "t.jsonl";
    run = RunProcess(GameCommand("--headless --seconds 0.2 --store " + save.string() + " --trace " +
                                 trace.string()));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::vector<std::string> errors = ErrorTexts(trace);
    ASSERT_EQ(errors.size(), 1u) << run.output;
    EXPECT_THAT(errors[0], HasSubstr(c.said));
    EXPECT_THAT(errors[0], HasSubstr("and started a new save"));
    std::vector<fs::path> aside;
    for (const auto& entry : fs::directory_iterator(folder.path())) {
      if (entry.path().filename().string().rfind("save.db.damaged-", 0) == 0) {
        aside.push_back(entry.path());
      }
    }
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFile(aside[0]), damaged) << "the old file was changed";

    // The next start finds the new save, which takes the game's writes, and says nothing.
    run = RunProcess(GameCommand("--headless --seconds 0.2 --store " + save.string() + " --trace " +
                                 trace.string()));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(ErrorTexts(trace).empty()) << ReadFile(trace);
    SqliteStore::OpenResult opened = SqliteStore::Open(save);
    ASSERT_NE(opened.store, nullptr) << opened.message;
    EXPECT_EQ(opened.message, "");
  }
}

}  // namespace
}  // namespace sushi
