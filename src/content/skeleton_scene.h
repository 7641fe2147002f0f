#pragma once

namespace sushi {

class Engine;

// A stand-in land scene until the restaurant's own parts are built: a wooden floor with a sushi
// counter, tables and plants on a navigation surface, a player figure that walks with the
// joystick or the keys under the follow camera, and a small UI. It exercises the whole chain
// from input to movement, navigation, camera and drawing.
void BuildSkeletonScene(Engine& engine);

// Names the screen tests and tools look for.
inline constexpr const char* kSkeletonPlayerName = "Player";
inline constexpr const char* kSkeletonTitleName = "Title";

}  // namespace sushi
