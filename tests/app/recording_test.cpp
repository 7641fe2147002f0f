/*
 * Checks that a game's input, written out as a recording, plays back to the same run, and that
 * recordings and frame lists that cannot be played are refused with the place of the problem. In
 * the fixture's tests a text goes through ParseScenario, then CheckScenarioNames, then Play, which
 * starts a new Application for each run and returns its trace for comparison. The reader's tests
 * stop at parsing and need no game. The command line's tests start the real executable and judge
 * it by its exit code, its output and the files it leaves.
 */
#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/recording_format.h"
#include "app/scenario.h"
#include "content/level_data.h"
#include "platform/engine.h"
#include "support/run_process.h"
#include "support/temp_folder.h"

namespace sushi {
namespace {

using ::testing::HasSubstr;
using testing::ReadFile;
using testing::RunProcess;
using ::testing::StartsWith;
using testing::TempFolder;
using testing::WriteFile;

// 1/60 as the shortest decimal text that reads back to the same double. It is spliced in as text
// because std::to_string would give 0.016667, while the reader insists on the game's own step and
// the recorder's lines are compared character by character.
constexpr const char* kRecordedStep = "0.016666666666666666";

// Both the level data and the identity are read from this one path, so they describe the same
// file.
std::string ShippedLevelPath() {
  return std::string(SUSHI_TESTS_DIR) + "/../assets/level.json";
}

// A recording of `frames` empty frames after `header`, each line whole.
std::string RecordingOf(const std::string& header, int frames) {
  std::string text = header + "\n";
  for (int i = 0; i < frames; ++i) {
    text += "{\"frame\":" + std::to_string(i) + ",\"step\":" + kRecordedStep + "}\n";
  }
  return text;
}

// The shipped game in-process, fed by hand as the window feeds it, or by a scenario.
class RecordingRun : public ::testing::Test {
 protected:
  using Feed = std::function<void(Input& input, int frame)>;

  // EXPECT and not ASSERT: a fatal assertion returns from its function, which a constructor does
  // not allow.
  RecordingRun() {
    std::string error;
    EXPECT_TRUE(LoadLevelData(ShippedLevelPath(), level, error)) << error;
    EXPECT_TRUE(RecordingFormat::ReadLevelIdentity(ShippedLevelPath(), identity, error)) << error;
  }

  // Runs `frames` frames of `scenario`, with `feed` before each step; returns the trace's lines
  // and fills `recording` when given.
  std::vector<std::string> Play(const Scenario& scenario, std::int64_t frames, const Feed& feed,
                                std::string* recording = nullptr) {
    // Declared before `app` and so destroyed after it: the sink below holds a reference to this
    // list for as long as the application lives.
    std::vector<std::string> trace;
    Application app;
    // The sinks are set before Start, so that what starting the game writes is caught too.
    app.trace().SetSink([&](const std::string& line) { trace.push_back(line); });
    if (recording != nullptr) {
      // A recorder's line brings its own newline and is simply appended; a trace line comes
      // without one.
      app.recorder().SetSink([recording](const std::string& line) { *recording += line; });
    }
    AppSettings settings;
    // Each run begins with a store of its own in memory, so a replay can find only the values its
    // scenario or recording gives it, not what the run before it left.
    settings.memoryStore = true;
    settings.seed = scenario.seed.value_or(1);
    settings.levelIdentity = identity;
    std::string error;
    // Play returns a value, so the fatal ASSERT_TRUE cannot be used here.
    EXPECT_TRUE(app.Start(settings, scenario, level, error)) << error;
    app.engine().log().SetEchoToStderr(false);
    for (int frame = 0; frame < frames; ++frame) {
      // The input is fed before the step, so the frame of the same number sees it. An empty `feed`
      // is skipped, since calling an empty std::function throws.
      if (feed) feed(app.engine().input(), frame);
      app.Step();
    }
    app.Finish();
    return trace;
  }

  // The application plays from this object itself, not from a copy, so it must outlive every run
  // made in Play.
  LevelData level;
  std::string identity;
};

TEST_F(RecordingRun, AGameFedByHandReplaysFromItsRecordingToTheSameTrace) {
  // A window that is no multiple of the reference screen, and a drag at fractions of a pixel: the
  // replay must hand the game the very pixels the window did. Then the keys walk a while.
  const Feed hand = [](Input& input, int frame) {
    // The window changes size at frame 300, after the drag has ended and before the key goes down
    // at 320, so the replay must follow a change of screen as well.
    input.SetScreenSize(frame < 300 ? glm::vec2(700.0f, 1000.0f) : glm::vec2(613.0f, 977.0f));
    const glm::vec2 grip(351.3f, 600.7f);
    if (frame == 80) input.PushPointer({PointerEvent::Type::Down, 0, grip});
    if (frame > 80 && frame < 200) {
      // Counts from the press: frame 81 moves the pointer by (0.37, 0.91) from the grip, and frame
      // 199, the last move, by (44.03, 108.29).
      const float f = static_cast<float>(frame - 80);
      input.PushPointer({PointerEvent::Type::Move, 0, grip + glm::vec2(0.37f * f, 0.91f * f)});
    }
    if (frame == 200) input.PushPointer({PointerEvent::Type::Up, 0, grip});
    // Held for frames 320 to 379, which is one second of walking.
    if (frame == 320) input.SetKey(Key::D, true);
    if (frame == 380) input.SetKey(Key::D, false);
  };
  // The replay below sets neither the seed nor the money itself, so both have to reach it through
  // the recording's header.
  Scenario start;
  start.seed = 9;
  start.store.push_back({"money", 300});
  std::string recording;
  const std::vector<std::string> played = Play(start, 480, hand, &recording);

  Scenario replay;
  std::string error;
  // The content decides how the text is read, not the name: a first line that is a recording's
  // header makes it a recording. The name only leads the messages.
  ASSERT_TRUE(ParseScenario(recording, "game.jsonl", replay, error)) << error;
  ASSERT_TRUE(replay.recording);
  EXPECT_EQ(replay.recording->frameCount, 480);
  EXPECT_EQ(replay.recording->levelIdentity, identity);
  EXPECT_EQ(replay.seed, 9u);
  ASSERT_TRUE(CheckScenarioNames(replay, level, "game.jsonl", error)) << error;
  // No feed this time: all the input has to come out of the recording, for as many frames as it
  // counted.
  const std::vector<std::string> replayed = Play(replay, replay.recording->frameCount, {});

  // The player walked, or the comparison would say little.
  int moves = 0;
  // The comparison yields a bool, so each line that mentions the key adds 1.
  for (const std::string& line : played) moves += line.find("position_x") != std::string::npos;
  EXPECT_GT(moves, 3);
  EXPECT_EQ(played, replayed);
}

TEST_F(RecordingRun, TheHeaderHoldsTheSaveTheGameFoundAndEveryFrameHasALine) {
  Scenario start;
  start.seed = 4;
  start.store = {{"money", 120}, {"position_x", 1.5f}, {"speed_level", 2}};
  std::string recording;
  Play(start, 3, {}, &recording);
  const std::string header = recording.substr(0, recording.find('\n'));
  // The start of the header has a fixed order; the saved values are looked for one by one, so
  // their order does not matter.
  EXPECT_THAT(header, StartsWith(R"({"recording":1,"level":")" + identity + R"(","seed":4,)"));
  EXPECT_THAT(header, HasSubstr(R"("money":120)"));
  EXPECT_THAT(header, HasSubstr(R"("position_x":1.5)"));
  EXPECT_THAT(header, HasSubstr(R"("speed_level":2)"));
  // The first frame gives the screen; a frame with nothing new gives its number and step.
  EXPECT_THAT(recording, HasSubstr("{\"frame\":0,\"step\":" + std::string(kRecordedStep) +
                                   ",\"screen\":[1080.0,1920.0]}\n"));
  EXPECT_THAT(recording, HasSubstr("{\"frame\":2,\"step\":" + std::string(kRecordedStep) + "}\n"));
}

TEST_F(RecordingRun, AScenarioGivesInputFrameByFrame) {
  Scenario scenario;
  std::string error;
  ASSERT_TRUE(ParseScenario(R"({ "frames": [ { "frame": 5, "press": ["CloseHint"] },
                                             { "frame": 9, "keys": { "W": true } } ] })",
                            "s.json", scenario, error))
      << error;
  // "CloseHint" passes here because the game has such a control. Whether it can be pressed at that
  // moment shows only when the frame plays.
  ASSERT_TRUE(CheckScenarioNames(scenario, level, "s.json", error)) << error;
  bool isWDown = false;
  const std::vector<std::string> trace = Play(scenario, 12, [&](Input& input, int frame) {
    // This feed gives no input and only looks. It runs before step 11, so it sees what frames 9
    // and 10 left: a key set down once stays down until an entry lets it up.
    if (frame == 11) isWDown = input.IsKeyDown(Key::W);
  });
  // No hint shows ashore: the press is refused with a line naming its frame.
  bool isRefused = false;
  for (const std::string& line : trace) {
    // Both pieces must stand in the same line. The trace is JSON, so the quotes around the name
    // carry a backslash there, which the literal has to spell out.
    isRefused |= line.find(R"("frame":5)") != std::string::npos &&
                 line.find("Scenario press at frame 5: no control named \\\"CloseHint\\\"") !=
                     std::string::npos;
  }
  EXPECT_TRUE(isRefused);
  EXPECT_TRUE(isWDown);
}

TEST_F(RecordingRun, APressOfAControlTheGameHasNotIsAProblemNamingItsPlace) {
  // Parsing accepts any name; only the check against the level refuses it. A scenario's problem is
  // placed by a path through the whole document, a recording's by its line and a path within that
  // line.
  const struct {
    std::string text;
    std::string problem;
  } cases[] = {
      {R"({"frames": [{"frame": 4, "press": ["OpenUpgrades", "Nope"]}]})",
       "s: $.frames[0].press[1]: no control named \"Nope\" in the game"},
      {RecordingOf(R"({"recording":1,"level":"x"})", 1) + "{\"frame\":1,\"step\":" + kRecordedStep +
           ",\"press\":[\"Nope\"]}\n",
       "s: line 3: $.press[0]: no control named \"Nope\" in the game"},
  };
  for (const auto& each : cases) {
    Scenario scenario;
    std::string error;
    ASSERT_TRUE(ParseScenario(each.text, "s", scenario, error)) << error;
    EXPECT_FALSE(CheckScenarioNames(scenario, level, "s", error));
    EXPECT_THAT(error, HasSubstr(each.problem));
  }
}

// Frame numbers must rise strictly, so a second frame 3 is refused just as an earlier one would
// be.
TEST(ScenarioFrames, BadFramesAreProblemsNamingTheirPlace) {
  const struct {
    const char* text;
    const char* problem;
  } cases[] = {
      {R"({"frames": [{"frame": 3}, {"frame": 3}]})",
       "s.json: $.frames[1].frame: frame 3 comes after frame 3"},
      {R"({"frames": [{"press": ["OpenUpgrades"]}]})", "s.json: $.frames[0]: missing \"frame\""},
      {R"({"frames": [{"frame": 1, "pointer": [["tap", 0, 1, 2]]}]})",
       "s.json: $.frames[0].pointer[0][0]: \"tap\" is not a pointer event's kind"},
      {R"({"frames": [{"frame": 1, "keys": {"Q": true}}]})",
       "s.json: $.frames[0].keys.Q: no key of that name"},
      {R"({"frames": [{"frame": 1, "screen": [0, 960]}]})",
       "s.json: $.frames[0].screen: expected [width, height] in window pixels"},
  };
  for (const auto& each : cases) {
    Scenario scenario;
    std::string error;
    EXPECT_FALSE(ParseScenario(each.text, "s.json", scenario, error)) << each.text;
    EXPECT_THAT(error, HasSubstr(each.problem)) << each.text;
  }
}

// ParseScenario is not given the level, so the identity is not compared here and "x" serves as
// well as any. Each text has one thing wrong, so that the message can be tied to it.
TEST(RecordingReader, BadRecordingsAreProblemsNamingTheLine) {
  const std::string header = R"({"recording":1,"level":"fnv1a64:0000000000000000","seed":1})";
  // Three lines: the header, frame 0 and frame 1. Taking off the last 5 characters removes "666}"
  // and the newline, and the missing newline is what gets reported, before the line is tried as
  // JSON.
  const std::string good = RecordingOf(header, 2);
  // Left without its closing brace, so that a case can end the line as it likes.
  const std::string frame1 = "{\"frame\":1,\"step\":" + std::string(kRecordedStep);
  const struct {
    std::string what;
    std::string text;
    std::string problem;
  } cases[] = {
      {"cut short", good.substr(0, good.size() - 5),
       "r.jsonl: line 3: the line has no end: the recording is cut short here"},
      {"newer version", RecordingOf(R"({"recording":2,"level":"x","whatever":[]})", 1),
       "r.jsonl: line 1: a recording of format version 2, newer than this game reads (1)"},
      {"no version", RecordingOf(R"({"recording":"one","level":"x"})", 1),
       "r.jsonl: line 1: expected \"recording\": the format version"},
      {"no level", RecordingOf(R"({"recording":1,"seed":1})", 1),
       "r.jsonl: line 1: expected \"level\""},
      {"bad store", RecordingOf(R"({"recording":1,"level":"x","store":{"money":"lots"}})", 1),
       "r.jsonl: line 1: $.store.money: expected a number"},
      {"a frame left out",
       header + "\n{\"frame\":0,\"step\":" + kRecordedStep +
           "}\n{\"frame\":2,\"step\":" + kRecordedStep + "}\n",
       "r.jsonl: line 3: expected frame 1 (the frames follow one another from 0), found frame 2"},
      {"edited into bad JSON",
       header + "\n{\"frame\":0,\"step\":" + kRecordedStep + "}\n" + frame1 + ",}\n",
       "r.jsonl: line 3: not valid JSON"},
      {"another step", header + "\n{\"frame\":0,\"step\":0.02}\n",
       "r.jsonl: line 2: $.step: expected the game's fixed step of 1/60 s"},
      {"no step", header + "\n{\"frame\":0}\n", "r.jsonl: line 2: missing \"step\""},
      {"an unknown field", header + "\n{\"frame\":0,\"step\":" + kRecordedStep + ",\"mouse\":1}\n",
       "r.jsonl: line 2: $.mouse: unknown field"},
      {"a bad pointer",
       header + "\n{\"frame\":0,\"step\":" + kRecordedStep + ",\"pointer\":[[\"down\",0]]}\n",
       "r.jsonl: line 2: $.pointer[0]: expected [kind, pointer id, x, y]"},
      {"an empty line", header + "\n\n", "r.jsonl: line 2: an empty line"},
      // A trace handed over for a recording: its first line is no header, so it reads as a
      // scenario, and fails as one, at its second line.
      {"foreign",
       "{\"frame\":0,\"t\":0.0,\"ev\":\"scene.load\",\"name\":\"Game\"}\n{\"frame\":0}\n",
       "r.jsonl: $: not valid JSON at line 2"},
  };
  for (const auto& each : cases) {
    // A new scenario for each case, so nothing a refused text left behind reaches the next one.
    Scenario scenario;
    std::string error;
    EXPECT_FALSE(ParseScenario(each.text, "r.jsonl", scenario, error)) << each.what;
    EXPECT_THAT(error, HasSubstr(each.problem)) << each.what;
  }
}

// The comparison is exact because a drag replayed even slightly off could lead to another trace.
TEST(RecordingReader, ReferencePixelsComeBackAsTheWindowsPixels) {
  const glm::vec2 screens[] = {
      {540.0f, 960.0f}, {613.0f, 977.0f}, {1280.0f, 1024.0f}, {1.0f, 7.0f}};
  // 612.99994 is the float next below 613, so a rounding error of a single step would already
  // show.
  const glm::vec2 points[] = {{0.0f, 0.0f}, {351.3f, 600.7f}, {0.1f, 1e-3f}, {612.99994f, 3.3e4f}};
  for (const glm::vec2 screen : screens) {
    for (const glm::vec2 point : points) {
      // The reference point is kept in doubles, whose spare digits let the way back round to the
      // same float.
      const glm::dvec2 reference = RecordingFormat::ToReference(point, screen);
      // As the file holds it: the double's shortest form, read back.
      const nlohmann::json written = nlohmann::json::parse(nlohmann::json(reference.x).dump());
      // Only x goes through the text form; y is handed over as computed.
      const glm::dvec2 read(written.get<double>(), reference.y);
      EXPECT_EQ(RecordingFormat::ToWindow(read, screen), point) << screen.x << " " << point.x;
    }
  }
  // The reference screen fitted inside a window: a 540 x 960 window is half of it.
  EXPECT_EQ(RecordingFormat::ToReference({270.0f, 480.0f}, {540.0f, 960.0f}), glm::dvec2(540, 960));
}

// The command line ----------------------------------------------------------------------------

TEST(RecordingCommandLine, AReplayRunsAsLongAsTheRecordingWithoutSeconds) {
  TempFolder folder;
  std::string identity;
  std::string error;
  // The executable compares the header with the level it loads, so this recording needs the real
  // identity.
  ASSERT_TRUE(RecordingFormat::ReadLevelIdentity(ShippedLevelPath(), identity, error));
  // A press at the last frame that cannot be pressed ashore leaves a line in the trace there.
  std::string text = RecordingOf(R"({"recording":1,"level":")" + identity + R"(","seed":2})", 29);
  // Frames 0 to 28 come from RecordingOf and this is the 30th, so the replay should last half a
  // second.
  text += "{\"frame\":29,\"step\":" + std::string(kRecordedStep) + ",\"press\":[\"CloseHint\"]}\n";
  WriteFile(folder / "r.jsonl", text);
  const testing::ProcessResult run =
      RunProcess(std::string(SUSHI_EXE) + " --headless --scenario " +
                 (folder / "r.jsonl").string() + " --trace " + (folder / "t.jsonl").string());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::string trace = ReadFile(folder / "t.jsonl");
  // 29 / 60 = 0.483333, rounded to six decimals.
  EXPECT_THAT(trace, HasSubstr(R"({"frame":29,"t":0.483333,"ev":"log","kind":"error",)"));
  // The last trace line must belong to frame 29: a run that went on past the recording could leave
  // later ones.
  EXPECT_THAT(trace.substr(trace.rfind("{\"frame\":")), StartsWith(R"({"frame":29,)"));
}

// The first text is whole but names another level. In the second the header and its newline take
// 60 characters, so the cut at 90 falls 30 characters into the line of frame 0. It names the other
// level too, yet the broken line is what is reported, so the file is read through before the
// levels are compared.
TEST(RecordingCommandLine, ARecordingOfAnotherLevelOrABrokenOneStopsBeforeTheSave) {
  TempFolder folder;
  const std::string header = R"({"recording":1,"level":"fnv1a64:0123456789abcdef","seed":2})";
  const struct {
    std::string text;
    std::string problem;
  } cases[] = {
      {RecordingOf(header, 3),
       "line 1: recorded with another level file (fnv1a64:0123456789abcdef;"
       " the level file of this run is fnv1a64:"},
      {RecordingOf(header, 3).substr(0, 90), "line 2: the line has no end"},
  };
  for (const auto& each : cases) {
    WriteFile(folder / "r.jsonl", each.text);
    // The data folder is moved into the temporary one and --memory-store is left out on purpose: a
    // save, if one were opened, would appear under `folder`, which is what the last check looks
    // for.
    const testing::ProcessResult run =
        RunProcess("env XDG_DATA_HOME=" + folder.path().string() + " " + SUSHI_EXE +
                   " --headless --scenario " + (folder / "r.jsonl").string());
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_THAT(run.output, HasSubstr((folder / "r.jsonl").string() + ": " + each.problem));
    // Nothing was opened, let alone written.
    EXPECT_FALSE(std::filesystem::exists(folder / "sushi")) << each.problem;
  }
}

TEST(RecordingCommandLine, RecordGoesWithTheWindowOnly) {
  // The second case passes a level file as the scenario. The message must still be about the two
  // options, which does not depend on what that file holds.
  const struct {
    const char* options;
    const char* problem;
  } cases[] = {
      {"--headless --seconds 1 --record r.jsonl", "a headless run has no player"},
      {"--scenario " SUSHI_TESTS_DIR "/../assets/level.json --record r.jsonl",
       "it cannot be combined with --scenario"},
  };
  for (const auto& each : cases) {
    const testing::ProcessResult run = RunProcess(std::string(SUSHI_EXE) + " " + each.options);
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_THAT(run.output, HasSubstr(each.problem)) << each.options;
  }
}

}  // namespace
}  // namespace sushi
