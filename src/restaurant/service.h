#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/routine.h"

namespace sushi {

class Customer;
class MoneyStack;
class SaveInstance;
class Stack;
struct ProductObject;

// A counter's designer values, which the level's "counter" kind reads into: its seats and its
// meal.
struct ServiceSettings {
  // A seat. The defaults are the level's: a seat in front of the counter, facing it.
  struct Place {
    // The seat, as an offset from the counter's world position (world axes).
    glm::vec3 position{0.0f, 0.0f, 1.0f};
    // The seated customer's world orientation, Euler degrees.
    glm::vec3 rotation{0.0f, 180.0f, 0.0f};
    // Where the served food stands, as an offset from the world position of the stack's pivot.
    glm::vec3 eatOffset{0.0f};
    // Reserved: set by the customer flow when it sends a customer, cleared when it leaves.
    bool taken = false;
    // Seated here: set when it sits down, cleared when it leaves.
    Handle<Customer> customer;
  };

  // The seats, in the designer's order. Fixed once the scene runs: the flow and the serving
  // routines hold on to them.
  std::vector<Place> places;
  // How long a customer eats, seconds.
  float serviceDuration = 0.0f;
  // The customer's animation flag raised while it sits, and the trigger that starts its meal.
  std::string serviceAnimation = "Sit";
  std::string serviceAction = "Eat";
};

// A restaurant table with seats, a product stack the player fills and a money pile beside it. The
// customer flow reserves a seat and walks a customer there; on arrival the counter sits it down,
// waits for a product on the stack, serves it one, lets it eat for `serviceDuration` seconds, pays
// the product's cost onto the pile in bundles, frees the seat and sends the customer away.
//
// A served product stays on the stack's record in the interstitial store until the meal is paid:
// a dive in the middle of a meal brings the product back onto the stack, and the customer the flow
// re-seats eats and pays for it then, so no meal is lost to a scene switch.
class Service : public Component, public ServiceSettings {
 public:
  // The customer flow records seated customers by this id.
  Handle<SaveInstance> saveInstance;
  // Served from; its pivot is also where the food is set down.
  Handle<Stack> stack;
  // Receives the payments.
  Handle<MoneyStack> moneyStack;

  // The last seat not taken; null when every seat is taken or there are none.
  Place* GetPlace();
  // Seats `customer` at `place` and serves it; returns at once. A place that is not one of this
  // counter's seats does nothing.
  void Serve(Customer& customer, Place& place);
  // The save id the flow records this counter's customers by; 0 without one.
  int SaveId() const;

  void Start() override;

 private:
  Routine Serving(Handle<Customer> who, Place* target);
  Place* Find(const Place* target);
  // Frees the seat, and the customer (when there is still one) goes back to the flow.
  void Leave(Place& place, Customer* customer);
  void Emit(const char* name, const ProductObject* product, int amount) const;
  void Pay(const ProductObject& product, glm::vec3 from);
};

}  // namespace sushi
