#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

#include "app/scenario.h"

namespace sushi {

class Engine;

// Plays a scenario's input timeline into the engine: from each stick entry's time on, the
// joystick reports its value; a press clicks the named UI control at its time.
class ScenarioPlayer {
 public:
  // Clicks a named control; false when there is no such control to click.
  using PressControl = std::function<bool(Engine&, std::string_view name)>;

  ScenarioPlayer(const Scenario& scenario, PressControl press);

  // Called before every frame with the clock of the frame about to run.
  void BeforeFrame(Engine& engine, double frameTime);

 private:
  const Scenario& scenario_;
  PressControl press_;
  std::size_t next_ = 0;
};

}  // namespace sushi
