#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"

namespace sushi {

class Animator;
class GameObject;
class NavAgent;
class Service;

// A guest of the restaurant: walks on the navigation surface to where the customer flow sends it
// and calls back once it is there; at a counter it sits, eats what the counter serves and pays,
// then the flow walks it back out to the spawn line, where it is gone.
class Customer : public Component {
 public:
  // Designer values, set on the template.
  // Its stopping distance is the arrival radius and must be above 0: arrival is a strict test.
  Handle<NavAgent> agent;
  // Flag "Movement"; the seated flag and the eat trigger named by the counter.
  Handle<Animator> animator;
  // Shown (scale 1) only during a meal, shrunk to nothing otherwise; never switched off.
  std::vector<Handle<GameObject>> chopsticks;

  // True from `Go` until the destination is reached.
  bool move = false;
  // What to do on arrival; kept after it ran, but run only on that one transition.
  std::function<void()> onReach;
  // The served food of the current meal, set by the counter.
  Handle<GameObject> product;
  // The counter it sits at, set by the counter when it sits down.
  Handle<Service> service;

  // Walks to `position` and calls `reach` on arrival. A second call before arrival replaces
  // both; the first callback then never runs.
  void Go(glm::vec3 position, std::function<void()> reach);
  // Hands the customer back to the scene's customer flow to walk away (the meal is over).
  void Return();
  // The write-only `Chopsticks` property.
  void setChopsticks(bool value);

  void Start() override;
  void Update() override;
};

}  // namespace sushi
