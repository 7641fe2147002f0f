#pragma once

#include <functional>
#include <glm/glm.hpp>

#include "core/product_object.h"
#include "platform/component.h"
#include "platform/handle.h"

namespace sushi {

// Plays the short jump of a product's model from one point to another whenever a product
// changes hands. Only a picture: the callers change the lists. One per scene.
class Products : public Component {
 public:
  // Every change of hands takes this long.
  static constexpr float kFlightSeconds = 0.25f;

  // The first live instance.
  static Handle<Products> Singleton;

  // One flight of `product`'s model from `start` to `end` (world points) over `duration`; then
  // `onComplete`. The copy is taken from the model's pool and given back when it lands. An empty
  // product flies nothing and calls nothing.
  void Transfer(const ProductObject* product, std::function<void()> onComplete, glm::vec3 start,
                glm::vec3 end, float duration);
  // The same on the scene's instance; without one, `onComplete` runs at once so that nothing
  // waits for a flight that never comes.
  static void Send(const ProductObject* product, std::function<void()> onComplete, glm::vec3 start,
                   glm::vec3 end, float duration = kFlightSeconds);

  void Awake() override;
};

}  // namespace sushi
