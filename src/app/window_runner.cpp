#include "app/window_runner.h"

#include "render/window_loop.h"

namespace sushi {

int RunWindowed(Engine& engine, const WindowOptions& options) {
  return WindowLoop::Run(engine, options, {});
}

}  // namespace sushi
