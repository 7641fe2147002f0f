#include <gmock/gmock.h>

#include <sstream>
#include <string>

#include "support/run_process.h"
#include "support/temp_folder.h"

// The bot in the window: a screenshot run with --bot plays as the headless bot run of its frames,
// fed before each step in the same way, so the demo a person watches is the game the tests read.

namespace sushi {
namespace {

using ::testing::HasSubstr;
using testing::ReadFile;
using testing::RunProcess;
using testing::TempFolder;

// 15 s of a new game: the bot buys the first field and cards, and dives.
constexpr int kBotFrames = 900;

TEST(WindowBot, AScreenshotRunWithTheBotPlaysAsTheHeadlessBotRunOfItsFrames) {
  TempFolder folder;
  // Leak checking stays off in the windowed child: the system's GL driver keeps memory to the end.
  const testing::ProcessResult window = RunProcess(
      "env ASAN_OPTIONS=detect_leaks=0 " + std::string(SUSHI_EXE) + " --bot" + " --screenshot " +
      (folder / "w.png").string() + " --frames " + std::to_string(kBotFrames) + " --trace " +
      (folder / "w.jsonl").string() + " --memory-store");
  ASSERT_EQ(window.exitCode, 0) << window.output;
  EXPECT_THAT(window.output, HasSubstr("bought Second Counter Field"));

  const testing::ProcessResult headless =
      RunProcess(std::string(SUSHI_EXE) + " --headless --bot --memory-store --seconds " +
                 std::to_string(kBotFrames / 60.0) + " --trace " + (folder / "h.jsonl").string());
  ASSERT_EQ(headless.exitCode, 0) << headless.output;

  const std::string windowTrace = ReadFile(folder / "w.jsonl");
  const std::string headlessTrace = ReadFile(folder / "h.jsonl");
  EXPECT_THAT(headlessTrace, HasSubstr(R"("ev":"field.purchased")"));
  EXPECT_THAT(headlessTrace, HasSubstr(R"("ev":"upgrade")"));
  EXPECT_THAT(headlessTrace, HasSubstr(R"("ev":"player.dive")"));
  std::istringstream a(windowTrace);
  std::istringstream b(headlessTrace);
  std::string lineA;
  std::string lineB;
  for (int line = 1; std::getline(a, lineA); ++line) {
    ASSERT_TRUE(std::getline(b, lineB)) << "the headless trace ends before line " << line;
    ASSERT_EQ(lineA, lineB) << "line " << line;
  }
  EXPECT_FALSE(std::getline(b, lineB)) << "the headless trace goes on: " << lineB;
}

}  // namespace
}  // namespace sushi
