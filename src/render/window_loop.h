#pragma once

#include <functional>

#include "render/window_options.h"

namespace sushi {

class Engine;

// The windowed game: opens the window, then each frame feeds the window's input to the engine,
// steps it and draws it, until the window closes (Escape or the close button). While the window
// is minimised or out of focus nothing steps, so the game's clocks stop. A screenshot run steps
// at the fixed step and never pauses, so that its frames are the same on every machine.
class WindowLoop {
 public:
  using BeforeFrame = std::function<void(Engine&)>;

  // Exit codes of `Run`.
  static constexpr int kDone = 0;
  static constexpr int kNoWindow = 3;      // no display, or no OpenGL 3.3
  static constexpr int kNoRenderer = 4;    // a shader or the font failed
  static constexpr int kNoScreenshot = 5;  // the PNG could not be written

  // Runs the game in a window; `beforeFrame` is called before each step (the scenario's input).
  // Returns the process exit code; failures are reported on standard error.
  static int Run(Engine& engine, const WindowOptions& options, const BeforeFrame& beforeFrame);
};

}  // namespace sushi
