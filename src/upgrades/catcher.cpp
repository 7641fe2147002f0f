/*
 * Maps progress onto the capacity range: {10, 25} at 0.5 gives 17.5, hence 17.
 */
#include "upgrades/catcher.h"

namespace sushi {

int Catcher::capacity() const {
  const float value = static_cast<float>(_capacity.x) +
                      static_cast<float>(_capacity.y - _capacity.x) * upgrades.capacity();
  return static_cast<int>(value);
}

}  // namespace sushi
