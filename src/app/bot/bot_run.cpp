/*
 * Steps the game with a bot attached until time runs out or there is cause to stop, then prints
 * the outcome and picks one exit code.
 */
#include "app/bot/bot_run.h"

#include <cstdint>
#include <cstdio>
#include <fstream>

#include "app/application.h"
#include "app/bot/bot.h"
#include "app/invariants/invariant_checker.h"
#include "platform/frame_clock.h"

namespace sushi {

int BotRun::Headless(Application& app, Bot& bot, double seconds, const std::string& reportPath,
                     const InvariantChecker* checker) {
  const std::int64_t steps = FrameClock::StepsIn(seconds);
  for (std::int64_t i = 0; i < steps && !bot.IsDone(); ++i) {
    app.Step();
    if (checker != nullptr && checker->broken()) break;
  }
  app.Finish();
  return Finish(bot, reportPath, checker);
}

int BotRun::Finish(Bot& bot, const std::string& reportPath, const InvariantChecker* checker) {
  bot.Finish();
  std::fputs(bot.report().Summary().c_str(), stdout);
  // Worked out once, because the message is printed before the report is written but the exit code
  // is chosen after it.
  const bool broken = checker != nullptr && checker->broken();
  if (broken) std::fprintf(stderr, "invariant: %s\n", checker->message().c_str());
  if (!reportPath.empty()) {
    std::ofstream out(reportPath, std::ios::binary | std::ios::trunc);
    out << bot.report().Json();
    out.close();
    // Checked after closing, since buffered text may fail to reach the disk only then. A failed
    // open shows up here as well. This code wins over a broken invariant, which in turn wins over
    // a stall.
    if (!out) {
      std::fprintf(stderr, "bot report \"%s\" could not be written\n", reportPath.c_str());
      return kReportExitCode;
    }
  }
  if (broken) return kInvariantExitCode;
  return bot.stalled() ? kStalledExitCode : 0;
}

}  // namespace sushi
