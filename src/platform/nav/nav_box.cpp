/*
 * Answers point and segment queries against a turned rectangle. The constructor derives the axes
 * and the bounding rectangle once; queries then project onto those axes, where the box is an
 * upright rectangle about the origin. Comparisons are strict throughout, so edges count as
 * outside.
 */
#include "platform/nav/nav_box.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sushi {

namespace {

constexpr std::array<glm::vec2, 4> kCornerSigns = {glm::vec2{1.0f, 1.0f}, glm::vec2{-1.0f, 1.0f},
                                                   glm::vec2{-1.0f, -1.0f}, glm::vec2{1.0f, -1.0f}};

using nav::Dot;

}  // namespace

NavBox::NavBox(glm::vec2 centre, glm::vec2 halfExtents, NavSinCos yaw)
    : centre_(centre),
      half_(std::max(halfExtents.x, 0.0f), std::max(halfExtents.y, 0.0f)),
      // Turning about y by yaw takes +x to (cos, -sin) and +z to (sin, cos) in x/z.
      axisX_(yaw.cos, -yaw.sin),
      axisZ_(yaw.sin, yaw.cos),
      yaw_(yaw) {
  // The furthest the turned box extends along world x and z. For half extents of 1 and 1 turned by
  // 45 degrees, both are about 0.707 + 0.707 = 1.414.
  const glm::vec2 reach{std::fabs(axisX_.x) * half_.x + std::fabs(axisZ_.x) * half_.y,
                        std::fabs(axisX_.y) * half_.x + std::fabs(axisZ_.y) * half_.y};
  boundsMin_ = centre_ - reach;
  boundsMax_ = centre_ + reach;
}

NavBox NavBox::AxisAligned(glm::vec2 min, glm::vec2 max) {
  return NavBox((min + max) * 0.5f, (max - min) * 0.5f, NavSinCos{});
}

NavBox NavBox::Grown(float margin) const {
  return NavBox(centre_, half_ + glm::vec2(margin, margin), yaw_);
}

glm::vec2 NavBox::Local(glm::vec2 p) const {
  const glm::vec2 offset = p - centre_;
  return {Dot(offset, axisX_), Dot(offset, axisZ_)};
}

bool NavBox::Contains(glm::vec2 p) const {
  const glm::vec2 local = Local(p);
  return std::fabs(local.x) < half_.x && std::fabs(local.y) < half_.y;
}

// Intersects the ranges of t in which the segment lies between each pair of opposite faces. For a
// box of half extents 1 at the origin, a = (-3, 0) and d = (4, 0) give enter 0.5, exit 1 and
// normal (-1, 0). The values are not clamped to the segment: enter is negative when a is inside,
// and minus infinity when d is also zero.
NavBox::Clip NavBox::ClipSegment(glm::vec2 a, glm::vec2 d) const {
  const glm::vec2 start = Local(a);
  const glm::vec2 step{Dot(d, axisX_), Dot(d, axisZ_)};
  const glm::vec2 axes[2] = {axisX_, axisZ_};
  Clip clip;
  float enter = -std::numeric_limits<float>::infinity();
  float exit = std::numeric_limits<float>::infinity();
  for (int i = 0; i < 2; ++i) {
    const float s = start[i];
    const float v = step[i];
    const float h = half_[i];
    if (v == 0.0f) {
      if (!(std::fabs(s) < h)) return clip;  // parallel and outside this slab (or on its face)
      continue;
    }
    const float toLow = (-h - s) / v;
    const float toHigh = (h - s) / v;
    const float near = std::min(toLow, toHigh);
    const float far = std::max(toLow, toHigh);
    if (near > enter) {
      enter = near;
      // Moving toward + along an axis enters by the low face, whose outward normal is the negative
      // axis.
      clip.normal = v > 0.0f ? -axes[i] : axes[i];
    }
    exit = std::min(exit, far);
  }
  // The inside is open: a segment that only touches a face or a corner does not enter.
  clip.hits = enter < exit && exit > 0.0f && enter < 1.0f;
  clip.enter = enter;
  clip.exit = exit;
  return clip;
}

bool NavBox::MayTouch(glm::vec2 segmentMin, glm::vec2 segmentMax) const {
  return segmentMax.x > boundsMin_.x && segmentMin.x < boundsMax_.x &&
         segmentMax.y > boundsMin_.y && segmentMin.y < boundsMax_.y;
}

// The index must be 0 to 3. With half extents 1 and 2 and an outset of 0.5, corner 1 lies at
// (-1.5, 2.5) in the box's own axes.
glm::vec2 NavBox::Corner(int index, float outset) const {
  const glm::vec2 sign = kCornerSigns[static_cast<std::size_t>(index)];
  return centre_ + axisX_ * (sign.x * (half_.x + outset)) + axisZ_ * (sign.y * (half_.y + outset));
}

std::array<glm::vec2, 4> NavBox::Corners() const {
  return {Corner(0), Corner(1), Corner(2), Corner(3)};
}

}  // namespace sushi
