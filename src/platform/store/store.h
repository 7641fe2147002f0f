#pragma once

// Store module (platform/store/): the persistent key-value store and its backends (memory, SQLite,
// browser storage) and the save folder. Its own library, the only one that links SQLite;
// includes only the standard library and other store headers.

#include <functional>
#include <string>
#include <string_view>

namespace sushi {

// What the store reports to an observer (the trace) for every change.
struct StoreObserver {
  std::function<void(std::string_view key, int value)> onSetInt;
  std::function<void(std::string_view key, float value)> onSetFloat;
  std::function<void(std::string_view key)> onDelete;
  std::function<void()> onClear;
  // A write the store refused (a float that is NaN or infinite): the key keeps what it held.
  std::function<void(std::string_view key, float value)> onRefused;
  // The save stopped taking the game's writes while the game ran, for a reason that is not the
  // disk's (damage, a table that refuses them): it was moved aside and a new save took its place
  // with everything the game holds. One line for the log, naming both files.
  std::function<void(std::string_view message)> onMovedAside;
};

// The persistent key-value store of integers and floats: the only state that survives a restart.
// A key holds one int or one float; reading it as the other kind gives the default. Writes are
// visible at once and reach the disk when `Commit` runs, once a frame, all of that frame together.
// A float that is NaN or infinite is never stored: the write is refused and reported to the
// observer, and the key keeps what it held, so no fault can poison a save.
class Store {
 public:
  virtual ~Store() = default;

  virtual bool HasKey(std::string_view key) const = 0;
  virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
  virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
  virtual void SetInt(std::string_view key, int value) = 0;
  virtual void SetFloat(std::string_view key, float value) = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;

  // Makes the writes since the last commit durable. The frame loop calls it once a frame.
  virtual void Commit() = 0;
  // Why the last `Commit` failed, naming where the save lives; empty when it did not fail.
  virtual const std::string& commitError() const {
    static const std::string none;
    return none;
  }

  void SetObserver(StoreObserver observer) { observer_ = std::move(observer); }

 protected:
  const StoreObserver& observer() const { return observer_; }

 private:
  StoreObserver observer_;
};

}  // namespace sushi
