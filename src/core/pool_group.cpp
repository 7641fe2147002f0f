/*
 * Reuses the objects of one template by switching them off and on instead of destroying them. Get
 * looks for an inactive member and instantiates only when there is none, while Kill deactivates a
 * member so that a later Get finds it.
 */
#include "core/pool_group.h"

#include "platform/engine.h"

namespace sushi {

GameObject& PoolGroup::Get(std::optional<glm::vec3> position, std::optional<glm::quat> rotation) {
  const glm::vec3 where = position.value_or(glm::vec3(0.0f));
  const glm::quat how = rotation.value_or(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  for (const auto& member : _poolObjectSet) {
    GameObject* object = member.get();
    if (object == nullptr || object->activeSelf() || object->IsDestroyQueued()) continue;
    // Placed before activation, so the object is never active at its old position.
    object->transform().setPosition(where);
    object->transform().setRotation(how);
    object->SetActive(true);
    return *object;
  }
  GameObject& created = engine_.Instantiate(*root_, where, how);
  _poolObjectSet.emplace_back(created);
  return created;
}

bool PoolGroup::Contains(const GameObject& target) const {
  for (const auto& member : _poolObjectSet) {
    if (member.Is(&target)) return true;
  }
  return false;
}

void PoolGroup::Add(GameObject& target) {
  // Adding a member twice has no effect.
  if (!Contains(target)) _poolObjectSet.emplace_back(target);
}

void PoolGroup::Kill(GameObject& target) {
  if (!Contains(target)) {
    engine_.log().LogError("Attempt to kill non-pool object!", &target);
    return;
  }
  target.SetActive(false);
}

}  // namespace sushi
