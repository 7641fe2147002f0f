#pragma once

#include "platform/component.h"

namespace sushi {

class Carrier;

// Throws carried products away, one each time its interaction zone completes; its own position
// is where they fly to.
class Trash : public Component {
 public:
  // The newest carried product flies into the trash and is gone.
  void Use(Carrier& carrier);
};

}  // namespace sushi
