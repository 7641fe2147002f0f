#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/store/memory_store.h"

namespace sushi {

// A memory store whose values also live somewhere that outlives the program (a file, the
// browser's storage). Reads come from memory; the changes since the last successful commit wait
// here, and `Commit` hands them to the kind of store in one go, so a frame's writes land together
// or not at all. A failed commit keeps them for the next one. Setting a key to what it already
// holds (the same kind, the same bits) is no change: it is still reported to the observer, but
// nothing waits for the disk, so a frame of such writes leaves the disk alone (a phone's flash
// and battery pay for every write).
class StagedStore : public MemoryStore {
 public:
  void SetInt(std::string_view key, int value) override;
  void SetFloat(std::string_view key, float value) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;

  // Writes the changes since the last successful commit, when there are any; without any it does
  // not touch the disk at all. When that fails nothing of it is stored, `commitError` says why,
  // and the changes stay pending.
  void Commit() final;

  const std::string& commitError() const override { return commitError_; }

 protected:
  // The latest change of each key since the last commit; no value means deleted.
  using Changes = std::map<std::string, std::optional<Value>, std::less<>>;

  // Stores `changes` durably, after removing everything stored when `clearFirst`: all of it or,
  // when that fails, nothing. Returns why it failed, or "".
  virtual std::string WriteChanges(bool clearFirst, const Changes& changes) = 0;

  // Makes the next commit remove everything stored before it writes (and commit even with no
  // changes): for a fresh save that takes the place of one that could not be read.
  void ClearOnNextCommit() { isClearPending_ = true; }

 private:
  void Stage(std::string_view key, std::optional<Value> value);
  // Whether `key` holds `value` already, of the same kind and bit for bit.
  bool Holds(std::string_view key, const Value& value) const;

  Changes pending_;
  bool isClearPending_ = false;
  std::string commitError_;
};

}  // namespace sushi
