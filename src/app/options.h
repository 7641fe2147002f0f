#pragma once

#include <optional>
#include <string>

#include "app/application.h"

namespace sushi {

// The command line of the game.
struct Options {
  bool headless = false;
  double seconds = 10.0;
  bool hasSeconds = false;  // given on the command line
  std::optional<std::uint64_t> seed;
  std::string storePath;
  bool memoryStore = false;
  std::string scenarioPath;
  std::string levelPath;  // empty: the shipped level data
  std::string tracePath;
  std::string recordPath;
  std::string screenshotPath;
  int frames = 0;
  std::string framesOutPath;  // empty: no frames written out
  int framesOutEvery = 1;
  std::string fontPath;
  bool fullscreen = false;
  bool bot = false;                // the autoplay bot takes the stick
  std::string botReportPath;       // empty: no bot report file
  bool checkInvariants = false;    // the bot's run stops at the first broken invariant
  bool mute = false;               // the window plays no sound
  std::string soundRecordingPath;  // a headless run's sound, as a WAV file
  bool watch = false;              // the window reloads the level file when it is saved
};

// The message for a headless run without a length.
extern const char* const kHeadlessNeedsSeconds;

// Parses the command line. Returns -1 to go on, or the exit code to stop with (0 after --help,
// 2 for a bad command line, the code of every bad input, with the message already printed).
int ParseOptions(int argc, char** argv, Options& options);

}  // namespace sushi
