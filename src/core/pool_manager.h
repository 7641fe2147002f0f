#pragma once

#include <map>
#include <memory>

#include "core/pool_group.h"
#include "platform/component.h"
#include "platform/handle.h"

namespace sushi {

// The scene's registry of object pools, one per template.
class PoolManager : public Component {
 public:
  // The registry of the current scene: each new one takes over on its creation.
  static Handle<PoolManager> Singleton;

  void Awake() override;
  // The pool of `root`, created on the first request for that template.
  PoolGroup& From(const Prefab& root);

 private:
  std::map<const Prefab*, std::unique_ptr<PoolGroup>> groupDictionary;
};

}  // namespace sushi
