#pragma once

#include <functional>

#include "render/window_options.h"

namespace sushi {

class Engine;

// The windowed game: opens the window, then each frame feeds the window's input to the engine,
// runs the frame's fixed steps and draws, until the window closes (Escape or the close button).
// The steps follow the frame clock's rule (platform/frame_clock.h): as many fixed steps as the
// real time since the last frame covers, at most 0.1 s of them, with `beforeFrame` before each
// step. While the window is minimised or out of focus nothing steps, so the game's clocks stop.
// A screenshot run runs one fixed step a frame and never pauses: its N frames are the headless
// run of N/60 s, the same on every machine. A run that writes its frames out (for an animated
// picture) paces the same way.
class WindowLoop {
 public:
  // Called before each fixed step (a test's input), not once a displayed frame.
  using BeforeFrame = std::function<void(Engine&)>;

  // Exit codes of `Run`.
  static constexpr int kDone = 0;
  static constexpr int kNoWindow = 3;      // no display, or no OpenGL 3.3
  static constexpr int kNoRenderer = 4;    // a shader or the font failed
  static constexpr int kNoScreenshot = 5;  // a PNG (or the frames' folder) could not be written

  // Runs the game in a window; `beforeFrame` is called before each fixed step.
  // Returns the process exit code; failures are reported on standard error.
  static int Run(Engine& engine, const WindowOptions& options, const BeforeFrame& beforeFrame);
};

}  // namespace sushi
