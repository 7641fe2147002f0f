#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "platform/anim/animator_controller.h"
#include "platform/prefab.h"

namespace sushi {

class Animator;
class GameObject;

// The low-poly looks of the kitchen's stations and of what the player carries, built from model
// parts like the player's figure. The templates live as long as the program: pools compare them
// by address.
namespace station_models {

// One tray of the carried pile: two product places side by side on a lacquered board.
const Prefab& Tray();
// The progress bar over the player's head: a dark track with a fill that grows to the right,
// hidden until a zone runs.
const Prefab& InteractBar();
// The line over the player's head that says why a zone will not start ("Hold full"): white on a
// dark box, hidden until a zone refuses.
const Prefab& InteractNotice();
// The price still owed over the player's head while paying.
const Prefab& PriceNotice();

// The chef's animation controller: the flag "Sushi Preparation" drives the chopping pose.
std::shared_ptr<const AnimatorController> ChefController();
// The chef in white with a tall hat under `parent`, facing its +z; gives its animator.
Animator& BuildChef(GameObject& parent);

// A wooden worktop of `size` (x wide, y high, z deep) standing on the floor under `root`.
void BuildTable(GameObject& root, glm::vec3 size);
// A cutting board with a fish and a ball of rice, on a worktop's surface.
void BuildPreparation(GameObject& root);
// A low crate whose lid is at `height`, under a stack's pile.
void BuildCrate(GameObject& root, float height);
// A bin whose mouth is at the root, its foot `height` below it.
void BuildBin(GameObject& root, float height);
// A flat mark on the floor, `size` across in x and z.
void BuildFloorMark(GameObject& root, glm::vec2 size, glm::vec4 color, bool round);

}  // namespace station_models
}  // namespace sushi
