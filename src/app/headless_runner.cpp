/*
 * Turns simulated seconds into a rounded count of fixed steps, runs them and finishes the
 * application.
 */
#include "app/headless_runner.h"

#include <cmath>

#include "app/application.h"

namespace sushi {

void RunHeadless(Application& app, double seconds) {
  const auto frames = static_cast<long long>(std::llround(seconds / Engine::kFixedStep));
  for (long long i = 0; i < frames; ++i) app.Step(Engine::kFixedStep);
  app.Finish();
}

}  // namespace sushi
