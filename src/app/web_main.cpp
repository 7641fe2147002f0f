// The browser build's entry point: the game on the page's canvas, one displayed frame per
// animation frame of the browser, each running the fixed steps that the real time since the last
// covers (platform/frame_clock.h), paused while the tab is hidden. Tells the page when the first
// frame is drawn (the loading indicator goes) or why the game cannot start, and of the moments a
// phone's vibration marks.
// With "record" among the page's URL parameters (index.html?record) the game is recorded from its
// first frame, as `--record` does natively, and the page downloads the recording on a long press
// in the lower left corner or on F8; with "trace" it keeps its trace, for the tests to read.
// F9 reloads the level from the page's server (assets/level.json beside the page), as --watch
// does natively: a designer edits that file and tries it on the phone at once (not while the page
// records).

// Only the browser build compiles this file; the guard keeps a native build whose source list
// still picks it up from working.
#ifdef __EMSCRIPTEN__

#include <emscripten.h>
#include <emscripten/html5.h>

#include <fmt/format.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "app/application.h"
#include "app/bot/bot.h"
#include "app/recording_format.h"
#include "app/scenario.h"
#include "app/trace.h"
#include "content/level_data.h"
#include "core/instance.h"
#include "platform/engine.h"
#include "platform/frame_clock.h"
#include "platform/game_events.h"
#include "platform/scenes.h"
#include "platform/store/store.h"
#include "platform/ui/ui_button.h"
#include "render/renderer.h"
#include "render/web_canvas.h"

namespace sushi {

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr const char* kLevelFile = "/assets/level.json";
// The level file on the page's server, fetched anew on a reload.
constexpr const char* kServedLevel = "assets/level.json";

// The state of the audio context emscripten's OpenAL plays on: browsers keep it suspended (1)
// until the page's first touch or key, which resumes it (2, running); 0 before there is one or
// once it is closed.
EM_JS(int, AudioContextState, (), {
  if (typeof AL == "undefined" || !AL.currentCtx || !AL.currentCtx.audioCtx) return 0;
  var state = AL.currentCtx.audioCtx.state;
  return state == "running" ? 2 : state == "suspended" ? 1 : 0;
});

// Resumes that audio context on the page's first touch, click or key. Emscripten's OpenAL tries
// on touchstart, which browsers do not count as a gesture that may start sound; the end of a
// touch, a pointer's release and a key do count. The listeners go once the sound runs.
EM_JS(void, ResumeAudioOnFirstGesture, (), {
  var kinds = [ "touchend", "pointerup", "mousedown", "keydown" ];
  function resume() {
    var context = typeof AL != "undefined" && AL.currentCtx ? AL.currentCtx.audioCtx : null;
    if (!context || context.state != "suspended") {
      kinds.forEach(function(kind) { document.removeEventListener(kind, resume, true); });
      return;
    }
    context.resume();
  }
  kinds.forEach(function(kind) { document.addEventListener(kind, resume, true); });
});

// Hands a word (and a line of detail) to the page's script, if it listens.
EM_JS(void, TellPage, (const char* what, const char* detail), {
  if (Module["onGameEvent"]) Module["onGameEvent"](UTF8ToString(what), UTF8ToString(detail));
});

// Tells the page of the moments a phone marks with a short vibration: "buzz" with "purchase" (a
// field paid off, a card bought) or "catch" (a tentacle's grab). The page decides whether it may
// (a muted game does not). The game's events reach the trace as before; they are built whether
// the trace is on or not, a few a second.
void TellPageOfTouchMoments(GameEvents& events, Trace& trace) {
  events.SetSink(
      [&trace](std::string_view ev, GameEvents::Fields fields) {
        const bool isBought =
            (ev == "field.purchased" && !fields.value("auto", false)) || ev == "upgrade";
        if (isBought) TellPage("buzz", "purchase");
        if (ev == "catch") TellPage("buzz", "catch");
        trace.Event(ev, std::move(fields));
      },
      nullptr);
}

// Whether the page's URL has the parameter `name` (index.html?record).
EM_JS(int, PageAsks, (const char* name),
      { return new URLSearchParams(location.search).has(UTF8ToString(name)) ? 1 : 0; });

// The game of the page, from the first frame until the page goes.
class WebGame {
 public:
  bool Start(std::string& error);
  void Frame();
  Engine& engine() { return app_.engine(); }
  int frames() const { return frames_; }
  // What the page asked to keep: the recording and the trace so far, as whole lines.
  const std::string& recording() const { return recording_; }
  const std::string& trace() const { return trace_; }
  bool IsPaused() const { return canvas_ && canvas_->IsHidden(); }
  // Fetches the level file from the page's server and swaps it in when it reads.
  void ReloadLevel();
  const LevelProblemsNotice& levelProblems() const { return app_.levelProblems(); }

 private:
  void OnVisibility(bool isHidden);
  void OnContext(bool isLost);

  LevelData level_;  // outlives the application, which points into it
  Application app_;
  std::unique_ptr<Bot> bot_;  // goes before the application it plays
  std::unique_ptr<WebCanvas> canvas_;
  std::unique_ptr<Renderer> renderer_;
  FrameClock clock_{FrameClock::Pace::RealTime};
  int frames_ = 0;
  std::string recording_;
  std::string trace_;
};

bool WebGame::Start(std::string& error) {
  if (!LoadLevelData(kLevelFile, level_, error)) return false;
  canvas_ = WebCanvas::Open(kCanvas, error);
  if (!canvas_) return false;
  renderer_ = Renderer::Create(SUSHI_WEB_FONT_FILE, error);
  if (!renderer_) return false;
  AppSettings settings;
  if (!RecordingFormat::ReadLevelIdentity(kLevelFile, settings.levelIdentity, error)) return false;
  if (PageAsks("record")) {
    app_.recorder().SetSink([this](const std::string& line) { recording_ += line; });
  }
  if (PageAsks("trace")) {
    app_.trace().SetSink([this](const std::string& line) { trace_ += line + "\n"; });
  }
  settings.playsSound = true;
  if (!app_.Start(settings, Scenario(), level_, error)) return false;
  TellPageOfTouchMoments(engine().events(), app_.trace());
  ResumeAudioOnFirstGesture();
  if (PageAsks("bot") != 0) {
    bot_ = std::make_unique<Bot>(ClickControl, settings.seed);
    bot_->Attach(app_.engine());
  }
  // On the document: the canvas listens to the window's keys for the game's own.
  emscripten_set_keydown_callback(
      EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_FALSE,
      [](int, const EmscriptenKeyboardEvent* event, void* game) -> EM_BOOL {
        if (event->repeat || std::string_view(event->key) != "F9") return EM_FALSE;
        static_cast<WebGame*>(game)->ReloadLevel();
        return EM_TRUE;
      });
  canvas_->SetVisibilityListener([this](bool isHidden) { OnVisibility(isHidden); });
  canvas_->SetContextListener([this](bool isLost) { OnContext(isLost); });
  return true;
}

void WebGame::Frame() {
  canvas_->PollEvents(engine().input());
  FrameClock::RunSteps(engine(), clock_.StepsFor(emscripten_get_now() / 1000.0), {});
  // Without a context the game goes on, unseen, until the browser gives one back.
  if (renderer_) renderer_->Draw(engine(), canvas_->drawingSize());
  if (++frames_ == 1) TellPage("first-frame", "");
}

void WebGame::ReloadLevel() {
  // As natively with --record: a recording replays with the one level file it names.
  if (app_.recorder().IsOn()) {
    engine().log().LogError(
        "The level is not reloaded while the game is recorded: a recording replays with one "
        "level file");
    return;
  }
  // A new address each time: no cache answers with the file as it was.
  const std::string url = fmt::format("{}?v={}", kServedLevel, emscripten_get_now());
  emscripten_async_wget_data(
      url.c_str(), this,
      [](void* game, void* data, int size) {
        const std::string text(static_cast<const char*>(data), static_cast<std::size_t>(size));
        static_cast<WebGame*>(game)->app_.ReloadLevelText(text, kServedLevel);
      },
      [](void* game) {
        static_cast<WebGame*>(game)->app_.RefuseLevel(
            kServedLevel,
            fmt::format("{}: cannot be fetched from the page's server", kServedLevel));
      });
}

void WebGame::OnVisibility(bool isHidden) {
  if (isHidden) {
    // The frame loop already committed the last frame's writes; nothing runs until the tab is
    // back, so the game's clocks stop with it.
    emscripten_pause_main_loop();
    clock_.Pause();
    engine().audio().SetPaused(true);
    TellPage("paused", "");
  } else {
    engine().audio().SetPaused(false);
    emscripten_resume_main_loop();
    TellPage("resumed", "");
  }
}

void WebGame::OnContext(bool isLost) {
  // The renderer's GL objects went with the old context; a new renderer makes its own.
  renderer_.reset();
  if (isLost) return;
  std::string error;
  renderer_ = Renderer::Create(SUSHI_WEB_FONT_FILE, error);
  if (!renderer_) {
    emscripten_pause_main_loop();
    TellPage("failed", error.c_str());
  }
}

// Lives until the page goes: the frame loop outlives main().
WebGame* theGame = nullptr;

void RunFrame() {
  theGame->Frame();
}

GameObject* FindObject(const char* name) {
  if (theGame == nullptr || name == nullptr) return nullptr;
  for (const auto& object : theGame->engine().objects()) {
    if (object->name() == name && !object->IsDestroyQueued()) return object.get();
  }
  return nullptr;
}

Store* RunningStore() {
  if (theGame == nullptr || !theGame->engine().hasStore()) return nullptr;
  return &theGame->engine().store();
}

}  // namespace

// What the page's script and its tests can reach of the running game.
extern "C" {

EMSCRIPTEN_KEEPALIVE int sushi_frames() {
  return theGame ? theGame->frames() : 0;
}

// The recording so far (empty unless the page asked for one): a header and a line a frame. The
// text stays valid until the next frame, long enough for the page to copy it.
EMSCRIPTEN_KEEPALIVE const char* sushi_recording() {
  return theGame ? theGame->recording().c_str() : "";
}

// The trace so far, as the native --trace writes it (empty unless the page asked for it).
EMSCRIPTEN_KEEPALIVE const char* sushi_trace() {
  return theGame ? theGame->trace().c_str() : "";
}

// Reloads the level from the page's server, as F9 does.
EMSCRIPTEN_KEEPALIVE void sushi_reload_level() {
  if (theGame) theGame->ReloadLevel();
}

// The problems of the last level file that did not load, as the box over the game shows them;
// empty while the box is hidden. Valid until the next reload.
EMSCRIPTEN_KEEPALIVE const char* sushi_level_problems() {
  static std::string shown;
  shown = theGame ? theGame->levelProblems().text() : "";
  return shown.c_str();
}

EMSCRIPTEN_KEEPALIVE int sushi_is_paused() {
  return theGame && theGame->IsPaused() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int sushi_is_muted() {
  return theGame && theGame->engine().audio().IsMuted() ? 1 : 0;
}

// 0 no audio context, 1 suspended (before the first touch), 2 running.
EMSCRIPTEN_KEEPALIVE int sushi_audio_state() {
  return AudioContextState();
}

EMSCRIPTEN_KEEPALIVE int sushi_store_has(const char* key) {
  Store* store = RunningStore();
  return store && store->HasKey(key) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE float sushi_store_float(const char* key) {
  Store* store = RunningStore();
  return store ? store->GetFloat(key) : 0.0f;
}

EMSCRIPTEN_KEEPALIVE int sushi_store_int(const char* key) {
  Store* store = RunningStore();
  return store ? store->GetInt(key) : 0;
}

// Writes an int as the game would; it is committed with the next frame's writes.
EMSCRIPTEN_KEEPALIVE void sushi_store_set_int(const char* key, int value) {
  if (Store* store = RunningStore()) store->SetInt(key, value);
}

// The name of the scene that runs ("Game" ashore, "Water" under water); empty before the first.
// The text stays valid until the next scene is activated, long enough for the page to copy it.
EMSCRIPTEN_KEEPALIVE const char* sushi_scene() {
  return theGame ? theGame->engine().scenes().activeName().c_str() : "";
}

// The fish hold: 0 the fish in it, 1 the catcher's capacity; 0 without a game instance or for
// another part.
EMSCRIPTEN_KEEPALIVE int sushi_hold(int part) {
  const Instance* instance = theGame ? Instance::Singleton.get() : nullptr;
  if (instance == nullptr) return 0;
  if (part == 0) return static_cast<int>(instance->FishList().size());
  if (part == 1) return instance->catcher().capacity();
  return 0;
}

// One axis (0 x, 1 y, 2 z) of the world position of the first object named `name`; 0 without one.
EMSCRIPTEN_KEEPALIVE float sushi_object_position(const char* name, int axis) {
  const GameObject* object = FindObject(name);
  if (object == nullptr || axis < 0 || axis > 2) return 0.0f;
  return object->transform().position()[axis];
}

}  // extern "C"

}  // namespace sushi

int main() {
  using namespace sushi;
  theGame = new WebGame();
  std::string error;
  if (!theGame->Start(error)) {
    emscripten_log(EM_LOG_ERROR, "sushi: %s", error.c_str());
    TellPage("failed", error.c_str());
    return 1;
  }
  // 0: the browser's own frame rate; true: main() ends here and the loop runs on.
  emscripten_set_main_loop(RunFrame, 0, true);
  return 0;
}

#endif  // __EMSCRIPTEN__
