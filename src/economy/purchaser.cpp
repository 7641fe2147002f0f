/*
 * Trigger events edit the list of fields, and the unit's move event switches the money stream.
 * Entering a field only lists it: its stream starts at a later setState(true), which the
 * subscription made in Start calls when the actor stops. Leaving a field stops its stream at once.
 */
#include "economy/purchaser.h"

#include <algorithm>

#include "actors/unit.h"
#include "core/game_manager.h"
#include "economy/payment_field.h"
#include "economy/price_notice.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/trigger/trigger_volume.h"
#include "platform/ui/canvas.h"

namespace sushi {

void Purchaser::Start() {
  Unit* actor = unit.get();
  if (actor == nullptr) return;
  const GameManager* hub = GameManager::Singleton.get();
  Canvas* canvas = hub != nullptr ? hub->canvas.get() : nullptr;
  if (_priceNotice != nullptr && canvas != nullptr) {
    GameObject& made = engine().Instantiate(*_priceNotice, &canvas->gameObject());
    if (PriceNotice* shown = made.GetComponent<PriceNotice>()) {
      shown->purchaser = Handle<Purchaser>(this);
    }
  }
  // Kept apart from the public `unit`, so that OnDestroy unsubscribes from the actor that was
  // subscribed to even if `unit` has changed since.
  subscribed_ = Handle<Unit>(actor);
  Handle<Purchaser> self(this);
  // Starting to walk stops paying; stopping starts it.
  subscription_ = actor->onMoveChange.Subscribe([self](bool isWalking) {
    if (Purchaser* buyer = self.get()) buyer->setState(!isWalking);
  });
}

void Purchaser::OnDestroy() {
  if (Unit* actor = subscribed_.get(); actor != nullptr && subscription_ != 0) {
    actor->onMoveChange.Unsubscribe(subscription_);
  }
}

void Purchaser::setState(bool value) {
  // Dead handles go first, so that a list holding nothing else counts as empty and front() below
  // is a live field.
  std::erase_if(purchaseList, [](const Handle<PaymentField>& e) { return !e; });
  _st = value && !purchaseList.empty();
  if (!_st) {
    Interrupt();
    return;
  }
  if (PaymentField* first = purchaseList.front().get()) first->setPayState(true);
}

void Purchaser::Interrupt() {
  for (const Handle<PaymentField>& entry : purchaseList) {
    if (PaymentField* field = entry.get()) field->setPayState(false);
  }
}

void Purchaser::OnTriggerEnter(TriggerVolume& other) {
  PaymentField* field = other.gameObject().GetComponent<PaymentField>();
  if (field == nullptr || field->purchased()) return;
  // A second enter event for a listed field adds nothing, so the single erase on exit removes it
  // entirely.
  const bool listed = std::any_of(purchaseList.begin(), purchaseList.end(),
                                  [field](const Handle<PaymentField>& e) { return e.Is(field); });
  if (!listed) purchaseList.emplace_back(field);
}

void Purchaser::OnTriggerExit(TriggerVolume& other) {
  PaymentField* field = other.gameObject().GetComponent<PaymentField>();
  if (field == nullptr) return;
  const auto found = std::find_if(purchaseList.begin(), purchaseList.end(),
                                  [field](const Handle<PaymentField>& e) { return e.Is(field); });
  if (found == purchaseList.end()) return;
  // Stopped before the erase: Interrupt reaches only listed fields and could not stop this one
  // afterwards.
  field->setPayState(false);
  purchaseList.erase(found);
}

}  // namespace sushi
