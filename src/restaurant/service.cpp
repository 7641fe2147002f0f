/*
 * Runs each meal at a counter as one routine, Serving, from sitting down to leaving. It is
 * suspended while it waits for a product and while the customer eats, and the customer may
 * disappear during either, so it is held by handle and looked up again afterwards. Pay and Leave
 * then settle the product and the seat. The routine also keeps a pointer into `places`, so that
 * list must not be resized while a meal runs.
 */
#include "restaurant/service.h"

#include <fmt/format.h>

#include "core/product_object.h"
#include "core/save_instance.h"
#include "economy/money_stack.h"
#include "logistics/stack.h"
#include "platform/anim/animator.h"
#include "platform/engine.h"
#include "platform/nav/nav_agent.h"
#include "restaurant/customer.h"

namespace sushi {

namespace {

// The served food rests at half its template's size until the customer picks it up.
constexpr float kFoodScale = 0.5f;
// Bundles fly from above the customer's seat.
constexpr glm::vec3 kPayFrom{0.0f, 1.0f, 0.0f};

}  // namespace

// Only reports what is not wired; the counter still runs, and the later steps check each handle
// themselves.
void Service::Start() {
  const std::string& name = gameObject().name();
  if (!saveInstance) {
    engine().log().LogError(
        fmt::format("Service counter \"{0}\" has no save id: its seated customers are kept under "
                    "id 0",
                    name),
        &gameObject());
  }
  if (!stack) {
    engine().log().LogError(
        fmt::format("Service counter \"{0}\" has no product stack: its customers wait forever",
                    name),
        &gameObject());
  }
  if (!moneyStack) {
    engine().log().LogError(
        fmt::format("Service counter \"{0}\" has no money pile: its customers cannot pay", name),
        &gameObject());
  }
}

int Service::SaveId() const {
  const SaveInstance* id = saveInstance.get();
  return id != nullptr ? id->id : 0;
}

// Does not reserve the seat: until the caller sets `taken`, a second call returns the same one.
Service::Place* Service::GetPlace() {
  for (auto seat = places.rbegin(); seat != places.rend(); ++seat) {
    if (!seat->taken) return &*seat;
  }
  return nullptr;
}

// Compares addresses and never reads through `target`, so a null pointer or a copy of a seat
// simply finds nothing.
Service::Place* Service::Find(const Place* target) {
  for (Place& seat : places) {
    if (&seat == target) return &seat;
  }
  return nullptr;
}

void Service::Serve(Customer& customer, Place& place) {
  StartRoutine(Serving(Handle<Customer>(customer), &place));
}

Routine Service::Serving(Handle<Customer> who, Place* target) {
  Place* place = Find(target);
  Customer* customer = who.get();
  if (place == nullptr || customer == nullptr) co_return;

  place->customer = who;
  customer->service = Handle<Service>(this);
  if (Animator* body = customer->animator.get()) body->SetBool(serviceAnimation, true);
  // Stays off for the whole meal and comes back on before Leave, because the flow then walks the
  // customer away.
  if (NavAgent* walker = customer->agent.get()) walker->setEnabled(false);
  customer->transform().setPosition(transform().position() + place->position);
  customer->transform().setEulerAngles(place->rotation);
  engine().audio().Play("sit");

  // The test and the take share a frame: one product serves exactly one waiting customer.
  for (;;) {
    // Tested before the first wait, so a product already on the stack is served in the same frame.
    const Stack* pile = stack.get();
    if (pile != nullptr && !pile->IsEmpty()) break;
    co_await NextFrame{};
    // The customer vanished while waiting: no product was taken yet, so freeing the seat is
    // enough.
    if (!who) {
      Leave(*place, nullptr);
      co_return;
    }
  }
  // Both lookups hold here: the customer was checked and the stack found filled since the last
  // suspension.
  customer = who.get();
  Stack& pile = *stack;
  if (Animator* body = customer->animator.get()) body->SetTrigger(serviceAction);
  customer->setChopsticks(true);
  // Taken off the stack, but kept on its record until paid (see the class comment).
  const ProductObject* product = pile.Get(true, false);
  // Without a pivot or a prefab no food is shown, but the meal goes on and is paid.
  if (GameObject* pivot = pile.pivot.get(); pivot != nullptr && product->prefab != nullptr) {
    GameObject& food =
        engine().Instantiate(*product->prefab, pivot->transform().position() + place->eatOffset,
                             glm::quat(1.0f, 0.0f, 0.0f, 0.0f), pivot);
    food.transform().setLocalScale(glm::vec3(kFoodScale));
    customer->product = Handle<GameObject>(food);
  }
  Emit("customer.served", product, 0);

  co_await WaitSeconds{serviceDuration};

  customer = who.get();
  // The payment is made even if the customer is gone; the bundles then start above the empty seat.
  const glm::vec3 seat = transform().position() + place->position;
  Pay(*product, (customer != nullptr ? customer->transform().position() : seat) + kPayFrom);
  if (customer != nullptr) {
    if (Animator* body = customer->animator.get()) body->SetBool(serviceAnimation, false);
    if (NavAgent* walker = customer->agent.get()) walker->setEnabled(true);
    customer->setChopsticks(false);
  }
  Leave(*place, customer);
}

void Service::Pay(const ProductObject& product, glm::vec3 from) {
  if (MoneyStack* pile = moneyStack.get()) pile->Add(product.cost, from, true);
  // Paid: the product leaves the stack's record for good.
  if (Stack* pile = stack.get()) pile->SaveRemoved(&product);
  engine().audio().Play("customer_pay");
  Emit("customer.paid", nullptr, product.cost);
}

// The seat is freed before Return, so the flow already finds it free when it gets the customer
// back.
void Service::Leave(Place& place, Customer* customer) {
  place.customer.reset();
  place.taken = false;
  if (customer != nullptr) customer->Return();
}

// An event carries a product or an amount, not both: with a product given, `amount` is ignored, as
// with the 0 of "customer.served".
void Service::Emit(const char* name, const ProductObject* product, int amount) const {
  GameEvents& events = engine().events();
  if (!events.IsOn()) return;
  GameEvents::Fields fields{{"counter", gameObject().name()}};
  if (product != nullptr) {
    fields["product"] = product->name;
  } else {
    fields["amount"] = amount;
  }
  events.Emit(name, std::move(fields));
}

}  // namespace sushi
