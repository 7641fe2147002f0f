#include "app/named_controls.h"

namespace sushi {

bool PressNamedControl(Engine& /*engine*/, std::string_view /*name*/) {
  return false;
}

}  // namespace sushi
