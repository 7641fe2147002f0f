/*
 * Keeps at most one footprint of the component registered on a navigation surface. Join stores the
 * id that AddObstacle returns, Refresh moves the footprint under that id, and Leave removes it.
 */
#include "platform/nav/nav_obstacle.h"

#include "platform/engine.h"
#include "platform/nav/nav_math.h"
#include "platform/nav/navigation_surface.h"

namespace sushi {

NavObstacle NavMeshObstacle::Footprint() const {
  const Transform& t = transform();
  NavObstacle footprint;
  footprint.centre = t.TransformPoint(center_);
  // The absolute value keeps the extents non-negative under a mirrored scale: size 2 at scale -3
  // gives 3.
  footprint.halfExtents = glm::abs(size_ * t.lossyScale()) * 0.5f;
  footprint.yawDegrees = NavHeadingDegrees(t.forward());
  return footprint;
}

void NavMeshObstacle::setCenter(glm::vec3 value) {
  center_ = value;
  Refresh();
}

void NavMeshObstacle::setSize(glm::vec3 value) {
  size_ = value;
  Refresh();
}

void NavMeshObstacle::Refresh() {
  if (NavigationSurface* surface = surface_.get()) surface->MoveObstacle(id_, Footprint());
}

void NavMeshObstacle::Join() {
  // A held surface ends the call early, so OnEnable followed by Start adds one footprint, not two.
  if (surface_ || !isActiveAndEnabled()) return;
  NavigationSurface* surface = NavigationSurface::Find(engine());
  if (surface == nullptr) return;
  id_ = surface->AddObstacle(Footprint());
  surface_ = Handle<NavigationSurface>(surface);
}

void NavMeshObstacle::Leave() {
  if (NavigationSurface* surface = surface_.get()) surface->RemoveObstacle(id_);
  surface_.reset();
  id_ = 0;
}

}  // namespace sushi
