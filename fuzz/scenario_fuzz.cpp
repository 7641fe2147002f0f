// Fuzzes the scenario reader: any text at all gives a scenario or a list of problems, never a
// crash, and a scenario it accepts holds only values the game can take.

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
