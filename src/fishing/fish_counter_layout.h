#pragma once

#include <cstddef>

#include "platform/component.h"

namespace sushi {

// Stacks the fish counter's rows (the children of its object) downward from its top-left corner,
// one row height apart, whenever a row is added. Rows keep their slot when hidden: the counter
// shows its first rows and hides the last ones.
class FishCounterLayout : public Component {
 public:
  float rowHeight = 84.0f;

  void LateUpdate() override;

 private:
  std::size_t laidOut_ = 0;
};

}  // namespace sushi
