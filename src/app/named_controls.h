#pragma once

#include <string_view>

namespace sushi {

class Engine;

// Clicks the UI control of that name in the running scene, as a tap would. False when there is
// no such control to click.
bool PressNamedControl(Engine& engine, std::string_view name);

}  // namespace sushi
