/*
 * Runs the game from the command line: reads the options, the scenario and the level, checks them
 * against each other, then starts the application and hands it to a headless or a windowed run.
 * Unusable input ends the program with 2 and a failed start with 1. The bot and the invariant
 * checker are optional and attach to the started application before that run begins.
 */
#include <cstdio>
#include <memory>
#include <string>

#include "app/application.h"
#include "app/bot/bot.h"
#include "app/bot/bot_run.h"
#include "app/headless_runner.h"
#include "app/invariants/invariant_checker.h"
#include "app/level_watch.h"
#include "app/options.h"
#include "app/recording_format.h"
#include "app/scenario.h"
#include "content/level_data.h"
#include "platform/engine.h"
#include "platform/ui/ui_button.h"

#if defined(SUSHI_HAS_WINDOW) && __has_include("app/window_runner.h")
#include "app/window_runner.h"
// Needs both a build with the window and the runner's header; otherwise the end of `main` falls
// back to a headless run.
#define SUSHI_WINDOW_READY 1
#endif

int main(int argc, char** argv) {
  using namespace sushi;
  Options options;
  // A negative code means go on; 0 follows printed help and 2 a bad option.
  if (const int code = ParseOptions(argc, argv, options); code >= 0) return code;

  // Every outside input is checked before anything touches the save.
  Scenario scenario;
  std::string error;
  if (!options.scenarioPath.empty() && !LoadScenario(options.scenarioPath, scenario, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }

  LevelData level;
  const std::string levelPath = options.levelPath.empty()
                                    ? DefaultLevelPath(argc > 0 ? argv[0] : nullptr)
                                    : options.levelPath;
  if (!LoadLevelData(levelPath, level, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  std::string levelIdentity;
  // The checks stop at the first failure, so `error` holds the reason of that one.
  if (!RecordingFormat::ReadLevelIdentity(levelPath, levelIdentity, error) ||
      !CheckRecordingLevel(scenario, levelIdentity, options.scenarioPath, error) ||
      !CheckScenarioNames(scenario, level, options.scenarioPath, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  // The option parser lets a headless run without a length pass when a scenario is given, as only
  // here is it known whether that is a recording. A recording of 600 frames at 1/60 s runs for 10
  // s.
  if (options.headless && !options.hasSeconds) {
    if (!scenario.recording) {
      std::fprintf(stderr, "%s\n", kHeadlessNeedsSeconds);
      return 2;
    }
    // A replay runs the frames recorded.
    options.seconds = static_cast<double>(scenario.recording->frameCount) * Engine::kFixedStep;
  }
  // A replay starts from the save the recording holds, and nothing else: never the player's.
  if (scenario.recording && !options.storePath.empty()) {
    std::fprintf(stderr,
                 "%s: a recording replays from the save its header holds, kept in memory: drop "
                 "--store\n",
                 options.scenarioPath.c_str());
    return 2;
  }

  AppSettings settings;
  // The command line wins over the scenario: `--seed 7` with a scenario seed of 3 gives 7, and
  // with neither the seed is 1.
  settings.seed = options.seed.value_or(scenario.seed.value_or(1));
  settings.storePath = options.storePath;
  settings.memoryStore = options.memoryStore || scenario.recording.has_value();
  settings.tracePath = options.tracePath;
  settings.recordPath = options.recordPath;
  settings.levelIdentity = levelIdentity;
  settings.playsSound = !options.headless && !options.mute;
  settings.soundRecordingPath = options.soundRecordingPath;

  Application app;
  if (!app.Start(settings, scenario, level, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  // Declared after `app`, as the checker is, so both are destroyed before the application they
  // attach to.
  std::unique_ptr<Bot> bot;
  if (options.bot) {
    bot = std::make_unique<Bot>(ClickControl, settings.seed);
    bot->Attach(app.engine());
  }
  std::unique_ptr<InvariantChecker> checker;
  if (options.checkInvariants) {
    checker = std::make_unique<InvariantChecker>();
    checker->Attach(app);
  }
  if (options.headless) {
    if (bot) {
      return BotRun::Headless(app, *bot, options.seconds, options.botReportPath, checker.get());
    }
    return RunHeadless(app, options.seconds).empty() ? 0 : 1;
  }
#ifdef SUSHI_WINDOW_READY
  WindowOptions window;
  window.screenshotPath = options.screenshotPath;
  window.frames = options.frames;
  window.framesOutPath = options.framesOutPath;
  window.framesOutEvery = options.framesOutEvery;
  window.fontPath = options.fontPath;
  window.fullscreen = options.fullscreen;
  std::unique_ptr<LevelWatch> watch;
  if (options.watch) watch = std::make_unique<LevelWatch>(levelPath);
  // `watch` stays null without `--watch`, and the callback then does nothing. It holds `app` and
  // `watch` by reference, so both must outlive the window's run.
  const int code = RunWindowed(app.engine(), window, [&app, &watch](Engine&) {
    if (watch && watch->Step()) app.ReloadLevel(watch->path().string());
  });
  app.Finish();
  if (bot) {
    const int botCode = BotRun::Finish(*bot, options.botReportPath, checker.get());
    // A failure of the window takes precedence over the bot's result: 1 from the window and 2 from
    // the bot give 1.
    return code != 0 ? code : botCode;
  }
  return code;
#else
  std::printf("The window is not built yet: running the headless game for %g s instead.\n",
              options.seconds);
  if (bot) {
    return BotRun::Headless(app, *bot, options.seconds, options.botReportPath, checker.get());
  }
  RunHeadless(app, options.seconds);
  return 0;
#endif
}
