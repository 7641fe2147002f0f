// The command line of a run that writes the window's frames out: what it needs, and what it
// cannot be combined with, refused before anything runs.

#include <gmock/gmock.h>

#include <filesystem>
#include <string>

#include "support/run_process.h"

namespace sushi {
namespace {

using ::testing::HasSubstr;
using testing::ProcessResult;
using testing::RunProcess;
using testing::TempFolder;

TEST(FramesOutOption, IsRefusedWithTheReasonWhereItCannotRun) {
  struct Case {
    const char* arguments;
    const char* says;
  };
  const Case cases[] = {
      {"--frames-out FRAMES", "--frames-out needs --frames N"},
      {"--frames-out FRAMES --frames 0", "--frames"},
      {"--frames-out FRAMES --frames 10 --frames-every 0", "--frames-every"},
      {"--frames 10 --frames-every 2", "--frames-every requires --frames-out"},
      {"--headless --seconds 1 --frames-out FRAMES --frames 10",
       "--frames-out needs the window: it cannot be combined with --headless"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    TempFolder folder;
    std::string arguments = c.arguments;
    const std::string frames = (folder / "frames").string();
    if (const auto at = arguments.find("FRAMES"); at != std::string::npos) {
      arguments.replace(at, 6, frames);
    }
    const ProcessResult run = RunProcess(std::string(SUSHI_EXE) + " --memory-store " + arguments);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_THAT(run.output, HasSubstr(c.says));
    EXPECT_FALSE(std::filesystem::exists(frames)) << "the refused run made its folder";
  }
}

}  // namespace
}  // namespace sushi
