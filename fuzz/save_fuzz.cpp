// Fuzzes the save: the SQLite store opened over a file of the fuzzed bytes, and the browser
// store's reader over the same bytes as the text of its slot. Either gives a store (the save, or a
// new one after the bytes were moved aside) or a message, never a crash; a store it gives reads,
// writes and commits, and the SQLite save reads back what was committed.

#include <stdlib.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "platform/store/browser_store.h"
#include "platform/store/sqlite_store.h"

namespace {

namespace fs = std::filesystem;

// One folder for the whole run, emptied before each input. In memory where the system has a
// memory file system: every opening syncs the file, and a disk would make that the cost of a run.
const fs::path& Folder() {
  static const fs::path folder = [] {
    // tools/fuzz names a folder of its own, and removes it after the run.
    std::error_code ignored;
    const char* given = std::getenv("SUSHI_FUZZ_SCRATCH");
    const fs::path base = given != nullptr                        ? fs::path(given)
                          : fs::is_directory("/dev/shm", ignored) ? fs::path("/dev/shm")
                                                                  : fs::temp_directory_path();
    std::string pattern = (base / "sushi-save-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) abort();
    std::atexit([] {
      std::error_code failure;
      fs::remove_all(Folder(), failure);
    });
    return fs::path(pattern);
  }();
  return folder;
}

void EmptyFolder() {
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator(Folder(), ignored)) fs::remove(entry, ignored);
}

// Whatever the store gives must behave as a store.
void UseStore(sushi::Store& store) {
  store.GetInt("money");
  store.GetFloat("position_x");
  store.SetInt("money", 5);
  store.SetFloat("position_x", 1.5f);
  store.Commit();
  if (store.GetInt("money") != 5) __builtin_trap();
}

void FuzzSqlite(const std::uint8_t* data, std::size_t size) {
  EmptyFolder();
  const fs::path file = Folder() / "save.db";
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  sushi::SqliteStore::OpenResult opened = sushi::SqliteStore::Open(file);
  if (opened.store == nullptr && opened.message.empty()) __builtin_trap();
  if (opened.store == nullptr) return;
  UseStore(*opened.store);
  // What was committed is what the next start reads: a save that took the opening but not the
  // writes (a key out of order, a table that refuses them) would not give it back.
  opened.store.reset();
  sushi::SqliteStore::OpenResult reopened = sushi::SqliteStore::Open(file);
  if (reopened.store == nullptr || reopened.store->GetInt("money") != 5) __builtin_trap();
}

class TextStorage final : public sushi::BrowserStore::Storage {
 public:
  explicit TextStorage(std::string text) { slots_["sushi.save"] = std::move(text); }
  std::optional<std::string> Read(std::string_view name) const override {
    auto found = slots_.find(name);
    if (found == slots_.end()) return std::nullopt;
    return found->second;
  }
  std::string Write(std::string_view name, std::string_view text) override {
    slots_.insert_or_assign(std::string(name), std::string(text));
    return {};
  }

 private:
  std::map<std::string, std::string, std::less<>> slots_;
};

void FuzzBrowser(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  sushi::BrowserStore::OpenResult opened =
      sushi::BrowserStore::Open(std::make_unique<TextStorage>(std::move(text)), "sushi");
  if (opened.store == nullptr) __builtin_trap();  // its storage never fails here
  UseStore(*opened.store);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzSqlite(data, size);
  FuzzBrowser(data, size);
  return 0;
}
