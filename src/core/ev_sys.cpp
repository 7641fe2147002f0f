/*
 * On waking, counts the UI event systems and deactivates its own object if there are several.
 */
#include "core/ev_sys.h"

#include "platform/engine.h"
#include "platform/ui/ui_event_system.h"

namespace sushi {

void EvSys::Awake() {
  if (engine().FindObjectsOfType<UiEventSystem>().size() > 1) gameObject().SetActive(false);
}

}  // namespace sushi
