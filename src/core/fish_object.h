#pragma once

#include <glm/glm.hpp>
#include <string>

#include "core/product_object.h"
#include "platform/ui/sprite.h"

namespace sushi {

// One kind of fish that swims underwater and becomes a product on land. A data asset compared by
// identity.
struct FishObject {
  std::string name;
  Sprite icon;
  const ProductObject* product = nullptr;
  // How far a fish of this kind roams around its start point (world units).
  float wanderRadius = 3.0f;
  // Seconds between two new wander targets, drawn from [x, y].
  glm::vec2 wanderDuration{2.0f, 5.0f};
};

}  // namespace sushi
