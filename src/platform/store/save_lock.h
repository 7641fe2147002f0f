#pragma once

#include <filesystem>
#include <string>

namespace sushi {

// Keeps a second running game off a save: an advisory lock on a file beside the save
// ("save.db.lock" beside "save.db"), held as long as this object lives. The operating system
// drops the lock when the process ends, however it ends (a crash, a kill), so no game leaves a
// save locked. The lock sits on a file of its own rather than on the save because the save may be
// moved aside while it is held (a damaged file), and its name must stay locked all the while; and
// because SQLite keeps locks of its own on the save. The lock file stays when the lock is let go:
// removing it would let two games lock two different files by the same name. Native build only.
class SaveLock {
 public:
  SaveLock() = default;  // holds nothing
  ~SaveLock();
  SaveLock(SaveLock&& other) noexcept;
  SaveLock& operator=(SaveLock&& other) noexcept;
  SaveLock(const SaveLock&) = delete;
  SaveLock& operator=(const SaveLock&) = delete;

  // Takes the lock of the save at `saveFile`, whose folder must exist, without waiting. Returns a
  // lock that holds nothing, with `error` naming the save and the problem, when another running
  // game holds it or the lock file cannot be made.
  static SaveLock Take(const std::filesystem::path& saveFile, std::string& error);
  // The lock file of the save at `saveFile`.
  static std::filesystem::path FileFor(const std::filesystem::path& saveFile);

  bool IsHeld() const { return fd_ >= 0; }

 private:
  explicit SaveLock(int fd) : fd_(fd) {}

  int fd_ = -1;  // the open lock file, which holds the lock; -1 for none
};

}  // namespace sushi
