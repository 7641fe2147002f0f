#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "app/scenario.h"

namespace sushi {

class Engine;
class LevelData;
class Player;

// Plays a scenario's input timeline into the engine: from each stick entry's time on, the
// joystick reports its value; a press clicks the named UI control at its time; a walk steers the
// stick along a navigation path to a station's spot and lets go once the player stands on it.
// With a level it also fills the fish hold with the scenario's fish when the land scene first
// starts.
//
// When an entry plays: at the start of the first frame whose time, as the trace shows it (to the
// microsecond), is at least the entry's `at`, before anything else of that frame runs. So what
// the entry does is traced with that frame's number and time, and a `t` copied from a trace
// names its own frame; the rounding also absorbs what adding up 1/60 s steps leaves over.
// A frame's input (the scenario's frames, a recording's lines) plays at the start of the frame of
// that number, after the timeline's entries: the screen size first, then the pointer events (in
// window pixels of that screen), the keys and the presses, in the order given.
class ScenarioPlayer {
 public:
  // Clicks a named control; false when there is no such control to click.
  using PressControl = std::function<bool(Engine&, std::string_view name)>;

  // A walk that has not arrived after this long gives up.
  static constexpr double kWalkSeconds = 30.0;
  // How near the spot the player must stand.
  static constexpr float kArrivedDistance = 0.1f;

  // `level` (which must outlive the player) names the hold's fish and the stations walked to;
  // without one, walks fail and the hold stays as it is.
  ScenarioPlayer(const Scenario& scenario, PressControl press, const LevelData* level = nullptr);

  // What a "level" entry does with its file: the application reads it and swaps it in.
  using SwapLevel = std::function<void(const std::string& file)>;
  void SetSwapLevel(SwapLevel swap) { swap_ = std::move(swap); }
  // The level the walks look stations up in from now on, after a swap.
  void SetLevel(const LevelData* level) { level_ = level; }

  // Listens for the start of every frame, to play the timeline, and for the first land scene, to
  // fill the hold before its stations' first frame.
  void Attach(Engine& engine);

 private:
  struct Walk {
    std::string name;
    double startTime = 0.0;
  };

  void FillHold();
  // Plays the entries the frame that has just started reaches, then steers a walk.
  void StartFrame(Engine& engine);
  void PlayFrame(Engine& engine);
  void Press(Engine& engine, const std::string& name, const std::string& when);
  void StartWalk(Engine& engine, const std::string& name, double frameTime);
  void SteerWalk(Engine& engine, double frameTime);
  void EndWalk(Engine& engine, const char* ev);

  const Scenario& scenario_;
  PressControl press_;
  SwapLevel swap_;
  const LevelData* level_ = nullptr;
  std::size_t next_ = 0;
  std::size_t nextFrame_ = 0;
  bool holdFilled_ = false;
  std::optional<Walk> walk_;
};

}  // namespace sushi
