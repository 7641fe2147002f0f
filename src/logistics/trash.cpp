/*
 * Takes one product from the carrier and sends it from the carrier's sort point to this object's
 * position, or does nothing when the carrier yields none.
 */
#include "logistics/trash.h"

#include "logistics/carrier.h"
#include "logistics/products.h"
#include "platform/transform.h"

namespace sushi {

void Trash::Use(Carrier& carrier) {
  const ProductObject* thrown = carrier.Get(true, nullptr);
  if (thrown == nullptr) return;
  Products::Send(thrown, nullptr, carrier.GetSortPoint(true, -1), transform().position());
}

}  // namespace sushi
