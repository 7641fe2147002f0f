#pragma once

#include <glm/glm.hpp>
#include <span>
#include <vector>

#include "core/product_object.h"
#include "platform/component.h"
#include "platform/handle.h"

namespace sushi {

class GameObject;

// One tray of a pile: shows up to `capacity()` products at its product places.
class Tray : public Component {
 public:
  // A product shown on the tray and its visual.
  struct TrayProduct {
    TrayProduct(Handle<GameObject> visual, const ProductObject* kind)
        : transform(visual), product(kind) {}
    Handle<GameObject> transform;
    const ProductObject* product = nullptr;
  };

  // Designer values.
  // Local positions of the product places; their number is the tray's capacity (at least 1).
  std::vector<glm::vec3> points;
  // Local Euler angles (degrees) and uniform scale of every product visual on the tray.
  glm::vec3 rotation{0.0f};
  float radius = 1.0f;
  // Height added to every product place along the tray's local y axis.
  float offset = 0.0f;

  std::vector<TrayProduct> trayProducts;

  int capacity() const { return static_cast<int>(points.size()); }

  // Shows exactly `products` (at most `capacity()`), replacing what the tray showed. A place
  // that keeps its kind keeps its visual; the others come from the model pools.
  void Set(std::span<const ProductObject* const> products);
  // Gives every visual back: done before the tray itself goes.
  void Clear() { Set({}); }

 private:
  void Place(GameObject& visual, std::size_t index) const;
};

}  // namespace sushi
