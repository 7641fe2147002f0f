/*
 * Records obstacles under ids of its own and mirrors them onto the NavGeometry that SetFloor
 * builds. Until a floor is set, changes touch only obstacles_; afterwards they go to both.
 */
#include "platform/nav/navigation_surface.h"

#include "platform/engine.h"

namespace sushi {

void NavigationSurface::SetFloor(std::vector<NavFloorArea> areas, float agentRadius) {
  floorAreas_ = std::move(areas);
  agentRadius_ = agentRadius;
  // Destroys the former geometry, so pointers taken earlier from surface() dangle and the entries
  // need new surface ids.
  surface_ = std::make_unique<NavGeometry>(floorAreas_, agentRadius_);
  // In id order, so that a floor set again gives the same surface as one built in one go.
  for (auto& [id, entry] : obstacles_) entry.surfaceId = surface_->AddObstacle(entry.footprint);
}

int NavigationSurface::AddObstacle(const NavObstacle& footprint) {
  const int id = nextId_++;
  // The 0 is not read while there is no geometry; SetFloor overwrites it.
  Entry entry{footprint, 0};
  if (surface_) entry.surfaceId = surface_->AddObstacle(footprint);
  obstacles_.emplace(id, entry);
  return id;
}

bool NavigationSurface::MoveObstacle(int id, const NavObstacle& footprint) {
  const auto found = obstacles_.find(id);
  if (found == obstacles_.end()) return false;
  found->second.footprint = footprint;
  if (surface_) {
    // The geometry sees a move as a removal and an addition, so surfaceId may change while the
    // caller's id stays.
    surface_->RemoveObstacle(found->second.surfaceId);
    found->second.surfaceId = surface_->AddObstacle(footprint);
  }
  return true;
}

bool NavigationSurface::RemoveObstacle(int id) {
  const auto found = obstacles_.find(id);
  if (found == obstacles_.end()) return false;
  if (surface_) surface_->RemoveObstacle(found->second.surfaceId);
  obstacles_.erase(found);
  return true;
}

NavigationSurface* NavigationSurface::Find(const Engine& engine) {
  for (NavigationSurface* surface : engine.FindObjectsOfType<NavigationSurface>()) {
    if (surface->enabled()) return surface;
  }
  return nullptr;
}

void NavigationSurface::Start() {
  if (surface_) surface_->Rebuild();
}

}  // namespace sushi
