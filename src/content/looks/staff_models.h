#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "platform/anim/animator_controller.h"

namespace sushi {

class GameObject;

// The low-poly look of the restaurant's staff, built from model parts like the customers' and the
// chef's figures.
namespace staff_models {

// The helper's animation controller: the flags "Movement" (walking) and "Carry" (the tray pile held
// out in front).
std::shared_ptr<const AnimatorController> HelperController();

// A helper under `pivot`, facing its +z: a waiter in a shirt of `uniform` with a white apron and a
// headband of the same colour, a little smaller than the player. Gives the object at its hands,
// where its tray pile rests.
GameObject& BuildHelper(GameObject& pivot, glm::vec4 uniform);

}  // namespace staff_models
}  // namespace sushi
