#pragma once

#include "platform/component.h"
#include "platform/handle.h"

namespace sushi {

class Customer;
class GameObject;

// On a customer's model, beside its animation controller: takes the two events of the eating
// animation. `Grab` pops the served food into the hand, `Consume` shrinks it away and destroys it.
// The template binds them to the animation's events; `Grab` comes first.
class CustomerTrigger : public Component {
 public:
  // Designer values, set on the template.
  Handle<Customer> customer;
  // The hand point that holds the food while eating.
  Handle<GameObject> point;

  // The food in hand, taken from the customer by `Grab`.
  Handle<GameObject> product;

  void Grab();
  void Consume();
};

}  // namespace sushi
