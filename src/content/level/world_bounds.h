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

// A coordinate or an offset, either sign.
inline Check WorldCoordinate() {
  return Between(-kWorldExtent, kWorldExtent);
}
// A size, a distance or a radius; 0 allowed.
inline Check WorldLength() {
  return Between(0, kWorldExtent);
}
// A size that must be above 0.
inline Check WorldSize() {
  return {0, kWorldExtent, true};
}
inline Check Seconds() {
  return Between(0, kMaxSeconds);
}
inline Check PositiveSeconds() {
  return {0, kMaxSeconds, true};
}
inline Check Speed() {
  return Between(0, kMaxSpeed);
}
inline Check PositiveSpeed() {
  return {0, kMaxSpeed, true};
}
inline Check TurnSpeed() {
  return Between(0, kMaxTurnSpeed);
}
inline Check Acceleration() {
  return Between(0, kMaxAcceleration);
}
inline Check PositiveAcceleration() {
  return {0, kMaxAcceleration, true};
}

}  // namespace sushi
