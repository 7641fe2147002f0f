#pragma once

#include "actors/backpack_fish.h"
#include "platform/component.h"
#include "platform/handle.h"

namespace sushi {

class BlendShapes;

// The player's backpack, showing how full the fish hold is: blend shape 0 of its mesh swells with
// the fill (weight 0 empty, 100 full) and one swimming fish figure shows per caught fish.
class Backpack : public Component {
 public:
  // Designer values.
  Handle<BlendShapes> mesh;
  BackpackFish fishPreferences;

  // Shows `number` fish in a hold of `max`. A hold of no capacity reads full once it has a fish.
  void Set(int number, int max);

  void Awake() override { fishPreferences.owner = Handle<Backpack>(this); }
};

}  // namespace sushi
