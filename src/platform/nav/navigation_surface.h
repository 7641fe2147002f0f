#pragma once

// Navigation module (platform/nav/): the walkable floor of a scene, its obstacles and the agents
// that find paths on it. Includes only the standard library, glm and the platform core
// (objects, components, transforms, the debug log).

#include <map>
#include <memory>
#include <vector>

#include "platform/component.h"
#include "platform/nav/nav_geometry.h"

namespace sushi {

class Engine;

// The scene's navigation surface as a component: the walkable floor areas the scene builder gives
// it and the obstacles that join and leave it at run time (NavMeshObstacle). One per scene; agents
// and obstacles find it in the scene. It owns the NavGeometry for the agents' radius. An obstacle
// change is seen by the next query; the walkable set and the path graph are made again lazily
// (NavGeometry), and once on the first frame so that the scene opens without that cost.
//
// Ids handed out here are the component's own: they stay valid when the floor is set again, which
// builds a new NavGeometry with every obstacle still on it.
class NavigationSurface : public Component {
 public:
  // Replaces the floor and the radius; the obstacles stay.
  void SetFloor(std::vector<NavFloorArea> areas, float agentRadius);
  const std::vector<NavFloorArea>& floorAreas() const { return floorAreas_; }
  float agentRadius() const { return agentRadius_; }
  // Null until the floor is set. Agents compare it to notice a new floor.
  const NavGeometry* surface() const { return surface_.get(); }

  // Puts a footprint on the surface; returns the id to move or remove it by.
  int AddObstacle(const NavObstacle& footprint);
  // False (nothing changes) for an id that is not on the surface.
  bool MoveObstacle(int id, const NavObstacle& footprint);
  bool RemoveObstacle(int id);
  std::size_t obstacleCount() const { return obstacles_.size(); }

  // The scene's first enabled surface on an active object, or null.
  static NavigationSurface* Find(const Engine& engine);

  void Start() override;

 private:
  struct Entry {
    NavObstacle footprint;
    int surfaceId = 0;  // the id on the current NavGeometry
  };

  std::vector<NavFloorArea> floorAreas_;
  float agentRadius_ = 0.5f;
  std::unique_ptr<NavGeometry> surface_;
  std::map<int, Entry> obstacles_;
  int nextId_ = 1;
};

}  // namespace sushi
