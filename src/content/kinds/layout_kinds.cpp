#include "content/kinds/layout_kinds.h"

#include "content/kinds/economy.h"
#include "content/kinds/ground.h"
#include "content/kinds/interaction.h"
#include "content/kinds/logistics.h"
#include "content/kinds/restaurant.h"
#include "content/kinds/staff.h"

namespace sushi {

const std::vector<LayoutKind>& GameLayoutKinds() {
  static const std::vector<LayoutKind> kinds = {
      FloorKind(),        ObstacleKind(),
      SpawnKind(),        StackKind(),
      TableKind(),        ZoneKind(),
      TrashKind(),        MoneyPileKind(),
      PaymentFieldKind(), RestaurantLayoutKinds().front(),
      HelperKind(),
  };
  return kinds;
}

}  // namespace sushi
