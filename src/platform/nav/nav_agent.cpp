/*
 * Couples an object's transform to a path-walking motion in both directions. Sync pulls the
 * settings, the surface and outside changes of the transform into the motion; WritePosition and
 * WriteHeading push the result back. Moves, warps and frame updates sync first, so they start from
 * where the object really stands. The last written position and rotation tell the agent's own
 * writes from changes made elsewhere.
 */
#include "platform/nav/nav_agent.h"

#include "platform/engine.h"
#include "platform/nav/nav_math.h"
#include "platform/nav/navigation_surface.h"

namespace sushi {

namespace {

// Closer than this, the object is where the agent left it (rounding through a parent aside).
constexpr float kMovedSquared = 1e-10f;

// Works on squared lengths: 1e-10 stands for a distance of 0.00001 units.
bool Differs(glm::vec3 a, glm::vec3 b) {
  const glm::vec3 d = a - b;
  return d.x * d.x + d.y * d.y + d.z * d.z > kMovedSquared;
}

}  // namespace

void NavAgent::FindSurface() {
  if (!surface) surface = Handle<NavigationSurface>(NavigationSurface::Find(engine()));
}

void NavAgent::OnEnable() {
  FindSurface();
  motion_.SetEnabled(true);
  Sync(true);
  WritePosition();
}

void NavAgent::Start() {
  FindSurface();
  Sync();
  WritePosition();
}

void NavAgent::OnDisable() {
  motion_.SetEnabled(false);
  hasWritten_ = false;
}

// With a baseOffset of 0.5, an object at y = 0.5 gives y = 0; WritePosition adds the offset back.
glm::vec3 NavAgent::OnSurface(glm::vec3 world) const {
  return {world.x, world.y - baseOffset, world.z};
}

void NavAgent::Sync(bool forceWarp) {
  // Copies just the NavAgentSettings part of this component.
  motion_.Settings() = *this;
  const NavigationSurface* owner = surface.get();
  const NavGeometry* current = owner != nullptr ? owner->surface() : nullptr;
  if (current != motion_.Surface()) {
    motion_.SetSurface(current);
    forceWarp = true;
  }
  const Transform& t = transform();
  if (forceWarp || !hasWritten_ || Differs(t.position(), writtenPosition_)) {
    motion_.Warp(OnSurface(t.position()));
  }
  if (forceWarp || !hasWritten_ || t.rotation() != writtenRotation_) {
    motion_.SetHeading(NavHeadingDegrees(t.forward()));
    writtenRotation_ = t.rotation();
  }
}

void NavAgent::WritePosition() {
  if (motion_.Surface() == nullptr) return;  // nothing to hold the object to
  const glm::vec3 p = motion_.Position();
  transform().setPosition({p.x, p.y + baseOffset, p.z});
  writtenPosition_ = transform().position();
  hasWritten_ = true;
}

void NavAgent::WriteHeading() {
  transform().setRotation(QuatFromEuler({0.0f, motion_.Heading(), 0.0f}));
  // Read back because Sync compares rotations exactly: rounding through a parent would otherwise
  // pass for an outside turn.
  writtenRotation_ = transform().rotation();
}

void NavAgent::SetDestination(glm::vec3 destination) {
  if (isActiveAndEnabled()) Sync();
  motion_.SetDestination(destination);
}

glm::vec3 NavAgent::destination() const {
  return motion_.HasDestination() ? motion_.Destination() : transform().position();
}

void NavAgent::Move(glm::vec3 offset) {
  if (!isActiveAndEnabled()) return;
  Sync();
  motion_.Move(offset);
  WritePosition();
}

void NavAgent::Warp(glm::vec3 position) {
  if (!isActiveAndEnabled()) return;
  Sync();
  motion_.Warp(OnSurface(position));
  WritePosition();
}

float NavAgent::DistanceToDestination() const {
  if (!motion_.HasDestination()) return 0.0f;
  return glm::length(motion_.Destination() - OnSurface(transform().position()));
}

void NavAgent::Update() {
  Sync();
  // Taken after Sync, so only a turn made by Step counts. Without one the rotation stays
  // untouched, keeping any pitch or roll that WriteHeading would zero.
  const float heading = motion_.Heading();
  motion_.Step(engine().clock().deltaTime());
  WritePosition();
  if (motion_.Heading() != heading) WriteHeading();
}

}  // namespace sushi
