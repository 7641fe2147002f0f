#pragma once

#include "platform/component.h"

namespace sushi {

// The splash where the player enters or leaves the water: its droplets (the object's children)
// fly up and out and shrink away, and then the splash removes itself.
class PlayerSplash : public Component {
 public:
  float lifetimeSeconds = 0.6f;
  // How far the droplets fly from the centre and how high.
  float reach = 0.8f;
  float height = 0.7f;

  void Start() override;
};

}  // namespace sushi
