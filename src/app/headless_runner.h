#pragma once

namespace sushi {

class Application;

// Runs the game without a window for `seconds` of simulated time: one fixed step a frame
// (platform/frame_clock.h), so a screenshot run of as many frames steps the same.
void RunHeadless(Application& app, double seconds);

}  // namespace sushi
