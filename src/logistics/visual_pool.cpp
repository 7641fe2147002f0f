/*
 * Hands out copies of models and takes them back, through the scene's PoolManager when there is
 * one and through the engine otherwise. Take resets the pose on every handout, so users may move
 * and scale a copy freely.
 */
#include "logistics/visual_pool.h"

#include "core/pool_manager.h"
#include "platform/engine.h"

namespace sushi {

GameObject& VisualPool::Take(Engine& engine, const Prefab& model, GameObject* parent) {
  PoolManager* pools = PoolManager::Singleton.get();
  GameObject& copy = pools != nullptr ? pools->From(model).Get() : engine.Instantiate(model);
  PooledVisual* rest = copy.GetComponent<PooledVisual>();
  // The scale is recorded on the first handout only, before a user can change it; later handouts
  // restore that value.
  if (rest == nullptr) {
    rest = &copy.AddComponent<PooledVisual>();
    rest->restScale = copy.transform().localScale();
  }
  Transform& pose = copy.transform();
  pose.SetParent(parent != nullptr ? &parent->transform() : nullptr, false);
  pose.setLocalPosition(glm::vec3(0.0f));
  pose.setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  pose.setLocalScale(rest->restScale);
  return copy;
}

void VisualPool::Give(Engine& engine, const Prefab& model, GameObject& copy) {
  PoolManager* pools = PoolManager::Singleton.get();
  PoolGroup* pool = pools != nullptr ? &pools->From(model) : nullptr;
  // A copy the pool does not hold is destroyed instead of parked.
  if (pool == nullptr || !pool->Contains(copy)) {
    engine.Destroy(copy);
    return;
  }
  copy.transform().SetParent(nullptr, false);
  copy.transform().setPosition(kParked);
  pool->Kill(copy);
}

}  // namespace sushi
