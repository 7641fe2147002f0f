#include <gmock/gmock.h>

#include <sstream>
#include <string>

#include "support/game_process.h"
#include "support/run_process.h"
#include "support/temp_folder.h"
#include "support/trace_difference.h"

// The window steps the game as the headless run does: a screenshot run of N frames is the
// headless run of N/60 s, so what a screenshot shows is what the headless trace says.

namespace sushi {
namespace {

using testing::GameProcess;
using ::testing::HasSubstr;
using testing::ReadFile;
using testing::RunProcess;
using testing::TempFolder;
using testing::WriteFile;

// 15 s: a walk, a press of the upgrades panel's card, a walk onto the dive zone, the dive and a
// swim that catches fish. Customers come every second meanwhile, so a step that drifts by a bit
// shows within the first seconds.
constexpr int kFrames = 900;
constexpr const char* kScenario = R"({ "seed": 3, "store": { "money": 900 },
  "input": [ { "at": 0.5, "stick": [1, 0] }, { "at": 1.2, "stick": [0, 0] },
             { "at": 1.5, "press": "OpenUpgrades" }, { "at": 2.5, "press": "UpgradeSpeed" },
             { "at": 3.0, "press": "CloseUpgrades" },
             { "at": 3.5, "walk_to": "DiveZone" },
             { "at": 10.0, "stick": [0, 1] }, { "at": 11.5, "stick": [1, 0] },
             { "at": 13.0, "stick": [0, -1] }, { "at": 14.5, "stick": [-1, 0] } ] })";

TEST(WindowTrace, ScreenshotRunOfAScenarioTracesAsTheHeadlessRunOfItsFrames) {
  TempFolder folder;
  WriteFile(folder / "s.json", kScenario);

  // Leak checking stays off in the windowed child: the system's GL driver keeps memory to the end.
  const testing::ProcessResult window =
      RunProcess("env ASAN_OPTIONS=detect_leaks=0 " + std::string(SUSHI_EXE) + " --screenshot " +
                 (folder / "w.png").string() + " --frames " + std::to_string(kFrames) +
                 " --scenario " + (folder / "s.json").string() + " --trace " +
                 (folder / "w.jsonl").string() + " --memory-store");
  ASSERT_EQ(window.exitCode, 0) << window.output;

  GameProcess headlessRun;
  headlessRun.seconds = kFrames / 60.0;
  headlessRun.scenario = folder / "s.json";
  headlessRun.trace = folder / "h.jsonl";
  const testing::ProcessResult headless = headlessRun.Run();
  ASSERT_EQ(headless.exitCode, 0) << headless.output;

  const std::string windowTrace = ReadFile(folder / "w.jsonl");
  const std::string headlessTrace = ReadFile(folder / "h.jsonl");
  // The scenario plays what it is meant to, or the comparison would say little.
  EXPECT_THAT(headlessTrace, HasSubstr(R"("ev":"card.press")"));
  EXPECT_THAT(headlessTrace, HasSubstr(R"("ev":"walk.arrived","name":"DiveZone")"));
  EXPECT_THAT(headlessTrace, HasSubstr(R"("ev":"scene.active","name":"Water")"));
  EXPECT_THAT(headlessTrace, HasSubstr(R"("ev":"catch")"));
  EXPECT_TRUE(windowTrace == headlessTrace)
      << testing::FirstDifferentLine(windowTrace, headlessTrace, "window", "headless");
}

}  // namespace
}  // namespace sushi
