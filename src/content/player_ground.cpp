/*
 * Creates a ground object with a navigation surface, then runs one scene's layout entries in two
 * passes over it.
 */
#include "content/player_ground.h"

#include "content/layout_kinds.h"
#include "platform/engine.h"
#include "platform/nav/navigation_surface.h"

namespace sushi {

NavigationSurface& BuildPlayerGround(Engine& engine, const char* name, const Layout& layout,
                                     const std::string& scene, float agentRadius) {
  GameObject& ground = engine.CreateObject(name);
  NavigationSurface& surface = ground.AddComponent<NavigationSurface>();
  surface.SetFloor(FloorAreas(layout, scene), agentRadius);
  const LayoutBuild build{engine, layout, ground};
  for (const LayoutEntry& entry : layout.entries) {
    if (entry.scene == scene && entry.kind->build) entry.kind->build(build, entry);
  }
  // A separate loop, so that link runs only after each entry of the scene has had its build,
  // whatever their order in the layout.
  for (const LayoutEntry& entry : layout.entries) {
    if (entry.scene == scene && entry.kind->link) entry.kind->link(build, entry);
  }
  return surface;
}

}  // namespace sushi
