#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace sushi {

// A list of handlers called in subscription order. Subscribing or unsubscribing from inside a
// call is safe: a handler added during a call runs from the next call on, a handler removed
// during a call does not run again, not even later in the same call.
template <class... Args>
class CallbackList {
 public:
  using Id = std::size_t;

  Id Subscribe(std::function<void(Args...)> handler) {
    entries_.push_back({nextId_, std::move(handler)});
    return nextId_++;
  }

  void Unsubscribe(Id id) {
    for (auto& entry : entries_) {
      if (entry.id == id) entry.handler = nullptr;
    }
    if (depth_ == 0) Compact();
  }

  void Clear() {
    for (auto& entry : entries_) entry.handler = nullptr;
    if (depth_ == 0) Compact();
  }

  void Invoke(Args... args) {
    ++depth_;
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
      // Copy: the handler may unsubscribe itself or grow the list while it runs.
      auto handler = entries_[i].handler;
      if (handler) handler(args...);
    }
    if (--depth_ == 0) Compact();
  }

  std::size_t Count() const {
    std::size_t n = 0;
    for (const auto& entry : entries_) n += entry.handler ? 1 : 0;
    return n;
  }

 private:
  struct Entry {
    Id id = 0;
    std::function<void(Args...)> handler;
  };

  void Compact() {
    std::erase_if(entries_, [](const Entry& e) { return !e.handler; });
  }

  std::vector<Entry> entries_;
  Id nextId_ = 1;
  int depth_ = 0;
};

}  // namespace sushi
