/*
 * Sends a fish to a random point around its start each time a timer runs out, and draws the next
 * wait at the same moment.
 */
#include "fishing/fish.h"

#include "platform/engine.h"
#include "platform/nav/nav_agent.h"

namespace sushi {

void Fish::Start() {
  startPosition = transform().position();
}

void Fish::Update() {
  Engine& e = engine();
  const double now = e.clock().time();
  if (now < wonderTime || _item == nullptr) return;
  Random& random = e.random();
  const float r = _item->wanderRadius;
  const float rx = random.Range(-r, r);
  const float rz = random.Range(-r, r);
  if (NavAgent* navigation = agent.get()) {
    // The offsets are halved, so a wanderRadius of 4 keeps the target within 2 on each axis.
    navigation->SetDestination(startPosition + glm::vec3(rx * 0.5f, 0.0f, rz * 0.5f));
  }
  wonderTime = now + random.Range(_item->wanderDuration.x, _item->wanderDuration.y);
}

}  // namespace sushi
