#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/handle.h"
#include "platform/prefab.h"

namespace sushi {

class Backpack;
class GameObject;

// The small fish figures inside the backpack: one per caught fish, each swimming for ever to a new
// random point of a box around `point` that grows with the fill. Figures are only ever added;
// those beyond the catch are hidden (scale 0) but keep swimming.
struct BackpackFish {
  // Designer values.
  const Prefab* figure = nullptr;
  // The figures' parent and the centre of their box. Without it the figures are not managed.
  Handle<GameObject> point;
  // The box size: x at fill 0, y at fill 1; it reaches +- radius / 2 from `point` on each axis.
  glm::vec2 _radius{0.0f, 0.0f};

  std::vector<Handle<GameObject>> fishInstance;
  // The last fill fraction, 0..1.
  float progress = 0.0f;

  float radius() const { return _radius.x + (_radius.y - _radius.x) * progress; }

  // Shows the first `number` figures (creating those missing) and hides the rest, and starts a
  // new swim leg for every figure with the box for `fill`.
  void UpdateFish(int number, float fill);
  // One swim leg of `fish`: turn toward a random point of the box and swim there; the next leg
  // starts when it arrives.
  void Tween(GameObject& fish);

  // The backpack the record lives in; the swim legs stop calling back once it is gone.
  Handle<Backpack> owner;
};

}  // namespace sushi
