#pragma once

#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "platform/store/store.h"

namespace sushi {

// The store that lives only as long as the program: the tests' store and `--memory-store`. It is
// also the in-memory copy the SQLite store reads from, so the two behave alike by construction.
// Every set, delete and delete-all call is reported to the observer at the time of the call, also
// when it changes nothing (setting the value a key already holds, deleting a missing key).
class MemoryStore : public Store {
 public:
  // What a key holds: one int or one float, never both.
  using Value = std::variant<int, float>;

  bool HasKey(std::string_view key) const override;
  int GetInt(std::string_view key, int defaultValue = 0) const override;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
  void SetInt(std::string_view key, int value) override;
  void SetFloat(std::string_view key, float value) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;

  // Nothing to make durable: the values are gone when the program ends.
  void Commit() override {}

 protected:
  using Values = std::map<std::string, Value, std::less<>>;

  // What `key` holds; nullptr when it is missing.
  const Value* Find(std::string_view key) const;
  // Every key and what it holds.
  const Values& values() const { return values_; }

 private:
  Values values_;
};

}  // namespace sushi
