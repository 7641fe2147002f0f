#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/staged_store.h"

namespace sushi {

// The save in the browser build: the same keys as the native save, kept as one JSON text in one
// named slot of the browser's storage (the page's local storage). Reads come from the in-memory
// copy; a commit with changes writes the whole save in one storage write, so a frame's writes land
// together or not at all. Text in the slot that is not a save of this game is kept aside under
// another name with the time in it, and a new save starts: nothing is overwritten.
class BrowserStore final : public StagedStore {
 public:
  // Named slots of text that outlive the page: the browser's local storage, a map in tests.
  class Storage {
   public:
    virtual ~Storage() = default;
    // The slot's text; nothing when the slot is empty or the storage cannot be read.
    virtual std::optional<std::string> Read(std::string_view name) const = 0;
    // Returns why the text could not be stored (a full quota, storage turned off), or "".
    virtual std::string Write(std::string_view name, std::string_view text) = 0;
  };

  struct OpenResult {
    std::unique_ptr<BrowserStore> store;  // empty when no store could be opened: `message` says why
    std::string message;                  // one line for the log; empty when all went well
    std::string movedAside;               // the slot an unreadable save went to; empty when none
    // Entries of the save that were left out (a float that is not finite), one line each for the
    // log; the game reads their defaults.
    std::vector<std::string> notes;
  };

  // Opens the save of `game` in `storage` (slot "<game>.save"), starting an empty one when the
  // slot is empty.
  static OpenResult Open(std::unique_ptr<Storage> storage, std::string_view game);

  const std::string& slot() const { return slot_; }

 private:
  using Entries = std::map<std::string, Value, std::less<>>;

  BrowserStore(std::unique_ptr<Storage> storage, std::string game);
  // Keeps the slot's unreadable text under a new name, then starts an empty save in the slot.
  // Returns the new name, or "" with `error` saying why the text could not be kept.
  std::string MoveAside(const std::string& text, std::string_view reason, std::string& error);
  // Writes the whole save with the changes in one storage write.
  std::string WriteChanges(bool clearFirst, const Changes& changes) override;

  std::unique_ptr<Storage> storage_;
  std::string game_;
  std::string slot_;
  Entries saved_;  // the entries as the slot holds them
};

}  // namespace sushi
