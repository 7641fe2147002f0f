#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "core/product_object.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/prefab.h"

namespace sushi {

class GameObject;
class Tray;

// A pile of trays showing a list of products: as many trays as the products need, stacked one
// level above the other, growing and shrinking tray by tray. Its top is where flying products
// start and land.
class TrayStack : public Component {
 public:
  // Designer values.
  // The template of one tray; its number of product places is the number of products per tray.
  const Prefab* tray = nullptr;
  // Origin of the pile and parent of its trays.
  Handle<GameObject> pivot;
  // Displacement of every point of the pile, along the pivot's axes for world points.
  glm::vec3 offset{0.0f};
  // Keeps the bottom tray even when there is no product.
  bool visible = false;

  // Height of one level of the pile.
  float space = 0.25f;

  std::vector<const ProductObject*> productList;
  // The trays of the pile, bottom first.
  std::vector<Handle<Tray>> trayList;

  // Shows `products` on the pile: tray t shows products t·P to t·P + P − 1.
  void Set(const std::vector<const ProductObject*>& products);
  // The top of a pile that holds `at` products (the products shown now when `at` < 0): a world
  // point, or one relative to the pivot.
  glm::vec3 GetTrayPoint(bool global, int at) const;
  // Products per tray: the number of product places of the template tray.
  int PerTray() const;

  void Start() override;

 private:
  void Put(std::size_t trayIndex);
  Tray* MakeTray(std::size_t index);
  void DropTray(Tray& gone);
  GameObject& Origin() const;

  // Learnt from the first tray made, so that asking for points needs no tray.
  mutable int perTray_ = 0;
  bool reportedNoPlaces_ = false;
};

}  // namespace sushi
