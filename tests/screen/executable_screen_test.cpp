/*
 * Starts the built game as a child process and judges it by its exit code and printed text, plus
 * the PNG it saves in the screenshot run. Each test hands RunGame its environment changes and
 * arguments, and RunGame collects both output streams through a pipe. The failure tests require a
 * non-zero code and a particular message.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "picture.h"

namespace sushi {
namespace {

using testing::Picture;

struct Result {
  // Stays -1 when the pipe cannot be opened. That also counts as non-zero, so the failure tests
  // check the message too.
  int exitCode = -1;
  std::string output;  // standard output and error together
};

// Runs the game's executable with `arguments`. Leak checking stays off in the child: the system's
// GL driver keeps memory to the end, which is not what these tests are about.
Result RunGame(const std::string& environment, const std::string& arguments) {
  const std::string command = "env " + environment + " ASAN_OPTIONS=detect_leaks=0 " + SUSHI_EXE +
                              " " + arguments + " 2>&1";
  Result result;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  std::array<char, 512> buffer{};
  while (fgets(buffer.data(), buffer.size(), pipe) != nullptr) result.output += buffer.data();
  // The loop has read to end of file; pclose then waits for the command and returns a wait status,
  // not a plain exit code.
  const int status = pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

TEST(Executable, ScreenshotRunWritesTheLastFrameAndExits) {
  const auto path = testing::TempPath("game.png");
  const Result result =
      RunGame("", "--screenshot " + path.string() + " --frames 3 --memory-store --seed 1");
  ASSERT_EQ(result.exitCode, 0) << result.output;
  const Picture picture = Picture::Load(path);
  ASSERT_FALSE(picture.IsEmpty()) << "no PNG at " << path;
  EXPECT_EQ(picture.width, 540);
  EXPECT_EQ(picture.height, 960);
  std::filesystem::remove(path);
}

TEST(Executable, WithoutADisplayItSaysToRunHeadless) {
  const Result result = RunGame("-u DISPLAY -u WAYLAND_DISPLAY", "--frames 1 --memory-store");
  EXPECT_NE(result.exitCode, 0);
  EXPECT_NE(result.output.find("--headless"), std::string::npos) << result.output;
}

TEST(Executable, MissingFontIsAClearErrorBeforeAnyWindowOpens) {
  // The second pass has no display, so opening a window before checking the font would fail with
  // another message.
  for (const char* environment : {"", "-u DISPLAY -u WAYLAND_DISPLAY"}) {
    SCOPED_TRACE(environment);
    const Result result =
        RunGame(environment, "--frames 1 --memory-store --font /nonexistent/Font.ttf");
    EXPECT_NE(result.exitCode, 0);
    EXPECT_NE(result.output.find("font \"/nonexistent/Font.ttf\" cannot be read"),
              std::string::npos)
        << result.output;
  }
}

}  // namespace
}  // namespace sushi
