#pragma once

#include <glm/vec3.hpp>

namespace sushi {

// Trigonometry for the navigation and the transforms' rotations, computed with + - * / and sqrt
// only. The maths libraries of the native build and the browser build round sin, cos and atan2
// differently in the last bit; these do not, so both builds turn agents and place obstacles
// identically.

// Sine and cosine of an angle in degrees. Multiples of 90 degrees give exact 0 and ±1.
struct NavSinCos {
  float sin = 0.0f;
  float cos = 1.0f;
};
NavSinCos NavSinCosDegrees(float degrees);

// atan2(y, x) in degrees, in [-180, 180]. atan2(0, 0) is 0.
float NavAtan2Degrees(float y, float x);

// The heading of a direction: degrees about y, atan2(d.x, d.z), in [0, 360). A positive turn about
// y takes +z toward +x.
float NavHeadingDegrees(glm::vec3 direction);

// An angle in degrees brought into [0, 360).
float NavWrapDegrees(float degrees);

// The signed shortest turn from one heading to another, in (-180, 180].
float NavTurnDegrees(float fromDegrees, float toDegrees);

}  // namespace sushi
