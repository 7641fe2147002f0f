#pragma once

namespace sushi {

class Application;

// Runs the game without a window for `seconds` of simulated time at the fixed step.
void RunHeadless(Application& app, double seconds);

}  // namespace sushi
