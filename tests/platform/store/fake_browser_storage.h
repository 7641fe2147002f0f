/*
 * Lets tests open a BrowserStore on storage they can inspect and make fail. FakeStorage works on a
 * Slots by reference and OpenOn wraps a new one for each opening, so stores can follow one another
 * on the same Slots, which must outlive them.
 */
#pragma once

// The browser's storage for tests: a map of named slots that outlives the stores opened on it.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/store/browser_store.h"

namespace sushi::testing {

struct Slots {
  std::map<std::string, std::string, std::less<>> texts;
  int writes = 0;
  bool isFull = false;
};

class FakeStorage final : public BrowserStore::Storage {
 public:
  explicit FakeStorage(Slots& slots) : slots_(slots) {}
  std::optional<std::string> Read(std::string_view name) const override {
    auto found = slots_.texts.find(name);
    if (found == slots_.texts.end()) return std::nullopt;
    return found->second;
  }
  std::string Write(std::string_view name, std::string_view text) override {
    // A refused write is neither counted nor stored. Non-empty text means failure.
    if (slots_.isFull) return "full";
    ++slots_.writes;
    slots_.texts.insert_or_assign(std::string(name), std::string(text));
    return {};
  }

 private:
  Slots& slots_;
};

inline BrowserStore::OpenResult OpenOn(Slots& slots) {
  return BrowserStore::Open(std::make_unique<FakeStorage>(slots), "sushi");
}

}  // namespace sushi::testing
