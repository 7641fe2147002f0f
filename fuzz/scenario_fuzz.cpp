// Fuzzes the scenario reader, and through it the recording reader (a text whose first line is a
// recording's header): any text at all gives a scenario or a list of problems, never a crash, and
// a scenario it accepts holds only values the game can take.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

#include "app/scenario.h"

namespace {

bool IsSound(const sushi::Scenario& scenario) {
  for (const auto& entry : scenario.store) {
    if (const float* value = std::get_if<float>(&entry.value); value && !std::isfinite(*value)) {
      return false;
    }
  }
  for (const auto& entry : scenario.input) {
    if (!std::isfinite(entry.at) || entry.at < 0.0) return false;
    if (entry.stick && !(std::abs(entry.stick->x) <= 1.0f && std::abs(entry.stick->y) <= 1.0f)) {
      return false;
    }
  }
  for (std::size_t i = 0; i < scenario.frames.size(); ++i) {
    const auto& frame = scenario.frames[i];
    if (frame.frame < 0 || (i > 0 && frame.frame <= scenario.frames[i - 1].frame)) return false;
    if (scenario.recording && frame.frame >= scenario.recording->frameCount) return false;
    for (const auto& pointer : frame.pointers) {
      if (!std::isfinite(pointer.reference.x) || !std::isfinite(pointer.reference.y)) return false;
    }
    if (frame.screen && !(frame.screen->x >= 1.0f && frame.screen->y >= 1.0f)) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  sushi::Scenario scenario;
  std::string error;
  const bool isRead = sushi::ParseScenario(text, "scenario.json", scenario, error);
  if (isRead != error.empty()) __builtin_trap();
  if (isRead && !IsSound(scenario)) __builtin_trap();
  return 0;
}
