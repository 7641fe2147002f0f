/*
 * Assembles a run of the game from its settings, scenario and level, advances it one fixed step at
 * a time, and closes it. Start opens the trace and the recorder, then the store, the publisher and
 * the sound, and asks for the first scene last. The store, the publisher and the scenario player
 * belong to the application while the engine works with them, which fixes the order of teardown. A
 * level can be replaced during play: it is read into an object of its own and adopted only if the
 * reading succeeds. Finish commits the save and writes the recorded sound.
 */
#include "app/application.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "content/scenes/scene_registry.h"
#include "platform/audio/openal_backend.h"
#include "platform/audio/sound_synth.h"
#include "platform/audio/wav_file.h"
#include "platform/scenes.h"
#include "platform/store/memory_store.h"
#include "platform/store/save_folder.h"
#include "platform/store/sqlite_store.h"
#include "platform/ui/ui_button.h"

#ifdef __EMSCRIPTEN__
#include "platform/store/browser_store.h"
#include "platform/store/web_local_storage.h"
#endif

namespace sushi {

namespace {
constexpr std::string_view kGameName = "sushi";
// Beside the native save; the browser build writes no publisher file.
[[maybe_unused]] constexpr std::string_view kPublisherFile = "publisher.jsonl";
// One fixed step of sound.
[[maybe_unused]] constexpr std::size_t kSamplesPerStep = kSoundSampleRate / 60;
// Step appends this many samples every time; with a remainder the recording would slowly drift
// away from the game's clock.
static_assert(kSamplesPerStep * 60 == kSoundSampleRate, "a step holds a whole number of samples");
}  // namespace

Application::Application()
    : engine_(std::make_unique<Engine>()),
      problems_(std::make_unique<LevelProblemsNotice>(*engine_)),
      trace_(engine_->clock()) {}

Application::~Application() {
  // The engine's objects may still reach the store while they are torn down.
  engine_.reset();
}

bool Application::Start(const AppSettings& settings, const Scenario& scenario,
                        const LevelData& level, std::string& error) {
  scenario_ = scenario;
  engine_->random().Seed(settings.seed);
  if (!settings.tracePath.empty()) {
    error = trace_.Open(settings.tracePath);
    if (!error.empty()) return false;
  }
  if (!settings.recordPath.empty()) {
    error = recorder_.Open(settings.recordPath);
    if (!error.empty()) return false;
  }
  // Before anything is logged, so that the level's warnings and the store's messages below reach
  // the trace.
  WireTrace();
  // What the level reader let through but the designer should hear about.
  for (const std::string& warning : level.warnings) engine_->log().Log("warning: " + warning);
  if (!OpenStore(settings, error)) return false;
  if (!StartSound(settings, level, error)) return false;
  // Made before the scenario player, whose swap callback ends in AdoptLevel and needs it.
  levels_ = std::make_unique<LevelSwap>(*engine_, level);
  player_ = std::make_unique<ScenarioPlayer>(scenario_, ClickControl, &level);
  player_->SetSwapLevel([this](const std::string& file) { ReloadLevel(file); });
  player_->Attach(*engine_);
  if (recorder_.IsOn()) {
    // The save as the game finds it, with the scenario's contents written.
    recorder_.Begin(settings.levelIdentity, settings.seed, *store_, level);
    recorder_.Attach(*engine_);
  }
  // Last, so that the scenario player and the recorder are attached before the first scene is
  // asked for.
  engine_->scenes().Load("Game");
  return true;
}

bool Application::OpenStore(const AppSettings& settings, std::string& error) {
  // Stays empty with a memory store and in the browser build; only a save file on disk gives the
  // publisher a place beside it.
  std::filesystem::path publisherFile;
  if (settings.memoryStore) {
    store_ = std::make_unique<MemoryStore>();
  } else {
#ifdef __EMSCRIPTEN__
    // The browser keeps the save in the page's local storage, under the same keys.
    BrowserStore::OpenResult opened =
        BrowserStore::Open(std::make_unique<WebLocalStorage>(), kGameName);
#else
    std::filesystem::path file = settings.storePath;
    if (file.empty()) {
      const std::filesystem::path folder = DefaultSaveFolder(kGameName);
      if (folder.empty()) {
        error = "no save folder: neither XDG_DATA_HOME nor HOME is set (use --store PATH)";
        return false;
      }
      file = folder / kSaveFileName;
    }
    // A bare name such as save.db has an empty parent path, which stands for the current folder.
    const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
    error = EnsureSaveFolder(folder);
    if (!error.empty()) return false;
    publisherFile = folder / kPublisherFile;
    SqliteStore::OpenResult opened = SqliteStore::Open(file);
#endif
    // No store means the start fails with the message. A store together with a message is usable,
    // so the message is only logged and the game goes on.
    if (!opened.store) {
      error = opened.message;
      return false;
    }
    if (!opened.message.empty()) engine_->log().LogError(opened.message);
    for (const std::string& note : opened.notes) engine_->log().LogError(note);
    store_ = std::move(opened.store);
  }
  // Written over what the save holds: a key the scenario names takes the scenario's value, the
  // others keep theirs. An entry that is not an int is taken as a float.
  for (const auto& entry : scenario_.store) {
    if (const int* i = std::get_if<int>(&entry.value)) {
      store_->SetInt(entry.key, *i);
    } else {
      store_->SetFloat(entry.key, std::get<float>(entry.value));
    }
  }
  store_->Commit();
  // Only the game's own writes are traced, not the scenario's starting contents.
  store_->SetObserver({
      .onSetInt =
          [this](std::string_view key, int value) {
            trace_.Event("store.set", {{"key", key}, {"value", value}});
          },
      .onSetFloat =
          [this](std::string_view key, float value) {
            if (!trace_.IsOn()) return;  // the shortest form takes a little work
            trace_.Event("store.set", {{"key", key}, {"value", Trace::Shown(value)}});
          },
      .onDelete =
          [this](std::string_view key) {
            trace_.Event("store.delete", {{"key", key}});
          },
      .onClear = [this] { trace_.Event("store.clear"); },
      .onRefused =
          [this](std::string_view key, float value) {
            engine_->log().LogError(fmt::format(
                "The save refused {} for \"{}\": only finite numbers are saved; the key keeps "
                "what it held",
                value, key));
          },
      .onMovedAside = [this](std::string_view message) { engine_->log().LogError(message); },
  });
  // The engine gets a plain pointer; ownership stays here, which is why the destructor drops the
  // engine first.
  engine_->SetStore(store_.get());
  publisher_ = std::make_unique<FilePublisher>(
      publisherFile, [this](const std::string& message) { engine_->log().LogError(message); });
  publisher_->SetListener([this](const std::string& ev, int level, bool complete, int score) {
    // This event carries only the level; the others are traced with completion and score, and
    // their level is left out.
    if (ev == "sdk.started") {
      trace_.Event(ev, {{"level", level}});
    } else {
      trace_.Event(ev, {{"complete", complete}, {"score", score}});
    }
  });
  engine_->SetPublisher(publisher_.get());
  return true;
}

bool Application::StartSound(const AppSettings& settings, const LevelData& level,
                             [[maybe_unused]] std::string& error) {
#ifndef __EMSCRIPTEN__
  if (!settings.soundRecordingPath.empty()) {
    std::string why;
    std::unique_ptr<OpenAlBackend> loopback = OpenAlBackend::OpenLoopback(kSoundSampleRate, why);
    if (!loopback) {
      error = fmt::format("cannot record the sound to {}: {}", settings.soundRecordingPath, why);
      return false;
    }
    // Kept as a plain pointer because the audio takes ownership two lines below. Step renders
    // through it, so this backend must stay in place for the whole run.
    soundRecorder_ = loopback.get();
    soundRecordingPath_ = settings.soundRecordingPath;
    engine_->audio().SetBackend(std::move(loopback));
  }
#endif
  // Skipped when recording, as the loopback is already the backend. A device that does not open is
  // no failure of the start, unlike a loopback that does not.
  if (settings.playsSound && soundRecorder_ == nullptr) {
    std::string why;
    std::unique_ptr<OpenAlBackend> device = OpenAlBackend::Open(why);
    if (device) {
      engine_->audio().SetBackend(std::move(device));
    } else {
      // On standard error only: the trace of a run stays the same with sound or without.
      std::fprintf(stderr, "log: no sound: %s; the game plays silently\n", why.c_str());
    }
  }
  engine_->audio().Load(level.sounds);
  return true;
}

void Application::WireTrace() {
  engine_->log().SetListener([this](DebugLog::Kind kind, std::string_view text) {
    trace_.Event("log",
                 {{"kind", kind == DebugLog::Kind::Error ? "error" : "info"}, {"text", text}});
  });
  engine_->events().SetSink(
      [this](std::string_view ev, GameEvents::Fields fields) {
        // The watcher comes first because the trace then takes the fields by move. The second
        // function given to the sink answers whether a watcher or the trace wants events at all.
        if (eventWatcher_) eventWatcher_(ev, fields);
        trace_.Event(ev, std::move(fields));
      },
      [this] { return eventWatcher_ || trace_.IsOn(); });
  engine_->scenes().onLoadStarted.Subscribe([this](const std::string& name) {
    trace_.Event("scene.load", {{"name", name}});
  });
  engine_->scenes().onActivated.Subscribe([this](const std::string& name) {
    trace_.Event("scene.active", {{"name", name}});
  });
}

bool Application::ReloadLevel(const std::string& path) {
  // A fresh object takes the reading, so a file with problems leaves the level in play untouched.
  auto level = std::make_unique<LevelData>();
  std::string error;
  const bool isRead = LoadLevelData(path, *level, error);
  return AdoptLevel(isRead, std::move(level), path, error);
}

bool Application::ReloadLevelText(const std::string& text, const std::string& name) {
  auto level = std::make_unique<LevelData>();
  std::string error;
  const bool isRead = ParseLevelData(text, name, *level, error);
  return AdoptLevel(isRead, std::move(level), name, error);
}

bool Application::AdoptLevel(bool isRead, std::unique_ptr<LevelData> level, const std::string& name,
                             const std::string& error) {
  // Before Start has made the swap there is no level to replace; the call returns false and
  // reports nothing.
  if (!levels_) return false;
  if (!isRead) {
    RefuseLevel(name, error);
    return false;
  }
  engine_->events().Emit("level.reload", {{"file", name}, {"loaded", true}, {"problems", 0}});
  for (const std::string& warning : level->warnings) engine_->log().Log("warning: " + warning);
  problems_->Hide();
  // Must come before the swap, which moves the level away and leaves this pointer null. It also
  // takes the scenario player off the old level before that one is replaced.
  player_->SetLevel(level.get());
  levels_->Swap(std::move(level));
  return true;
}

void Application::RefuseLevel(const std::string& name, const std::string& error) {
  // Problems are separated by line breaks, so three of them hold two breaks and count as 2 + 1 =
  // 3.
  const auto count = std::count(error.begin(), error.end(), '\n') + 1;
  engine_->events().Emit("level.reload", {{"file", name}, {"loaded", false}, {"problems", count}});
  engine_->log().LogError(
      fmt::format("{} did not load; the level in play stays until the file is fixed:", name));
  // One log entry for each problem, so that each stands on its own line in the log and the trace.
  std::istringstream lines(error);
  for (std::string line; std::getline(lines, line);) engine_->log().LogError(line);
  problems_->Show(error);
}

void Application::Step() {
  engine_->Step(Engine::kFixedStep);
#ifndef __EMSCRIPTEN__
  if (soundRecorder_ != nullptr) {
    // What the speakers would have played during the step.
    const std::size_t from = soundRecording_.size();
    // Grows the recording first and makes the span afterwards, since resizing can move the samples
    // in memory. The length follows the number of steps, not the time they took to compute.
    soundRecording_.resize(from + kSamplesPerStep);
    soundRecorder_->Render(std::span<std::int16_t>(soundRecording_).subspan(from));
  }
#endif
  // Cleared after the engine has stepped, so that a press is seen by one step and not acted on
  // again in the next.
  engine_->input().ClearPointerEvents();
}

std::string Application::Finish() {
  // The store is missing when Start failed before opening it. A failed commit is only logged; the
  // returned text speaks of the sound recording alone and is empty when none was asked for.
  if (store_) {
    store_->Commit();
    if (!store_->commitError().empty()) {
      engine_->log().LogError(
          fmt::format("The last changes could not be saved ({})", store_->commitError()));
    }
  }
  // After the commit, so that a message about a failed save is flushed with the rest of the trace.
  trace_.Flush();
  if (soundRecordingPath_.empty()) return {};
  const std::string written =
      WavFile{.sampleRate = kSoundSampleRate, .samples = soundRecording_}.Write(
          soundRecordingPath_);
  if (!written.empty()) engine_->log().LogError(written);
  return written;
}

}  // namespace sushi
