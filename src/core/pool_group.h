#pragma once

#include <optional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/game_object.h"
#include "platform/handle.h"
#include "platform/prefab.h"

namespace sushi {

class Engine;

// The reusable objects of one template. A member is free exactly when its object is inactive;
// members are never removed, so a pool is as large as the most of its objects ever in use at once.
class PoolGroup {
 public:
  PoolGroup(Engine& engine, const Prefab& root) : engine_(engine), root_(&root) {}

  const Prefab& Root() const { return *root_; }

  // The first free member (in the order members were added), placed and activated; a new member
  // from the template when none is free. No position means the origin, no rotation none.
  GameObject& Get(std::optional<glm::vec3> position = std::nullopt,
                  std::optional<glm::quat> rotation = std::nullopt);
  // Makes an existing object a member.
  void Add(GameObject& target);
  // Returns a member to the pool by deactivating it; anything else is logged and left alone.
  void Kill(GameObject& target);

  std::size_t Count() const { return _poolObjectSet.size(); }
  bool Contains(const GameObject& target) const;

 private:
  Engine& engine_;
  const Prefab* root_;
  std::vector<Handle<GameObject>> _poolObjectSet;
};

}  // namespace sushi
