#include "platform/nav/nav_math.h"

#include <cmath>

namespace sushi {

namespace {

// Spelled out rather than taken from <numbers> only to keep every constant of this file in one
// place; both are the nearest doubles to pi / 180 and 180 / pi.
constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kDegreesPerRadian = 57.29577951308232;

// std::fmod is exact (its result is always representable), so it is the same on every library.
double WrapDegreesExact(double degrees) {
  double wrapped = std::fmod(degrees, 360.0);
  if (wrapped < 0.0) wrapped += 360.0;
  if (wrapped >= 360.0) wrapped -= 360.0;  // a tiny negative angle plus 360 rounds to 360
  return wrapped;
}

// Taylor series on |x| <= pi / 4, where the terms below reach the double's precision.
double SinSeries(double x) {
  const double x2 = x * x;
  double sum = 1.0 / 355687428096000.0;     // 1 / 17!
  sum = -1.0 / 1307674368000.0 + x2 * sum;  // 1 / 15!
  sum = 1.0 / 6227020800.0 + x2 * sum;      // 1 / 13!
  sum = -1.0 / 39916800.0 + x2 * sum;       // 1 / 11!
  sum = 1.0 / 362880.0 + x2 * sum;          // 1 / 9!
  sum = -1.0 / 5040.0 + x2 * sum;           // 1 / 7!
  sum = 1.0 / 120.0 + x2 * sum;             // 1 / 5!
  sum = -1.0 / 6.0 + x2 * sum;              // 1 / 3!
  sum = 1.0 + x2 * sum;
  return x * sum;
}

double CosSeries(double x) {
  const double x2 = x * x;
  double sum = -1.0 / 6402373705728000.0;   // 1 / 18!
  sum = 1.0 / 20922789888000.0 + x2 * sum;  // 1 / 16!
  sum = -1.0 / 87178291200.0 + x2 * sum;    // 1 / 14!
  sum = 1.0 / 479001600.0 + x2 * sum;       // 1 / 12!
  sum = -1.0 / 3628800.0 + x2 * sum;        // 1 / 10!
  sum = 1.0 / 40320.0 + x2 * sum;           // 1 / 8!
  sum = -1.0 / 720.0 + x2 * sum;            // 1 / 6!
  sum = 1.0 / 24.0 + x2 * sum;              // 1 / 4!
  sum = -1.0 / 2.0 + x2 * sum;              // 1 / 2!
  return 1.0 + x2 * sum;
}

// atan on |v| <= 0.2, where v^2 <= 0.04 and thirteen terms reach the double's precision.
double AtanSeries(double v) {
  constexpr int kTerms = 13;
  const double v2 = v * v;
  double sum = 0.0;
  for (int k = kTerms - 1; k >= 0; --k) {
    const double term = ((k % 2 == 0) ? 1.0 : -1.0) / static_cast<double>(2 * k + 1);
    sum = term + v2 * sum;
  }
  return v * sum;
}

// atan(t) in degrees for t in [0, 1].
double AtanUnitDegrees(double t) {
  double baseDegrees = 0.0;
  double u = t;
  if (t > 0.41421356237309503) {  // tan(22.5°): fold (22.5°, 45°] onto [-22.5°, 0]
    baseDegrees = 45.0;
    u = (t - 1.0) / (t + 1.0);
  }
  // atan(u) = 2 atan(u / (1 + sqrt(1 + u²))) halves the angle; sqrt is exactly rounded everywhere.
  const double v = u / (1.0 + std::sqrt(1.0 + u * u));
  return baseDegrees + 2.0 * AtanSeries(v) * kDegreesPerRadian;
}

}  // namespace

NavSinCos NavSinCosDegrees(float degrees) {
  const double wrapped = WrapDegreesExact(degrees);
  const int quadrant = static_cast<int>((wrapped + 45.0) / 90.0);  // 0..4
  const double rest = wrapped - 90.0 * quadrant;                   // [-45, 45]
  const double x = rest * kRadiansPerDegree;
  // Adding 0 turns a -0 into +0, so that a quarter turn gives the same bits as an axis.
  const double s = SinSeries(x) + 0.0;
  const double c = CosSeries(x) + 0.0;
  switch (quadrant % 4) {
    case 0:
      return {static_cast<float>(s), static_cast<float>(c)};
    case 1:
      return {static_cast<float>(c), static_cast<float>(0.0 - s)};
    case 2:
      return {static_cast<float>(0.0 - s), static_cast<float>(0.0 - c)};
    default:
      return {static_cast<float>(0.0 - c), static_cast<float>(s)};
  }
}

float NavAtan2Degrees(float y, float x) {
  const double ax = std::fabs(static_cast<double>(x));
  const double ay = std::fabs(static_cast<double>(y));
  if (ax == 0.0 && ay == 0.0) return 0.0f;
  const bool steep = ay > ax;
  double degrees = steep ? 90.0 - AtanUnitDegrees(ax / ay) : AtanUnitDegrees(ay / ax);
  if (x < 0.0f) degrees = 180.0 - degrees;
  if (y < 0.0f) degrees = -degrees;
  return static_cast<float>(degrees);
}

float NavHeadingDegrees(glm::vec3 direction) {
  return NavWrapDegrees(NavAtan2Degrees(direction.x, direction.z));
}

float NavWrapDegrees(float degrees) {
  const float wrapped = static_cast<float>(WrapDegreesExact(degrees));
  return wrapped >= 360.0f ? 0.0f : wrapped;  // rounding to float can reach 360 again
}

float NavTurnDegrees(float fromDegrees, float toDegrees) {
  double turn = WrapDegreesExact(static_cast<double>(toDegrees) - static_cast<double>(fromDegrees));
  if (turn > 180.0) turn -= 360.0;
  return static_cast<float>(turn);
}

}  // namespace sushi
