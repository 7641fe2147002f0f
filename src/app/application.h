#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/file_publisher.h"
#include "app/level_problems_notice.h"
#include "app/level_swap.h"
#include "app/recorder.h"
#include "app/scenario.h"
#include "app/scenario_player.h"
#include "app/trace.h"
#include "content/level_data.h"
#include "content/scenes/game_content.h"
#include "platform/audio/openal_backend.h"
#include "platform/engine.h"
#include "platform/store/store.h"

namespace sushi {

// How a run is set up: where the save lives, what is traced, which seed.
struct AppSettings {
  std::uint64_t seed = 1;
  std::string storePath;     // empty: the default save in the user's data folder
  bool memoryStore = false;  // a store that lives only as long as the run
  std::string tracePath;     // empty: no trace file
  std::string recordPath;    // empty: no recording file (the recorder may still have a sink)
  // The level file's identity, which a recording's header names (RecordingFormat).
  std::string levelIdentity;
  // The sounds play on the machine's audio device (the window, the browser); otherwise, and
  // where no device opens, they play silently.
  bool playsSound = false;
  // With a path (native builds): the sounds play into memory instead, one frame's worth each
  // step, and Finish writes what was heard to this WAV file.
  std::string soundRecordingPath;
};

// One running game: the engine with its store, publisher and trace wired up, the scenes
// registered and the land scene loaded. Headless and windowed runs both drive it frame by frame.
class Application {
 public:
  Application();
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Opens the store (writing the scenario's store contents into it) and loads the land scene.
  // Returns false, with `error` naming the input and the problem, when the run cannot start.
  // The level data must outlive the application: the game points into it.
  bool Start(const AppSettings& settings, const Scenario& scenario, const LevelData& level,
             std::string& error);
  // Runs one fixed step (`Engine::kFixedStep`, the only step the game runs at); the scenario's
  // input plays at the start of each step, whoever steps the engine. Pointer events last the one
  // step, as a frame's do in the window (platform/frame_clock.h).
  void Step();
  // Reads the level file at `path` (or the text of one, called `name`) and swaps it in for the
  // level in play (LevelSwap). A file that does not read changes nothing of the game: its
  // problems go to the log and into a box over the game, which stays until a reading loads.
  // Returns whether the level was swapped.
  bool ReloadLevel(const std::string& path);
  bool ReloadLevelText(const std::string& text, const std::string& name);
  // What a reload does with a level file that did not read: `error` holds its problems, one a
  // line.
  void RefuseLevel(const std::string& name, const std::string& error);

  // Commits the last writes, flushes the trace and writes the sound recording. Returns an empty
  // string, or what could not be written.
  std::string Finish();

  Engine& engine() { return *engine_; }
  Trace& trace() { return trace_; }
  // Records the game from the first frame when a recording file is set or, before `Start`, a sink.
  Recorder& recorder() { return recorder_; }
  // Hears every game event as well as the trace, traced or not: what the invariant checks
  // count. Game code builds an event's fields only while someone listens, so a run without a
  // watcher pays nothing.
  void WatchEvents(GameEvents::Sink watcher) { eventWatcher_ = std::move(watcher); }
  const LevelProblemsNotice& levelProblems() const { return *problems_; }
  // The level in play: the one started with, or the last one swapped in.
  const LevelData& level() const { return levels_->level(); }

 private:
  bool OpenStore(const AppSettings& settings, std::string& error);
  bool StartSound(const AppSettings& settings, const LevelData& level, std::string& error);
  void WireTrace();
  bool AdoptLevel(bool isRead, std::unique_ptr<LevelData> level, const std::string& name,
                  const std::string& error);

  std::unique_ptr<LevelSwap> levels_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<LevelProblemsNotice> problems_;
  Trace trace_;
  GameEvents::Sink eventWatcher_;
  Recorder recorder_;
  std::unique_ptr<Store> store_;
  std::unique_ptr<FilePublisher> publisher_;
  Scenario scenario_;
  std::unique_ptr<ScenarioPlayer> player_;
  // The sound recording: the loopback device the sounds play into, and what it played so far.
  OpenAlBackend* soundRecorder_ = nullptr;
  std::string soundRecordingPath_;
  std::vector<std::int16_t> soundRecording_;
};

}  // namespace sushi
