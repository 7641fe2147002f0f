#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "core/product_object.h"
#include "platform/component.h"
#include "platform/handle.h"

namespace sushi {

class TrayStack;
class Unit;

// The products an actor carries in its hands, oldest first, at most the actor's `capacity`. It
// tells the actor's animations whether it carries ("Carry") and keeps its tray pile showing
// exactly the carried products.
class Carrier : public Component {
 public:
  // Set by the player on its creation.
  Handle<Unit> unit;
  // Designer value: the tray pile that shows the carried products.
  Handle<TrayStack> trayStack;
  // Designer value: whether changes go to the trace as `carry`, which reports the player's hands.
  // A helper's hands stay out of it: its pickups and drops have events of their own.
  bool traced = true;

  std::vector<const ProductObject*> productList;

  // Takes `product` on top unless the carrier is full; false (and no change) when full.
  bool Add(const ProductObject* product);
  // The newest product (no `type`) or, with a `type`, that kind when it is carried; with
  // `destroy` it leaves the carrier (the oldest entry of its kind goes). Null when nothing fits.
  const ProductObject* Get(bool destroy, const ProductObject* type);
  // Whether `additional` more products reach the actor's capacity (an actor-less carrier holds
  // nothing).
  bool IsFull(int additional) const;
  bool IsEmpty() const { return productList.empty(); }
  int count() const { return static_cast<int>(productList.size()); }
  // Shows the list on the tray pile.
  void Apply();
  // The top of the carried pile, where flying products start and land: a world point (`global`)
  // for a pile holding `at` products (−1: the products carried now).
  glm::vec3 GetSortPoint(bool global, int at) const;

  void Start() override;

 private:
  // The carrying pose, the bounce and the trace after a change of the list.
  void Changed();
};

}  // namespace sushi
