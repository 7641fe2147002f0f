/*
 * Turns products from an input stack into their conversions on a timer, and hands products made
 * from the hold's fish to carriers. Update switches the working state through setState, which
 * restarts the timer on a change, and converts once the cooldown has passed. Make records a
 * hand-out before its flight starts, and Land settles it by id. OnDestroy returns the fish of
 * hand-outs still open.
 */
#include "logistics/sushi_table.h"

#include <algorithm>

#include "core/instance.h"
#include "logistics/carrier.h"
#include "logistics/products.h"
#include "logistics/stack.h"
#include "platform/anim/animator.h"
#include "platform/engine.h"

namespace sushi {

void SushiTable::setState(bool value) {
  // Only a change restarts the timer, so Update can call this every frame without holding the
  // cooldown back.
  if (value != _st) {
    anchor = engine().clock().time();
    _st = value;
    if (Animator* chef = cheff.get()) chef->SetBool("Sushi Preparation", value);
  }
  if (GameObject* shown = preparationObject.get()) {
    shown->transform().setLocalScale(glm::vec3(value ? 1.0f : 0.0f));
  }
}

glm::vec3 SushiTable::WorkPoint() const {
  return transform().position() + pointOffset;
}

void SushiTable::Update() {
  Stack* from = input.get();
  Stack* to = output.get();
  if (from == nullptr || to == nullptr) return;
  setState(!(from->IsEmpty() || to->IsFull(0)));
  if (!_st) return;
  // With a cooldown of 1, work begun at time 10 converts in the first frame after 11.
  if (!(engine().clock().time() - anchor > cooldown)) return;
  const ProductObject* product = from->Get(true, true);
  if (product == nullptr) {
    setState(false);
    return;
  }
  engine().audio().Play("chef");
  // A kind without a conversion is used up and yields nothing.
  Products::Send(product->convert, nullptr, WorkPoint(), to->GetPoint(std::nullopt, true));
  to->Add(product->convert, true);
  anchor = engine().clock().time();
}

void SushiTable::Make(Carrier& carrier) {
  Instance* hold = Instance::Singleton.get();
  if (hold == nullptr || carrier.IsFull(0)) return;
  const FishObject* first = hold->GetFish(false, nullptr);
  if (first == nullptr || first->product == nullptr) return;
  const FishObject* fish = hold->GetFish(true, nullptr);
  const int id = nextHandOut_++;
  // Recorded before Send, so the entry exists whenever the landing callback runs.
  handOuts_.push_back({id, fish});
  Handle<SushiTable> self(this);
  Handle<Carrier> to(carrier);
  Products::Send(
      fish->product,
      [self, id, to] {
        if (SushiTable* table = self.get()) table->Land(id, to);
      },
      WorkPoint(), carrier.GetSortPoint(true, -1));
}

void SushiTable::Land(int id, const Handle<Carrier>& to) {
  const auto found = std::find_if(handOuts_.begin(), handOuts_.end(),
                                  [id](const HandOut& each) { return each.id == id; });
  // An id already settled, or cleared by OnDestroy, does nothing, so no fish is returned twice.
  if (found == handOuts_.end()) return;
  const FishObject* fish = found->fish;
  // The fish pointer is copied first because erasing invalidates `found`.
  handOuts_.erase(found);
  Carrier* carrier = to.get();
  if (carrier == nullptr || !carrier->Add(fish->product)) GiveBack(*fish);
}

void SushiTable::OnDestroy() {
  // Flights still in the air when the scene ends never land: their fish go back to the hold.
  for (const HandOut& each : handOuts_) GiveBack(*each.fish);
  handOuts_.clear();
}

void SushiTable::GiveBack(const FishObject& fish) {
  if (Instance* hold = Instance::Singleton.get()) hold->GiveBack(fish);
}

}  // namespace sushi
