/*
 * Sizes the navigation surface and the wall bodies once, as the object wakes. The size comes from
 * Underwater::field(), which needs only designer values and the dive progress, so it can be read
 * before Underwater itself has woken.
 */
#include "fishing/water_bounds.h"

#include "fishing/underwater.h"
#include "platform/game_object.h"
#include "platform/nav/navigation_surface.h"

namespace sushi {

void WaterBounds::Awake() {
  const Underwater* field = gameObject().GetComponent<Underwater>();
  if (field == nullptr) return;
  const glm::vec3 size = field->field();
  if (NavigationSurface* water = surface.get()) {
    water->SetFloor({{-size.x * 0.5f, -size.z * 0.5f, size.x * 0.5f, size.z * 0.5f}}, agentRadius);
  }
  // A wall stands on the floor; its corners overlap its neighbours' by half a thickness.
  const float height = wallTop - size.y;
  auto fit = [height](const Handle<GameObject>& body, glm::vec3 scale) {
    if (GameObject* box = body.get()) {
      // With the floor at -30 and wallTop 1 the height is 31; centred 15.5 above the floor, the
      // box tops out at y = 1.
      box->transform().setLocalPosition({0.0f, height * 0.5f, 0.0f});
      box->transform().setLocalScale(scale);
    }
  };
  const glm::vec3 across{size.x + wallThickness, height, wallThickness};
  const glm::vec3 along{wallThickness, height, size.z + wallThickness};
  fit(northBody, across);
  fit(southBody, across);
  fit(eastBody, along);
  fit(westBody, along);
}

}  // namespace sushi
