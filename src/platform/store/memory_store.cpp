/*
 * Keeps the keys in one map and tells the observer of changes through callbacks that may be unset.
 * The map changes first, so a callback already reads the new state.
 */
#include "platform/store/memory_store.h"

#include <cmath>

namespace sushi {

bool MemoryStore::HasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

int MemoryStore::GetInt(std::string_view key, int defaultValue) const {
  auto found = values_.find(key);
  if (found == values_.end()) return defaultValue;
  // Kinds are not converted: after SetFloat("a", 2.0f), GetInt("a", 5) gives 5.
  const int* value = std::get_if<int>(&found->second);
  return value != nullptr ? *value : defaultValue;
}

float MemoryStore::GetFloat(std::string_view key, float defaultValue) const {
  auto found = values_.find(key);
  if (found == values_.end()) return defaultValue;
  const float* value = std::get_if<float>(&found->second);
  return value != nullptr ? *value : defaultValue;
}

const MemoryStore::Value* MemoryStore::Find(std::string_view key) const {
  auto found = values_.find(key);
  // Points into the map, so it is valid only until the key is deleted.
  return found != values_.end() ? &found->second : nullptr;
}

void MemoryStore::SetInt(std::string_view key, int value) {
  values_.insert_or_assign(std::string(key), Value(value));
  if (observer().onSetInt) observer().onSetInt(key, value);
}

void MemoryStore::SetFloat(std::string_view key, float value) {
  // Refused before the map is touched, so the key keeps its old value.
  if (!std::isfinite(value)) {
    if (observer().onRefused) observer().onRefused(key, value);
    return;
  }
  values_.insert_or_assign(std::string(key), Value(value));
  if (observer().onSetFloat) observer().onSetFloat(key, value);
}

void MemoryStore::DeleteKey(std::string_view key) {
  // Before C++23, erase takes no string_view, hence the find.
  if (auto found = values_.find(key); found != values_.end()) values_.erase(found);
  if (observer().onDelete) observer().onDelete(key);
}

void MemoryStore::DeleteAll() {
  values_.clear();
  if (observer().onClear) observer().onClear();
}

}  // namespace sushi
