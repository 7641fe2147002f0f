#pragma once

#include "platform/component.h"

namespace sushi {

// Keeps one active UI event system: a surplus one switches its own object off on creation.
class EvSys : public Component {
 public:
  void Awake() override;
};

}  // namespace sushi
