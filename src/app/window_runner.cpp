/*
 * Hands the run to the renderer's window loop and returns its exit code.
 */
#include "app/window_runner.h"

#include "render/window_loop.h"

namespace sushi {

int RunWindowed(Engine& engine, const WindowOptions& options,
                std::function<void(Engine&)> beforeFrame) {
  return WindowLoop::Run(engine, options, beforeFrame);
}

}  // namespace sushi
