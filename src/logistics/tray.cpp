/*
 * Matches the visuals on the tray to a list of products in two passes. The first returns visuals
 * that no longer fit, and the second takes one for each place left without. Giving back first lets
 * a visual released by one place serve another in the same call.
 */
#include "logistics/tray.h"

#include "logistics/visual_pool.h"
#include "platform/engine.h"

namespace sushi {

void Tray::Set(std::span<const ProductObject* const> products) {
  const std::size_t count = std::min(products.size(), points.size());
  // Visuals past the new end, and those whose kind changes, go back to their pools.
  for (std::size_t i = 0; i < trayProducts.size(); ++i) {
    TrayProduct& shown = trayProducts[i];
    // Going from A, B, C to A, C keeps place 0, while B and C are given back and place 1 takes a
    // visual for C.
    if (i < count && shown.product == products[i]) continue;
    GameObject* visual = shown.transform.get();
    if (visual != nullptr && shown.product != nullptr && shown.product->prefab != nullptr) {
      VisualPool::Give(engine(), *shown.product->prefab, *visual);
    }
    shown.transform.reset();
    shown.product = nullptr;
  }
  trayProducts.resize(count, TrayProduct(Handle<GameObject>(), nullptr));
  for (std::size_t i = 0; i < count; ++i) {
    TrayProduct& shown = trayProducts[i];
    const ProductObject* kind = products[i];
    // A place whose handle has gone empty is refilled even though its kind is unchanged.
    if (shown.product == kind && shown.transform) continue;
    shown.product = kind;
    shown.transform.reset();
    if (kind == nullptr || kind->prefab == nullptr) continue;
    GameObject& visual = VisualPool::Take(engine(), *kind->prefab, &gameObject());
    Place(visual, i);
    shown.transform = Handle<GameObject>(visual);
  }
}

void Tray::Place(GameObject& visual, std::size_t index) const {
  const glm::vec3 point = points[index];
  Transform& pose = visual.transform();
  pose.setLocalPosition({point.x, point.y + offset, point.z});
  pose.setLocalScale(glm::vec3(radius));
  pose.setLocalEulerAngles(rotation);
}

}  // namespace sushi
