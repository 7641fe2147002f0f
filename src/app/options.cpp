#include "app/options.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include <fmt/format.h>

#include "platform/engine.h"

namespace sushi {

namespace {

// The most seconds a headless run takes: its frames are counted in 64 bits, with room to spare.
constexpr double kMaxSeconds = static_cast<double>(std::int64_t{1} << 52) * Engine::kFixedStep;

// A number of seconds the headless runner can count in frames: finite, at least 0, not past
// `kMaxSeconds` (NaN and 1e300 would otherwise pass as a number and run nothing).
std::string CheckSeconds(const std::string& input) {
  double seconds = 0.0;
  if (!CLI::detail::lexical_cast(input, seconds)) return "expected a number of seconds";
  if (!std::isfinite(seconds) || seconds < 0.0 || seconds > kMaxSeconds) {
    return fmt::format("expected a finite number of seconds from 0 to {:.0f}", kMaxSeconds);
  }
  return {};
}

}  // namespace

const char* const kHeadlessNeedsSeconds =
    "--headless needs --seconds N: the number of simulated seconds to run (for example --seconds "
    "60)";

int ParseOptions(int argc, char** argv, Options& options) {
  CLI::App cli{"Sushi Dive: run a sushi restaurant and dive for its fish."};
  cli.add_flag("--headless", options.headless,
               "Run without a window, at a fixed 1/60 s step; needs --seconds N");
  auto* seconds =
      cli.add_option("--seconds", options.seconds, "Simulated seconds of a headless run")
          ->check(CLI::Validator(CheckSeconds, "SECONDS"));
  cli.add_option("--seed", options.seed, "Seed of the game's random numbers");
  auto* store = cli.add_option("--store", options.storePath, "The save file to use");
  auto* memory =
      cli.add_flag("--memory-store", options.memoryStore, "Keep the save in memory only");
  store->excludes(memory);
  memory->excludes(store);
  cli.add_option("--scenario", options.scenarioPath, "A scenario file: store contents and input")
      ->check(CLI::ExistingFile);
  cli.add_option("--level", options.levelPath, "The level data file (default: the shipped one)")
      ->check(CLI::ExistingFile);
  cli.add_option("--trace", options.tracePath, "Write the run's events as JSON lines to this file");
  auto* record = cli.add_option("--record", options.recordPath,
                                "Record the game played in the window to this file, frame by "
                                "frame, to replay with --headless --scenario FILE");
  cli.add_option("--screenshot", options.screenshotPath,
                 "Open the window, run --frames frames and save the last one as a PNG");
  cli.add_option("--frames", options.frames, "Frames to run before the screenshot")
      ->check(CLI::PositiveNumber);
  auto* framesOut = cli.add_option("--frames-out", options.framesOutPath,
                                   "Run --frames frames as a screenshot run does and write "
                                   "frames into this folder as frame-000001.png, ...");
  cli.add_option("--frames-every", options.framesOutEvery,
                 "Write every K-th frame with --frames-out (default 1: every frame)")
      ->check(CLI::PositiveNumber)
      ->needs(framesOut);
  cli.add_option("--font", options.fontPath, "The font file for the game's texts");
  cli.add_flag("--fullscreen", options.fullscreen, "Start in fullscreen");
  auto* bot =
      cli.add_flag("--bot", options.bot, "The autoplay bot plays from whatever the save holds");
  cli.add_option("--bot-report", options.botReportPath,
                 "Write the bot's report as JSON to this file (needs --bot)")
      ->needs(bot);
  cli.add_flag("--check-invariants", options.checkInvariants,
               "Check the game's invariants after every frame and stop at the first break "
               "(needs --bot)")
      ->needs(bot);
  cli.add_flag("--mute", options.mute, "Play no sound in the window");
  cli.add_option("--record-sound", options.soundRecordingPath,
                 "Write the sound of a headless run to this WAV file");
  cli.add_flag("--watch", options.watch,
               "Reload the level file in the running window whenever it is saved");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // The parser prints the help or the problem; any problem exits with the one code.
    return cli.exit(e) == 0 ? 0 : 2;
  }
  if (!options.screenshotPath.empty() && options.frames <= 0) {
    std::fprintf(stderr, "--screenshot needs --frames N (a number of frames to run first)\n");
    return 2;
  }
  if (framesOut->count() > 0 && options.frames <= 0) {
    std::fprintf(stderr, "--frames-out needs --frames N (the number of frames to run)\n");
    return 2;
  }
  options.hasSeconds = seconds->count() > 0;
  // A headless run has no end of its own: without a length it would run nothing, or for ever. A
  // recording's replay runs as long as the recording (checked once the scenario is read).
  if (options.headless && !options.hasSeconds && options.scenarioPath.empty()) {
    std::fprintf(stderr, "%s\n", kHeadlessNeedsSeconds);
    return 2;
  }
  if (record->count() > 0 && options.headless) {
    std::fprintf(stderr,
                 "--record records what a player does in the window: a headless run has no "
                 "player (replay a recording with --headless --scenario FILE)\n");
    return 2;
  }
  if (record->count() > 0 && !options.scenarioPath.empty()) {
    std::fprintf(stderr,
                 "--record records a player's own input: it cannot be combined with --scenario, "
                 "whose walks and sticks a recording would not hold\n");
    return 2;
  }
  if (!options.soundRecordingPath.empty() && !options.headless) {
    std::fprintf(stderr, "--record-sound needs --headless: the window plays its sound aloud\n");
    return 2;
  }
  // A recording names one level file's identity for the whole run: a level swapped in midway
  // would replay against the wrong one.
  if (options.watch && (options.headless || record->count() > 0)) {
    std::fprintf(stderr, "--watch reloads the level in the window: it cannot be combined with %s\n",
                 options.headless ? "--headless (a scenario's \"level\" entry swaps the level "
                                    "in a headless run)"
                                  : "--record, whose replay plays one level file throughout");
    return 2;
  }
  if (options.headless && !options.screenshotPath.empty()) {
    std::fprintf(stderr, "--screenshot needs the window: it cannot be combined with --headless\n");
    return 2;
  }
  if (options.headless && framesOut->count() > 0) {
    std::fprintf(stderr, "--frames-out needs the window: it cannot be combined with --headless\n");
    return 2;
  }
  return -1;
}

}  // namespace sushi
