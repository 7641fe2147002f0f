#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/animator_controller.h"
#include "platform/nav/nav_agent_motion.h"

namespace sushi {

class GameObject;

// Designer values of the customers' look, walk and meal. Each customer made from the template
// draws its shirt colour and its hat from these lists, so a full room does not look cloned.
//
// The walk is the customers' navigation agent's settings, handed to it whole; the stopping
// distance is the arrival radius and must stay above 0.
struct CustomerFigure : NavAgentSettings {
  CustomerFigure()
      : NavAgentSettings{.speed = 2.5f,
                         .angularSpeed = 360.0f,
                         .acceleration = 8.0f,
                         .radius = 0.35f,
                         .stoppingDistance = 0.3f} {}

  enum class Hat { None, Cap, Beanie, Bowler };
  struct HatLook {
    Hat hat = Hat::None;
    glm::vec4 color{1.0f};
  };

  std::vector<glm::vec4> bodyColors{{0.36f, 0.62f, 0.86f, 1.0f},
                                    {0.93f, 0.55f, 0.33f, 1.0f},
                                    {0.52f, 0.76f, 0.45f, 1.0f},
                                    {0.78f, 0.45f, 0.78f, 1.0f},
                                    {0.95f, 0.82f, 0.36f, 1.0f}};
  std::vector<HatLook> hats{{Hat::None, {1.0f, 1.0f, 1.0f, 1.0f}},
                            {Hat::Cap, {0.85f, 0.2f, 0.22f, 1.0f}},
                            {Hat::Beanie, {0.25f, 0.3f, 0.55f, 1.0f}},
                            {Hat::Bowler, {0.2f, 0.18f, 0.16f, 1.0f}}};
  glm::vec4 skinColor{0.98f, 0.8f, 0.66f, 1.0f};
  glm::vec4 legColor{0.26f, 0.27f, 0.33f, 1.0f};
  glm::vec4 chopstickColor{0.72f, 0.52f, 0.3f, 1.0f};

  // The meal: the eat animation's length, and where in it the food is picked up and eaten
  // (0..1, `grabAt` before `consumeAt`). The animation plays to its end even if the meal is over.
  float eatSeconds = 1.6f;
  float grabAt = 0.15f;
  float consumeAt = 0.85f;
  // The names the counters use (their `serviceAnimation` and `serviceAction`).
  std::string sitFlag = "Sit";
  std::string eatTrigger = "Eat";
};

// The customers' animation controller, shared by all of them: flags "Movement" and the sit flag,
// the eat trigger, the walk on the base layer and the eat state (with its events "Grab" and
// "Consume") on the layer above it.
std::shared_ptr<const AnimatorController> MakeCustomerController(const CustomerFigure& figure);

// Builds a customer template's tree under `root` and wires it: Customer and NavAgent on `root`;
// the low-poly figure on a "Model" child with its Animator and CustomerTrigger (events bound); the
// hand point and the chopsticks on the right arm. Draws the shirt and the hat from the engine's
// random numbers. A content template calls it from its build function.
void BuildCustomer(GameObject& root, const CustomerFigure& figure,
                   std::shared_ptr<const AnimatorController> controller);

}  // namespace sushi
