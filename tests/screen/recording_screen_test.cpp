#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/recording_format.h"
#include "app/scenario.h"
#include "content/level_data.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_rect.h"
#include "render/window_loop.h"
#include "support/finished_tutorial.h"
#include "support/game_process.h"
#include "support/run_process.h"
#include "support/temp_folder.h"
#include "support/trace_difference.h"
#include "tutorial/money_goal.h"

// Last, as Xlib's macros (None, True, Bool) would clash with names above. The file stays out of
// the unity build for the same reason.
#include <GLFW/glfw3.h>
#include <X11/Xlib.h>

// GLFW's native access, declared here: its own header wants the RandR headers as well.
extern "C" Display* glfwGetX11Display(void);
extern "C" ::Window glfwGetX11Window(GLFWwindow* window);

// A game played in the window with real input, as the X server hands it to the window, is
// recorded and replayed headless to the same trace.

namespace sushi {
namespace {

using ::testing::HasSubstr;
using testing::ReadFile;
using testing::RunProcess;
using testing::TempFolder;

// The player's hand on the window: the mouse moved and pressed through the X server, which sends
// the window the events a real mouse would. Each call takes effect when the window next polls.
class XPointer {
 public:
  XPointer() : display_(glfwGetX11Display()), window_(glfwGetX11Window(glfwGetCurrentContext())) {}

  void MoveTo(glm::vec2 at) {
    XWarpPointer(display_, None, window_, 0, 0, 0, 0, static_cast<int>(at.x),
                 static_cast<int>(at.y));
    XSync(display_, False);
  }
  void Button(bool isDown) {
    XEvent event{};
    event.xbutton.type = isDown ? ButtonPress : ButtonRelease;
    event.xbutton.display = display_;
    event.xbutton.window = window_;
    event.xbutton.root = DefaultRootWindow(display_);
    event.xbutton.button = Button1;
    event.xbutton.same_screen = True;
    XSendEvent(display_, window_, True, isDown ? ButtonPressMask : ButtonReleaseMask, &event);
    XSync(display_, False);
  }

 private:
  Display* display_;
  ::Window window_;
};

// Where the named control stands on the screen, while it can be clicked.
glm::vec2 CentreOf(Engine& engine, const std::string& name) {
  for (UiButton* button : engine.FindObjectsOfType<UiButton>()) {
    if (button->controlName != name || !button->IsClickable()) continue;
    if (const UiRect* rect = button->gameObject().GetComponent<UiRect>()) {
      return rect->ScreenRect().center();
    }
  }
  ADD_FAILURE() << "no control named " << name << " on the screen";
  return glm::vec2(0.0f);
}

// A minute and a bit of play.
constexpr int kFrames = 3900;

// The hand moves the X server's one pointer, and the screen tests that run beside this one share
// the display: their windows would take its events. So the test runs itself again on a virtual
// display of its own, and plays there.
constexpr const char* kOwnDisplay = "SUSHI_OWN_DISPLAY";

TEST(RecordingScreen, AGamePlayedWithTheMouseReplaysHeadlessToTheWindowsTrace) {
  if (std::getenv(kOwnDisplay) == nullptr) {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const testing::ProcessResult run =
        RunProcess(std::string("xvfb-run -a -s \"-screen 0 1280x1024x24\" env ") + kOwnDisplay +
                   "=1 " + std::filesystem::read_symlink("/proc/self/exe").string() +
                   " --gtest_filter=" + test->test_suite_name() + "." + test->name());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr("[  PASSED  ] 1 test.")) << run.output;
    return;
  }
  TempFolder folder;
  LevelData level;
  std::string error;
  const std::string levelPath = DefaultLevelPath(SUSHI_EXE);
  ASSERT_TRUE(LoadLevelData(levelPath, level, error)) << error;

  // Money to spend and the tutorial done, so the star button shows from the start.
  Scenario start;
  start.store.push_back({"money", 900});
  for (int step = 0; step < static_cast<int>(level.tutorial.steps.size()); ++step) {
    start.store.push_back({MoneyGoal::GoalKey(step), 1});
  }
  AppSettings settings;
  settings.seed = 5;
  settings.memoryStore = true;
  settings.tracePath = (folder / "window.jsonl").string();
  settings.recordPath = (folder / "game.jsonl").string();
  ASSERT_TRUE(RecordingFormat::ReadLevelIdentity(levelPath, settings.levelIdentity, error));
  {
    Application app;
    ASSERT_TRUE(app.Start(settings, start, level, error)) << error;
    app.engine().log().SetEchoToStderr(false);

    // What the hand does before the step of each frame: a drag down the screen that walks
    // toward the counters' fields; clicks on the star button, on the speed card and on the
    // panel's close button; then a drag that walks onto the second counter's field.
    std::unique_ptr<XPointer> hand;
    const glm::vec2 grip(270.0f, 700.0f);
    std::map<int, std::function<void(Engine&)>> plan = {
        {80, [&](Engine&) { hand->MoveTo(grip); }},
        {81, [&](Engine&) { hand->Button(true); }},
        {82, [&](Engine&) { hand->MoveTo(grip + glm::vec2(10.0f, 40.0f)); }},
        {84, [&](Engine&) { hand->MoveTo(grip + glm::vec2(20.0f, 90.0f)); }},
        {130, [&](Engine&) { hand->Button(false); }},
        {150, [&](Engine& e) { hand->MoveTo(CentreOf(e, kOpenUpgradesControl)); }},
        {151, [&](Engine&) { hand->Button(true); }},
        {154, [&](Engine&) { hand->Button(false); }},
        {185, [&](Engine& e) { hand->MoveTo(CentreOf(e, "UpgradeSpeed")); }},
        {186, [&](Engine&) { hand->Button(true); }},
        {189, [&](Engine&) { hand->Button(false); }},
        {220, [&](Engine& e) { hand->MoveTo(CentreOf(e, "CloseUpgrades")); }},
        {221, [&](Engine&) { hand->Button(true); }},
        {224, [&](Engine&) { hand->Button(false); }},
        {900, [&](Engine&) { hand->MoveTo(grip); }},
        {901, [&](Engine&) { hand->Button(true); }},
        {903, [&](Engine&) { hand->MoveTo(grip + glm::vec2(100.0f, 0.0f)); }},
        {990, [&](Engine&) { hand->Button(false); }},
        {1500, [&](Engine&) { hand->MoveTo(grip); }},
        {1501, [&](Engine&) { hand->Button(true); }},
        {1503, [&](Engine&) { hand->MoveTo(grip + glm::vec2(0.0f, -100.0f)); }},
        {1700, [&](Engine&) { hand->MoveTo(grip + glm::vec2(100.0f, 0.0f)); }},
        {1900, [&](Engine&) { hand->MoveTo(grip + glm::vec2(0.0f, 100.0f)); }},
        {2100, [&](Engine&) { hand->MoveTo(grip + glm::vec2(-100.0f, 0.0f)); }},
        {2300, [&](Engine&) { hand->Button(false); }},
    };
    int frame = 0;
    WindowOptions window;
    window.screenshotPath = (folder / "last.png").string();
    window.frames = kFrames;
    const int code = WindowLoop::Run(app.engine(), window, [&](Engine& engine) {
      if (!hand) hand = std::make_unique<XPointer>();
      if (const auto act = plan.find(frame++); act != plan.end()) act->second(engine);
    });
    ASSERT_EQ(code, WindowLoop::kDone);
    app.Finish();
  }

  const testing::ProcessResult replay = RunProcess(
      std::string(SUSHI_EXE) + " --headless --scenario " + (folder / "game.jsonl").string() +
      " --trace " + (folder / "replay.jsonl").string());
  ASSERT_EQ(replay.exitCode, 0) << replay.output;

  const std::string recording = ReadFile(folder / "game.jsonl");
  EXPECT_THAT(recording, HasSubstr(R"(["down",0,)"));
  EXPECT_THAT(recording, HasSubstr(R"(["move",0,)"));
  const std::string windowTrace = ReadFile(folder / "window.jsonl");
  const std::string replayTrace = ReadFile(folder / "replay.jsonl");
  // The hand did what it meant to, or the comparison would say little.
  EXPECT_THAT(windowTrace, HasSubstr(R"("key":"position_x")"));
  EXPECT_THAT(windowTrace, HasSubstr(R"("ev":"upgrade","kind":"speed")"));
  EXPECT_THAT(windowTrace, HasSubstr(R"("ev":"field.purchased","id":201)"));
  EXPECT_THAT(windowTrace, HasSubstr(R"("ev":"player.dive")"));
  EXPECT_THAT(windowTrace, HasSubstr(R"("ev":"catch")"));
  EXPECT_TRUE(windowTrace == replayTrace)
      << testing::FirstDifferentLine(windowTrace, replayTrace, "window", "replay");
}

TEST(RecordingScreen, AScreenshotRunRecordsAHeaderAndALineForEveryFrame) {
  TempFolder folder;
  const testing::ProcessResult run = RunProcess(
      "env ASAN_OPTIONS=detect_leaks=0 " + std::string(SUSHI_EXE) +
      " --memory-store --screenshot " + (folder / "shot.png").string() + " --frames 30 --record " +
      (folder / "r.jsonl").string() + " --trace " + (folder / "window.jsonl").string());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::istringstream lines(ReadFile(folder / "r.jsonl"));
  std::vector<std::string> recorded;
  for (std::string line; std::getline(lines, line);) recorded.push_back(line);
  ASSERT_EQ(recorded.size(), 31u);
  EXPECT_THAT(recorded[0], HasSubstr(R"({"recording":1,"level":"fnv1a64:)"));
  EXPECT_THAT(recorded[1],
              HasSubstr(R"({"frame":0,"step":0.016666666666666666,"screen":[540.0,960.0]})"));
  EXPECT_THAT(recorded[30], HasSubstr(R"({"frame":29,)"));

  const testing::ProcessResult replay =
      RunProcess(std::string(SUSHI_EXE) + " --headless --scenario " +
                 (folder / "r.jsonl").string() + " --trace " + (folder / "replay.jsonl").string());
  ASSERT_EQ(replay.exitCode, 0) << replay.output;
  EXPECT_EQ(ReadFile(folder / "window.jsonl"), ReadFile(folder / "replay.jsonl"));
}

}  // namespace
}  // namespace sushi
