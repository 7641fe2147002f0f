#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/save_lock.h"
#include "platform/store/staged_store.h"

namespace sushi {

// The save: a store kept in one SQLite file. Reads come from the in-memory copy and never touch
// the disk; the writes of a frame wait in memory and reach the file together, in one transaction,
// when `Commit` runs. A crash of the game loses at most the frame in progress and never damages
// the file. Destroying the store drops writes that were not committed. While it lives, the store
// holds the save's lock (`SaveLock`): no other game opens the file meanwhile.
//
// A commit that fails for a reason of the disk's (a full disk, a file another program holds)
// keeps its writes for the next one. A commit that fails for any other reason (damage that came
// while the game ran, a table that refuses the writes) means the file can no longer be the save:
// it is moved aside as at the start, a new save takes its place with everything the game holds,
// and the observer hears of it (`onMovedAside`). That happens at most once a run: should the new
// save refuse the writes too, the fault is the game's own, and the commits report it.
class SqliteStore final : public StagedStore {
 public:
  struct OpenResult {
    std::unique_ptr<SqliteStore> store;  // empty when no store could be opened: `message` says why
    std::string message;                 // one line for the log; empty when all went well
    std::filesystem::path movedAside;    // where an unreadable file went; empty when none did
    // Entries of the save that were left out (a value that does not fit its kind), one line each
    // for the log; the game reads their defaults.
    std::vector<std::string> notes;
  };

  // Opens the save at `file`, creating it and its folder when missing. A file that is not a
  // readable save of this game (damaged, truncated, another program's database, not a database at
  // all, a table that refuses the game's writes) is moved aside together with its -wal, -shm and
  // -journal companions, under a name with the time in it, and a new save is started in its
  // place: nothing is overwritten, and the file is judged before anything changes it. The save's
  // lock comes first: a save that another running game holds is not opened, judged or moved, and
  // the result says it is in use.
  static OpenResult Open(const std::filesystem::path& file);

  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

 private:
  struct Database;  // the SQLite connection and its prepared statements, kept out of this header

  SqliteStore(std::filesystem::path file, std::unique_ptr<Database> database);
  // Reads every entry of the file into memory; returns why that failed, or "". Entries whose
  // values do not fit their kinds are left out, each with a line in `notes`.
  std::string Load(std::vector<std::string>& notes);
  // Writes the changes in one transaction, or everything the game holds after the save was
  // started again; a failure that is not the disk's starts the save again.
  std::string WriteChanges(bool clearFirst, const Changes& changes) override;
  // Runs the changes in one transaction; a failure rolls it back. Returns SQLite's code
  // (SQLITE_OK when all went well) with `error` set to its message on failure.
  int Write(bool clearFirst, const Changes& changes, std::string& error);
  // Runs the changes inside the open transaction; returns the code of the first failing step, or
  // SQLITE_DONE.
  int RunChanges(bool clearFirst, const Changes& changes);
  // Moves the file that refused the game's writes aside and opens a new save in its place, whose
  // first commit writes everything the game holds. Returns why that failed, or ""; a failure is
  // tried again at the next commit, from where it stopped.
  std::string StartAgain();

  std::filesystem::path file_;
  SaveLock lock_;  // declared before the connection, so it is let go only after the file closes
  std::unique_ptr<Database> database_;  // null while the save is being started again
  // Why the file refused the game's writes, and where it went, while the save is being started
  // again; both empty otherwise.
  std::string refusal_;
  std::filesystem::path movedAside_;
  bool hasStartedAgain_ = false;     // the save was found refusing the writes in this run
  bool isWholeSavePending_ = false;  // the next commit writes everything the game holds
};

}  // namespace sushi
