/*
 * Waits in game time, then calls the action unless it is empty.
 */
#include "core/tools.h"

namespace sushi {

Routine Tools::WaitAndInvokeCoroutine(std::function<void()> action, double seconds) {
  co_await WaitSeconds{seconds};
  if (action) action();
}

}  // namespace sushi
