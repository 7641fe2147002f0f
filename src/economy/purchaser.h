#pragma once

#include <vector>

#include "platform/callback_list.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/prefab.h"

namespace sushi {

class PaymentField;
class Unit;

// The player's side of the payment fields: beside a trigger volume on the player, it lists the
// fields the player stands in (in the order entered) and turns the money stream of the first one
// on when the player stops, and every stream off when the player walks again or leaves a field.
class Purchaser : public Component {
 public:
  // The actor that pays; set by the player on its creation.
  Handle<Unit> unit;
  // Optional: the price owed over the payer's head (a PriceNotice), made on the hub's canvas as
  // the purchaser starts.
  const Prefab* _priceNotice = nullptr;
  // The unpurchased fields the actor is inside, in the order it entered them.
  std::vector<Handle<PaymentField>> purchaseList;

  // The actor stands still inside at least one field.
  bool state() const { return _st; }
  void setState(bool value);
  // Stops the stream of every listed field.
  void Interrupt();

  void Start() override;
  void OnDestroy() override;
  void OnTriggerEnter(TriggerVolume& other) override;
  void OnTriggerExit(TriggerVolume& other) override;

 private:
  bool _st = false;
  Handle<Unit> subscribed_;
  CallbackList<bool>::Id subscription_ = 0;
};

}  // namespace sushi
