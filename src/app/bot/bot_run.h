#pragma once

#include <string>

namespace sushi {

class Application;
class Bot;

// The end of a run with the bot at the stick, headless or in the window.
class BotRun {
 public:
  // The exit code of a run whose bot stalled: it made no progress for ten simulated minutes.
  static constexpr int kStalledExitCode = 3;
  // The exit code when the report cannot be written.
  static constexpr int kReportExitCode = 1;

  // Runs `app` headless with `bot` attached for `seconds` of simulated time, or less: the run
  // ends once the level is complete or the bot has stalled. Then as `Finish`.
  static int Headless(Application& app, Bot& bot, double seconds, const std::string& reportPath);
  // Prints the bot's summary, writes its report as JSON to `reportPath` (when not empty) and
  // returns the run's exit code: 0, `kStalledExitCode` or `kReportExitCode`.
  static int Finish(Bot& bot, const std::string& reportPath);
};

}  // namespace sushi
