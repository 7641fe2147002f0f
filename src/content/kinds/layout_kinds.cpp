/*
 * Calls the kind makers of the subsystems once and shares the resulting rows by reference.
 */
#include "content/kinds/layout_kinds.h"

#include "content/kinds/economy.h"
#include "content/kinds/ground.h"
#include "content/kinds/interaction.h"
#include "content/kinds/logistics.h"
#include "content/kinds/restaurant.h"
#include "content/kinds/staff.h"

namespace sushi {

const std::vector<LayoutKind>& GameLayoutKinds() {
  // Built on the first call: the makers use field tables that are globals of other source files,
  // so calling this from another global's initialiser could come too early.
  static const std::vector<LayoutKind> kinds = {
      // ground
      FloorKind(),
      ObstacleKind(),
      SpawnKind(),
      // logistics and interaction
      StackKind(),
      TableKind(),
      ZoneKind(),
      TrashKind(),
      // economy
      MoneyPileKind(),
      PaymentFieldKind(),
      // restaurant
      CounterKind(),
      // staff
      HelperKind(),
  };
  return kinds;
}

}  // namespace sushi
