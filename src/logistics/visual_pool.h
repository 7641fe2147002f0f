#pragma once

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/prefab.h"

namespace sushi {

class Engine;
class GameObject;

// Remembers the pose a pooled model was built with, so that whoever takes it next gets it as new.
class PooledVisual : public Component {
 public:
  glm::vec3 restScale{1.0f};
};

// Copies of models (product visuals, trays) that come and go all the time: taken from the
// scene's pool of their template and given back parked out of view, so that an hour of play
// reuses the same few objects. Without a pool registry in the scene they are made and destroyed.
class VisualPool {
 public:
  // Far below the play area, where a copy waits while it is not in use.
  static constexpr glm::vec3 kParked{0.0f, -999.0f, 0.0f};

  // A copy of `model` under `parent` (the scene root when null) at the local origin with no
  // rotation and the model's own scale.
  static GameObject& Take(Engine& engine, const Prefab& model, GameObject* parent);
  // Gives `copy`, taken for `model`, back: detached, parked and inactive.
  static void Give(Engine& engine, const Prefab& model, GameObject& copy);
};

}  // namespace sushi
