#pragma once

#include <string>

#include "platform/prefab.h"
#include "platform/ui/sprite.h"

namespace sushi {

// One kind of product (a fish product, a sushi): a data asset shared by every station, tray and
// customer that handles it. Kinds are compared by identity, never by value.
struct ProductObject {
  std::string name;
  Sprite icon;
  // The kind's visual: a copy is made for every product shown or in flight.
  const Prefab* prefab = nullptr;
  // Money bundles a customer leaves for one served product of this kind.
  int cost = 0;
  // The kind a sushi table turns this one into; null when it is not converted.
  const ProductObject* convert = nullptr;
};

}  // namespace sushi
