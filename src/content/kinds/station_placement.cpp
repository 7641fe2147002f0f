/*
 * Turns a layout entry into a positioned, heading-turned root object, and gives objects the
 * obstacle that navigation walks around.
 */
#include "content/kinds/station_placement.h"

#include "platform/nav/nav_obstacle.h"

namespace sushi {

GameObject& PlacedRoot(const LayoutBuild& build, const LayoutEntry& entry, float lift) {
  GameObject& root = build.engine.CreateObject(entry.name);
  // The entry's own y counts here: y 0.5 with lift 0.25 puts the root at 0.75.
  root.transform().setPosition(entry.position + glm::vec3(0.0f, lift, 0.0f));
  root.transform().setEulerAngles({0.0f, entry.heading, 0.0f});
  return root;
}

void AddFootprint(GameObject& object, glm::vec3 centre, glm::vec3 size) {
  NavMeshObstacle& footprint = object.AddComponent<NavMeshObstacle>();
  footprint.setCenter(centre);
  footprint.setSize(size);
}

}  // namespace sushi
