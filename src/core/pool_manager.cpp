/*
 * Hands out one object pool per template, keyed by the template's address and built on first
 * request.
 */
#include "core/pool_manager.h"

namespace sushi {

Handle<PoolManager> PoolManager::Singleton;

void PoolManager::Awake() {
  Singleton = Handle<PoolManager>(this);
}

PoolGroup& PoolManager::From(const Prefab& root) {
  auto& group = groupDictionary[&root];
  if (!group) group = std::make_unique<PoolGroup>(engine(), root);
  return *group;
}

}  // namespace sushi
