/*
 * Creates the ground object and gives its navigation surface the scene's floor areas and the agent
 * radius, before the layout's entries are built with that ground passed along.
 */
#include "content/scenes/scene_ground.h"

#include "content/kinds/ground.h"
#include "platform/engine.h"
#include "platform/nav/navigation_surface.h"

namespace sushi {

NavigationSurface& BuildSceneGround(Engine& engine, const char* name, const Layout& layout,
                                    const std::string& scene, float agentRadius) {
  GameObject& ground = engine.CreateObject(name);
  NavigationSurface& surface = ground.AddComponent<NavigationSurface>();
  surface.SetFloor(FloorAreas(layout, scene), agentRadius);
  BuildLayout({engine, layout, ground}, scene);
  return surface;
}

}  // namespace sushi
