#include "content/player_ground.h"

#include "platform/engine.h"
#include "platform/mesh_renderer.h"
#include "platform/nav/nav_obstacle.h"
#include "platform/nav/navigation_surface.h"

namespace sushi {

namespace {

constexpr float kSlabThickness = 0.2f;

void BuildSlab(GameObject& ground, const NavFloorArea& area, glm::vec4 color) {
  GameObject& slab = ground.engine().CreateObject("Slab", &ground);
  slab.transform().setLocalPosition(
      {(area.minX + area.maxX) * 0.5f, -kSlabThickness * 0.5f, (area.minZ + area.maxZ) * 0.5f});
  slab.transform().setLocalScale({area.maxX - area.minX, kSlabThickness, area.maxZ - area.minZ});
  auto& renderer = slab.AddComponent<MeshRenderer>();
  renderer.mesh = MeshRenderer::Mesh::Box;
  renderer.color = color;
}

// The obstacle's box stands on the floor: its footprint is its size, its object at floor level.
void BuildObstacle(Engine& engine, const PlayerData::Obstacle& data) {
  GameObject& obstacle = engine.CreateObject(kObstacleName);
  obstacle.transform().setPosition({data.position.x, 0.0f, data.position.z});
  obstacle.transform().setEulerAngles({0.0f, data.yaw, 0.0f});
  GameObject& body = engine.CreateObject("Body", &obstacle);
  body.transform().setLocalPosition({0.0f, data.size.y * 0.5f, 0.0f});
  body.transform().setLocalScale(data.size);
  auto& renderer = body.AddComponent<MeshRenderer>();
  renderer.mesh = MeshRenderer::Mesh::Box;
  renderer.color = data.color;
  NavMeshObstacle& footprint = obstacle.AddComponent<NavMeshObstacle>();
  footprint.setCenter({0.0f, data.size.y * 0.5f, 0.0f});
  footprint.setSize(data.size);
}

}  // namespace

NavigationSurface& BuildPlayerGround(Engine& engine, const char* name,
                                     const PlayerData::Scene& scene, float agentRadius) {
  GameObject& ground = engine.CreateObject(name);
  for (const NavFloorArea& area : scene.floor) BuildSlab(ground, area, scene.floorColor);
  NavigationSurface& surface = ground.AddComponent<NavigationSurface>();
  surface.SetFloor(scene.floor, agentRadius);
  for (const PlayerData::Obstacle& obstacle : scene.obstacles) BuildObstacle(engine, obstacle);
  return surface;
}

}  // namespace sushi
