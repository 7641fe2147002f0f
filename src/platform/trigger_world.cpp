#include "platform/trigger_world.h"

namespace sushi {

void TriggerWorld::Step() {}

}  // namespace sushi
