// The window's frames written out for an animated picture: every K-th frame of a screenshot-paced
// run, numbered from 1, each the very frame a screenshot of that frame shows.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "picture.h"
#include "support/run_process.h"

namespace sushi {
namespace {

using testing::Picture;
using testing::ProcessResult;
using testing::RunProcess;
using testing::TempFolder;

// The game's executable in the window, leak checking off in the child (the GL driver keeps
// memory to the end).
ProcessResult RunWindowGame(const std::string& arguments) {
  return RunProcess("env ASAN_OPTIONS=detect_leaks=0 " + std::string(SUSHI_EXE) + " " + arguments);
}

TEST(FramesOut, EveryKthFrameIsWrittenNumberedFromOneAsTheScreenshotOfThatFrame) {
  TempFolder folder;
  const std::filesystem::path frames = folder / "frames";  // made by the run
  const std::string game = "--memory-store --seed 3 ";
  const ProcessResult run =
      RunWindowGame(game + "--frames 90 --frames-out " + frames.string() + " --frames-every 30");
  ASSERT_EQ(run.exitCode, 0) << run.output;

  for (const char* name : {"frame-000001.png", "frame-000002.png", "frame-000003.png"}) {
    EXPECT_TRUE(std::filesystem::exists(frames / name)) << name;
  }
  EXPECT_FALSE(std::filesystem::exists(frames / "frame-000004.png"));
  EXPECT_FALSE(std::filesystem::exists(frames / "frame-000000.png"));

  // The second picture is frame 60: what a screenshot run of 60 frames shows, pixel for pixel.
  const ProcessResult shot =
      RunWindowGame(game + "--frames 60 --screenshot " + (folder / "shot.png").string());
  ASSERT_EQ(shot.exitCode, 0) << shot.output;
  const Picture second = Picture::Load(frames / "frame-000002.png");
  const Picture screenshot = Picture::Load(folder / "shot.png");
  ASSERT_FALSE(second.IsEmpty());
  EXPECT_EQ(second.width, 540);
  EXPECT_EQ(second.height, 960);
  EXPECT_TRUE(second.rgb == screenshot.rgb) << "frame 60 written out differs from its screenshot";
  EXPECT_FALSE(second.rgb == Picture::Load(frames / "frame-000001.png").rgb)
      << "frames 30 and 60 are the same picture: the game did not move on between them";
}

TEST(FramesOut, AFolderThatCannotBeMadeIsNamedAndNothingRuns) {
  TempFolder folder;
  testing::WriteFile(folder / "taken", "a file, not a folder");
  const std::string path = (folder / "taken" / "frames").string();
  const ProcessResult run = RunWindowGame("--memory-store --frames 5 --frames-out " + path);
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.output.find("frames folder \"" + path + "\" cannot be made"), std::string::npos)
      << run.output;
}

}  // namespace
}  // namespace sushi
