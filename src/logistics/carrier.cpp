/*
 * Keeps the list of carried products and passes each change on. Add and a removing Get change the
 * list first, then call Changed for the animation, bounce and trace, and Apply to redraw the tray
 * pile from the list. The actor supplies the capacity, so unit must be set before anything can be
 * added.
 */
#include "logistics/carrier.h"

#include <algorithm>

#include "actors/unit.h"
#include "logistics/tray_stack.h"
#include "platform/anim/animator.h"
#include "platform/engine.h"

namespace sushi {

namespace {

constexpr float kBounceSeconds = 0.4f;
// How much higher each product carried makes the next landing sound.
constexpr float kCarriedPitchStep = 0.04f;

}  // namespace

void Carrier::Start() {
  Apply();
}

bool Carrier::Add(const ProductObject* product) {
  if (product == nullptr || IsFull(0)) return false;
  productList.push_back(product);
  // The new product is already counted: the first lands at pitch 1.04, the third at 1.12.
  engine().audio().Play("land", 1.0f, 1.0f + kCarriedPitchStep * static_cast<float>(count()));
  Changed();
  Apply();
  return true;
}

const ProductObject* Carrier::Get(bool destroy, const ProductObject* type) {
  if (productList.empty()) return nullptr;
  const ProductObject* chosen = productList.back();
  if (type != nullptr) {
    const auto found = std::find(productList.rbegin(), productList.rend(), type);
    if (found == productList.rend()) {
      Apply();
      return nullptr;
    }
    chosen = *found;
  }
  if (destroy) {
    // Entries of one kind are equal pointers, and this search starts at the oldest: taking A from
    // A, B, A leaves B, A.
    productList.erase(std::find(productList.begin(), productList.end(), chosen));
    Changed();
  }
  Apply();
  return chosen;
}

bool Carrier::IsFull(int additional) const {
  const Unit* actor = unit.get();
  const int capacity = actor != nullptr ? actor->capacity : 0;
  // With capacity 3 and 2 carried, 0 more gives false and 1 more gives true.
  return additional + count() >= capacity;
}

void Carrier::Apply() {
  if (TrayStack* pile = trayStack.get()) pile->Set(productList);
}

glm::vec3 Carrier::GetSortPoint(bool global, int at) const {
  if (const TrayStack* pile = trayStack.get()) return pile->GetTrayPoint(global, at);
  // Without a pile, products start and land at the actor itself.
  return global ? transform().position() : glm::vec3(0.0f);
}

void Carrier::Changed() {
  if (Unit* actor = unit.get()) {
    if (Animator* animator = actor->animator.get()) animator->SetBool("Carry", !IsEmpty());
    actor->ScaleTween(kBounceSeconds);
  }
  GameEvents& events = engine().events();
  if (traced && events.IsOn()) events.Emit("carry", {{"count", count()}});
}

}  // namespace sushi
