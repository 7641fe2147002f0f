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
// or not at all. A failed commit keeps them for the next one.
class StagedStore : public MemoryStore {
 public:
  void SetInt(std::string_view key, int value) override;
  void SetFloat(std::string_view key, float value) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;

  // Writes the changes since the last successful commit, when there are any. When that fails
  // nothing of it is stored, `commitError` says why, and the changes stay pending.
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

  Changes pending_;
  bool isClearPending_ = false;
  std::string commitError_;
};

}  // namespace sushi
