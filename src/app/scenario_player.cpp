#include "app/scenario_player.h"

#include <fmt/format.h>

#include "platform/engine.h"

namespace sushi {

namespace {
// Entry times are written in decimal; frame times add up 1/60 s steps.
constexpr double kTimeTolerance = 1e-6;
}  // namespace

ScenarioPlayer::ScenarioPlayer(const Scenario& scenario, PressControl press)
    : scenario_(scenario), press_(std::move(press)) {}

void ScenarioPlayer::BeforeFrame(Engine& engine, double frameTime) {
  while (next_ < scenario_.input.size() &&
         scenario_.input[next_].at <= frameTime + kTimeTolerance) {
    const Scenario::InputEntry& entry = scenario_.input[next_++];
    if (entry.stick) {
      engine.input().SetStickOverride(true, *entry.stick);
      continue;
    }
    if (!press_ || !press_(engine, entry.press)) {
      engine.log().LogError(
          fmt::format("Scenario press at {}s: no control named \"{}\" can be pressed now (none has "
                      "that name, or each that has it is hidden, disabled or not interactable)",
                      entry.at, entry.press));
    }
  }
}

}  // namespace sushi
