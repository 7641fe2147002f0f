#pragma once

namespace sushi {

// Finds which trigger volumes overlap and reports enter and leave to their objects' components.
class TriggerWorld {
 public:
  void Step();
};

}  // namespace sushi
