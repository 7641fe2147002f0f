#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "core/fish_object.h"
#include "platform/component.h"
#include "platform/handle.h"

namespace sushi {

class Animator;
class Carrier;
class GameObject;
class Stack;

// A sushi table's designer values, read by the level's "table" kind.
struct SushiTableSettings {
  // The work point is the table's position plus this (world axes); flights start there.
  glm::vec3 pointOffset{0.0f};
  // Seconds to prepare one product.
  float cooldown = 1.0f;
};

// A table where a chef turns products into other products on its own: while the input stack
// has products and the output stack has room, one product every `cooldown` seconds moves from
// the input to the output as its conversion, with a flight between them.
class SushiTable : public Component, public SushiTableSettings {
 public:
  // The designer's wiring; the values are in SushiTableSettings.
  // The chef's animations: flag "Sushi Preparation" while the table prepares.
  Handle<Animator> cheff;
  Handle<Stack> input;
  Handle<Stack> output;
  // Shown (scale 1) while preparing, hidden (scale 0) otherwise.
  Handle<GameObject> preparationObject;

  // When the state last changed or the last conversion happened (game time).
  double anchor = 0.0;

  bool state() const { return _st; }
  void setState(bool value);
  glm::vec3 WorkPoint() const;

  // Hands a product made from the hold's first fish to `carrier`: it flies from the work point
  // and joins the carrier when it lands. Nothing happens with an empty hold or a full carrier;
  // a product that finds no room when it lands goes back to the hold as its fish.
  void Make(Carrier& carrier);
  // Products on their way from the work point to a carrier: fish that are in neither.
  int HandOutsInFlight() const { return static_cast<int>(handOuts_.size()); }

  void Update() override;
  void OnDestroy() override;

 private:
  // A fish on its way to a carrier.
  struct HandOut {
    int id = 0;
    const FishObject* fish = nullptr;
  };

  void Land(int id, const Handle<Carrier>& to);
  static void GiveBack(const FishObject& fish);

  bool _st = false;
  std::vector<HandOut> handOuts_;
  int nextHandOut_ = 1;
};

}  // namespace sushi
