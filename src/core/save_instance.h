#pragma once

#include "platform/component.h"

namespace sushi {

// The save id of a station, by which its contents are found again after a scene switch and, for
// payment fields, in the persistent store.
class SaveInstance : public Component {
 public:
  int id = 0;
};

}  // namespace sushi
