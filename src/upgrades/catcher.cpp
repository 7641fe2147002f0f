#include "upgrades/catcher.h"

#include "core/saturating.h"

namespace sushi {

int Catcher::capacity() const {
  const float value = static_cast<float>(_capacity.x) +
                      static_cast<float>(_capacity.y - _capacity.x) * upgrades.capacity();
  // A float may round past an int's largest.
  return SaturatingTrunc(value);
}

}  // namespace sushi
