#pragma once

#include "render/window_loop.h"
#include "render/window_options.h"

namespace sushi {

class Engine;

// Runs the game in a window until it is closed (or, for a screenshot run, for the asked frames).
// Returns the process exit code: 0 when all went well;
// non-zero, with the reason on standard error, when there is no display (the message points to
// --headless), the renderer cannot start (the font is missing) or the screenshot is not written.
// `beforeStep` runs before each fixed step (the level file's watch).
int RunWindowed(Engine& engine, const WindowOptions& options,
                const WindowLoop::BeforeFrame& beforeStep = {});

}  // namespace sushi
