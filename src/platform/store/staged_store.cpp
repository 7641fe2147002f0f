#include "platform/store/staged_store.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

namespace sushi {

// Each change is staged before the base class reports it, so a write made by the observer itself
// is staged after it, as it happens in memory.

void StagedStore::SetInt(std::string_view key, int value) {
  if (!Holds(key, Value(value))) Stage(key, Value(value));
  MemoryStore::SetInt(key, value);
}

void StagedStore::SetFloat(std::string_view key, float value) {
  // The base class refuses a float that is not finite: nothing to stage.
  if (std::isfinite(value) && !Holds(key, Value(value))) Stage(key, Value(value));
  MemoryStore::SetFloat(key, value);
}

void StagedStore::DeleteKey(std::string_view key) {
  Stage(key, std::nullopt);
  MemoryStore::DeleteKey(key);
}

void StagedStore::DeleteAll() {
  pending_.clear();
  isClearPending_ = true;
  MemoryStore::DeleteAll();
}

bool StagedStore::Holds(std::string_view key, const Value& value) const {
  const Value* held = Find(key);
  if (held == nullptr || held->index() != value.index()) return false;
  if (const int* number = std::get_if<int>(&value)) return std::get<int>(*held) == *number;
  // Bit for bit: 0 and -0 are different values to keep.
  const float heldFloat = std::get<float>(*held);
  const float newFloat = std::get<float>(value);
  std::uint32_t heldBits = 0;
  std::uint32_t newBits = 0;
  std::memcpy(&heldBits, &heldFloat, sizeof heldBits);
  std::memcpy(&newBits, &newFloat, sizeof newBits);
  return heldBits == newBits;
}

void StagedStore::Stage(std::string_view key, std::optional<Value> value) {
  if (auto found = pending_.find(key); found != pending_.end()) {
    found->second = std::move(value);
  } else {
    pending_.emplace(std::string(key), std::move(value));
  }
}

void StagedStore::Commit() {
  if (pending_.empty() && !isClearPending_) return;
  commitError_ = WriteChanges(isClearPending_, pending_);
  if (!commitError_.empty()) return;
  pending_.clear();
  isClearPending_ = false;
}

}  // namespace sushi
