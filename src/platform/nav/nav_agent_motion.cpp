/*
 * Moves one agent along a planned path, a frame at a time. SetDestination, Move, Warp and the
 * switches change the state and mark the path stale; Step re-plans if needed, picks a speed, walks
 * the corners and turns. The walk is described by path_ and cornerIndex_ together: an index equal
 * to the path's size means there is nothing left to walk.
 */
#include "platform/nav/nav_agent_motion.h"

#include <algorithm>
#include <cmath>

#include "platform/nav/nav_geometry.h"
#include "platform/nav/nav_math.h"

namespace sushi {

namespace {

float Length(glm::vec3 v) {
  return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

}  // namespace

NavAgentMotion::NavAgentMotion(const NavGeometry* surface, NavAgentSettings settings)
    : surface_(surface), settings_(settings) {}

void NavAgentMotion::SetSurface(const NavGeometry* surface) {
  surface_ = surface;
  Halt();
  // The version alone cannot tell two surfaces apart, as both may have the same number, so the
  // path is marked stale here.
  isPathStale_ = true;
}

void NavAgentMotion::SetEnabled(bool enabled) {
  if (isEnabled_ == enabled) return;
  isEnabled_ = enabled;
  Halt();
  isPathStale_ = true;
}

void NavAgentMotion::SetHeading(float degrees) {
  heading_ = NavWrapDegrees(degrees);
}

void NavAgentMotion::SetDestination(glm::vec3 destination) {
  destination_ = destination;
  hasDestination_ = true;
  isPathStale_ = true;
  if (isEnabled_ && surface_ != nullptr) Plan();
}

void NavAgentMotion::ResetPath() {
  hasDestination_ = false;
  path_.clear();
  cornerIndex_ = 0;
  isPathStale_ = false;
  Halt();
}

float NavAgentMotion::RemainingDistance() const {
  if (!hasDestination_ || cornerIndex_ >= path_.size()) return 0.0f;
  float distance = Length(path_[cornerIndex_] - position_);
  for (std::size_t i = cornerIndex_ + 1; i < path_.size(); ++i) {
    distance += Length(path_[i] - path_[i - 1]);
  }
  return distance;
}

float NavAgentMotion::DistanceToDestination() const {
  return hasDestination_ ? Length(destination_ - position_) : 0.0f;
}

bool NavAgentMotion::IsWithinStoppingDistance() const {
  // The comparison is strict: with a stopping distance of 0 it never holds, and the agent walks to
  // the path's last corner.
  return DistanceToDestination() < settings_.stoppingDistance;
}

// Needs a surface; the callers check for one. The flag and version are updated even when no path
// is found, so a failed search is not repeated until something changes.
void NavAgentMotion::Plan() {
  isPathStale_ = false;
  pathVersion_ = surface_->Version();
  path_ = surface_->FindPath(position_, destination_);
  if (path_.empty()) {  // nothing is walkable
    cornerIndex_ = 0;
    return;
  }
  // The path starts at the agent, unless the agent stood where an obstacle has just appeared: then
  // at the nearest walkable point, where the agent steps out to.
  position_ = path_.front();
  // Corner 0 is where the agent now stands. A path of a single point therefore counts as walked at
  // once.
  cornerIndex_ = 1;
}

void NavAgentMotion::Halt() {
  velocity_ = glm::vec3(0.0f);
  currentSpeed_ = 0.0f;
}

void NavAgentMotion::TurnToward(glm::vec3 direction, float seconds) {
  const float turn = NavTurnDegrees(heading_, NavHeadingDegrees(direction));
  // At 120 degrees per second, a frame of 0.1 seconds turns at most 12 degrees. Walking does not
  // wait for the turn.
  const float most = settings_.angularSpeed * seconds;
  heading_ = NavWrapDegrees(heading_ + std::clamp(turn, -most, most));
}

void NavAgentMotion::Step(float seconds) {
  if (!isEnabled_ || surface_ == nullptr || !(seconds > 0.0f)) return;
  if (!hasDestination_) {
    Halt();
    return;
  }
  if (isPathStale_ || pathVersion_ != surface_->Version()) Plan();
  if (IsWithinStoppingDistance()) cornerIndex_ = path_.size();  // arrived: the rest is not walked
  if (cornerIndex_ >= path_.size()) {
    Halt();
    return;
  }

  // Never faster than what still lets it brake to a stop at the end of the path.
  float target = std::max(settings_.speed, 0.0f);
  const float acceleration = std::max(settings_.acceleration, 0.0f);
  // From v * v = 2 * a * d: with acceleration 8 and 0.25 units left, the limit is sqrt(4) = 2
  // units per second. An acceleration of 0 gives a limit of 0, so the agent stands.
  target = std::min(target, std::sqrt(2.0f * acceleration * RemainingDistance()));
  currentSpeed_ = std::min(currentSpeed_ + acceleration * seconds, target);

  float travel = currentSpeed_ * seconds;
  glm::vec3 direction{0.0f, 0.0f, 0.0f};
  // Travel left over at a corner is spent on the next leg: with 0.35 to go and a corner 0.1 away,
  // 0.25 remains. A leg of zero length is passed without changing the direction, which avoids a
  // division by zero.
  while (cornerIndex_ < path_.size()) {
    const glm::vec3 toCorner = path_[cornerIndex_] - position_;
    const float length = Length(toCorner);
    if (length > 0.0f) direction = toCorner / length;
    if (travel < length) {
      position_ += direction * travel;
      break;
    }
    position_ = path_[cornerIndex_];
    travel -= length;
    ++cornerIndex_;
  }
  velocity_ = direction * currentSpeed_;
  if (direction != glm::vec3(0.0f)) TurnToward(direction, seconds);
  if (IsWithinStoppingDistance()) cornerIndex_ = path_.size();
  if (cornerIndex_ >= path_.size()) Halt();
}

void NavAgentMotion::Move(glm::vec3 offset) {
  if (!isEnabled_ || surface_ == nullptr) return;
  position_ = surface_->MoveAlong(position_, offset);
  if (hasDestination_) isPathStale_ = true;
}

void NavAgentMotion::Warp(glm::vec3 position) {
  // Works while disabled too, and without a surface takes the position unchanged.
  position_ = surface_ != nullptr ? surface_->NearestPoint(position) : position;
  Halt();
  if (hasDestination_) isPathStale_ = true;
}

}  // namespace sushi
