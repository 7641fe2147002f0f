/*
 * Keeps no tweens: updating and killing do nothing, and the count is 0.
 */
#include "platform/tweens.h"

namespace sushi {

void Tweens::Update(float /*dt*/) {}
void Tweens::KillAll() {}
std::size_t Tweens::Count() const {
  return 0;
}

}  // namespace sushi
