#pragma once

#include <string>

namespace sushi {

class Application;

// Runs the game without a window for `seconds` of simulated time: one fixed step a frame
// (platform/frame_clock.h), so a screenshot run of as many frames steps the same. Returns what
// Application::Finish could not write (the sound recording), or an empty string.
std::string RunHeadless(Application& app, double seconds);

}  // namespace sushi
