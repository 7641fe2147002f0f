#include "app/headless_runner.h"

#include <cstdint>

#include "app/application.h"
#include "platform/frame_clock.h"

namespace sushi {

std::string RunHeadless(Application& app, double seconds) {
  // One fixed step a frame, as a screenshot run of as many frames.
  const std::int64_t steps = FrameClock::StepsIn(seconds);
  for (std::int64_t i = 0; i < steps; ++i) app.Step();
  return app.Finish();
}

}  // namespace sushi
