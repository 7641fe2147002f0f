/*
 * Hands the engine, options and per-step callback to WindowLoop::Run and returns its result.
 */
#include "app/window_runner.h"

#include "render/window_loop.h"

namespace sushi {

int RunWindowed(Engine& engine, const WindowOptions& options,
                const WindowLoop::BeforeFrame& beforeStep) {
  return WindowLoop::Run(engine, options, beforeStep);
}

}  // namespace sushi
