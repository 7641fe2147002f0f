#pragma once

#include <string>

namespace sushi {

class Application;
class Bot;
class InvariantChecker;

// The end of a run with the bot at the stick, headless or in the window.
class BotRun {
 public:
  // The exit code of a run whose bot stalled: it made no progress for ten simulated minutes.
  static constexpr int kStalledExitCode = 3;
  // The exit code when the report cannot be written.
  static constexpr int kReportExitCode = 1;
  // The exit code of a run that broke an invariant.
  static constexpr int kInvariantExitCode = 4;

  // Runs `app` headless with `bot` attached for `seconds` of simulated time, or less: the run
  // ends once the level is complete, the bot has stalled or (with a `checker`) an invariant
  // broke. Then as `Finish`.
  static int Headless(Application& app, Bot& bot, double seconds, const std::string& reportPath,
                      const InvariantChecker* checker = nullptr);
  // Prints the bot's summary and the invariant broken, if any, writes the bot's report as JSON
  // to `reportPath` (when not empty) and returns the run's exit code: 0, `kStalledExitCode`,
  // `kInvariantExitCode` or `kReportExitCode`.
  static int Finish(Bot& bot, const std::string& reportPath,
                    const InvariantChecker* checker = nullptr);
};

}  // namespace sushi
