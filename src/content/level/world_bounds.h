#pragma once

#include "content/level/json_reader.h"

namespace sushi {

// The largest values a level file may give its places, lengths, times and speeds. Each is far
// past anything a designer needs, and near enough that every sum, product and step the game makes
// of them stays finite and meaningful in float.

// World units: every coordinate and offset lies within this of 0, every size, distance and radius
// is at most this. A restaurant is tens of units across and the sea field a few hundred; corners,
// edges, areas and distances of such values stay finite, and exact to well under a millimetre.
inline constexpr double kWorldExtent = 5000;
// Seconds: ten minutes. A fade, a meal or a dive zone's bar longer than that never seems to end.
inline constexpr double kMaxSeconds = 600;
// World units per second: faster than this crosses a room in a frame, and a walk overshoots its
// goal every frame instead of arriving.
inline constexpr double kMaxSpeed = 100;
// Degrees per second of turning: ten whole turns a second.
inline constexpr double kMaxTurnSpeed = 3600;
// World units per second²: from rest to kMaxSpeed in a tenth of a second.
inline constexpr double kMaxAcceleration = 1000;

// The units each check implies, as the format page writes them.
inline constexpr const char* kWorldUnits = "world units";
inline constexpr const char* kSpeedUnits = "world units per second";
inline constexpr const char* kAccelerationUnits = "world units per second²";

// A coordinate or an offset, either sign.
inline Check WorldCoordinate() {
  return {-kWorldExtent, kWorldExtent, false, kWorldUnits};
}
// A size, a distance or a radius; 0 allowed.
inline Check WorldLength() {
  return {0, kWorldExtent, false, kWorldUnits};
}
// A size that must be above 0.
inline Check WorldSize() {
  return {0, kWorldExtent, true, kWorldUnits};
}
inline Check Seconds() {
  return {0, kMaxSeconds, false, "seconds"};
}
inline Check PositiveSeconds() {
  return {0, kMaxSeconds, true, "seconds"};
}
inline Check Speed() {
  return {0, kMaxSpeed, false, kSpeedUnits};
}
inline Check PositiveSpeed() {
  return {0, kMaxSpeed, true, kSpeedUnits};
}
inline Check TurnSpeed() {
  return {0, kMaxTurnSpeed, false, "degrees per second"};
}
inline Check Acceleration() {
  return {0, kMaxAcceleration, false, kAccelerationUnits};
}
inline Check PositiveAcceleration() {
  return {0, kMaxAcceleration, true, kAccelerationUnits};
}
// An angle or a heading: up to a whole turn either way.
inline Check Degrees() {
  return {-360, 360, false, "degrees"};
}

}  // namespace sushi
