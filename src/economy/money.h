#pragma once

#include "platform/component.h"
#include "platform/handle.h"

namespace sushi {

class GameObject;
class MoneyStack;

// One money bundle on a pile. The player picks it up by coming close: the bundle goes back to its
// pool at once and a note flies into the player, adding one bundle's worth as it lands.
class Money : public Component {
 public:
  // Designer value: compared with the squared ground distance, so the reach is its square root.
  float radius = 0.75f;

  // Set by the pile that placed it.
  Handle<MoneyStack> stack;
  // The player's object, from the hub on the first frame; a reused bundle keeps it.
  Handle<GameObject> player;

  void Start() override;
  void Update() override;

 private:
  void PickUp(GameObject& by);
};

}  // namespace sushi
