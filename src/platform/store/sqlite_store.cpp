#include "platform/store/sqlite_store.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <functional>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

#include <fmt/chrono.h>
#include <fmt/format.h>
#include <sqlite3.h>

#include "platform/store/save_folder.h"

namespace sushi {

namespace {

// Marks the file as ours in its header ("SUSH"), so another program's database is recognised.
constexpr int kApplicationId = 0x53555348;
// The layout of the file's table; a file with another number was written by another version.
constexpr int kSchemaVersion = 1;
// How long a commit waits for another program that writes to the same file before it fails and
// leaves the frame's writes for the next commit. Short, because the frame loop waits with it.
constexpr int kBusyMilliseconds = 100;

// A key holds one int or one float. A float may be NULL: SQLite stores a NaN so, and the first
// saves could hold one (none is written now; one read back is left out, like any unfit value).
constexpr const char* kCreateSchema = R"sql(
  CREATE TABLE entries (
    key TEXT PRIMARY KEY NOT NULL,
    kind TEXT NOT NULL,
    value,
    CHECK (kind = 'int' AND typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647
           OR kind = 'float' AND typeof(value) IN ('real', 'null'))
  ) WITHOUT ROWID;
)sql";

// The names SQLite gives the companions of a database file, which belong with it when it moves.
constexpr std::array<std::string_view, 4> kCompanionSuffixes = {"", "-wal", "-shm", "-journal"};

struct CloseConnection {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct FinalizeStatement {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Connection = std::unique_ptr<sqlite3, CloseConnection>;
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// What opening a file found in it.
enum class Finding {
  kSave,        // a save of this game
  kBlank,       // nothing yet: a new or empty file
  kUnreadable,  // damaged, truncated, or not a database at all
  kUnwritable,  // readable, but its table refuses the writes the game makes: damaged too
  kForeign,     // a healthy database that is not a save of this game
  kError,       // the file could not be examined (permissions, locks, I/O); it is left alone
};

struct Inspection {
  Finding finding = Finding::kError;
  std::string detail;
};

// How much of SQLite's own words a message quotes: a damaged file's check can run long.
constexpr size_t kMaxDetail = 200;

// The one decision between "move the file aside" and "report an error". Only a failure the player
// can mend leaves the file where it is: a folder or file that cannot be written, a full disk, a
// disk that fails to read, another program holding the file. Any other failure (damage, a table
// SQLite cannot make sense of, even one it reports as a plain error) means the file cannot be
// read as a save of ours, and it is moved aside so that the game can start again.
Inspection FromFailure(int code, std::string message) {
  if (message.size() > kMaxDetail) message = message.substr(0, kMaxDetail) + "...";
  switch (code & 0xff) {
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_AUTH:
      return {Finding::kError, std::move(message)};
    default:
      return {Finding::kUnreadable, std::move(message)};
  }
}

std::string ColumnText(sqlite3_stmt* row, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
  return text != nullptr ? std::string(text, sqlite3_column_bytes(row, column)) : std::string();
}

// Steps a prepared statement that returns no rows and readies it for the next use. Returns
// SQLITE_DONE, or the failing code, with SQLite's message kept for sqlite3_errmsg.
int Run(sqlite3_stmt* statement) {
  const int code = sqlite3_step(statement);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return code;
}

// Binds what a key holds to the parameters ?2 (its kind) and ?3 (its value).
void BindKindAndValue(sqlite3_stmt* statement, const MemoryStore::Value& value) {
  if (const int* number = std::get_if<int>(&value)) {
    sqlite3_bind_text(statement, 2, "int", -1, SQLITE_STATIC);
    sqlite3_bind_int(statement, 3, *number);
  } else {
    sqlite3_bind_text(statement, 2, "float", -1, SQLITE_STATIC);
    sqlite3_bind_double(statement, 3, std::get<float>(value));
  }
}

// Runs one statement of constant text, handing each row to `readRow`. Returns SQLITE_OK, or the
// failing code with `error` set to SQLite's message.
int Query(sqlite3* db, const char* sql, const std::function<void(sqlite3_stmt*)>& readRow,
          std::string& error) {
  sqlite3_stmt* raw = nullptr;
  int code = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  Statement statement(raw);
  if (code == SQLITE_OK) {
    while ((code = sqlite3_step(raw)) == SQLITE_ROW) readRow(raw);
    if (code == SQLITE_DONE) return SQLITE_OK;
  }
  error = sqlite3_errmsg(db);
  return code;
}

// Runs statements of constant text that return no rows.
int Execute(sqlite3* db, const std::string& sql, std::string& error) {
  const int code = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) error = sqlite3_errmsg(db);
  return code;
}

// Tells whether the open file is a save of ours, without writing to it: a file that turns out
// not to be ours must be moved aside as it was found.
Inspection Inspect(sqlite3* db) {
  std::string error;
  std::string check;
  // The check of the file's structure leaves out the table's value checks: an entry edited past
  // them costs that entry alone (the reading leaves it out), not the whole save. The full check,
  // not the quick one: only it compares the order of the rows with the table's key, and a bit flip
  // that puts two keys out of order passes the quick check, yet makes the game's next write of a
  // key miss its row and add a second one. On a save this small it costs a fraction of a
  // millisecond (bench/save_open_bench.cpp).
  int code = Execute(db, "PRAGMA ignore_check_constraints = ON", error);
  if (code != SQLITE_OK) return FromFailure(code, error);
  code = Query(
      db, "PRAGMA integrity_check",
      [&](sqlite3_stmt* row) {
        if (check.empty()) check = ColumnText(row, 0);
      },
      error);
  if (code != SQLITE_OK) return FromFailure(code, error);
  if (check != "ok") return FromFailure(SQLITE_CORRUPT, check);
  code = Execute(db, "PRAGMA ignore_check_constraints = OFF", error);
  if (code != SQLITE_OK) return FromFailure(code, error);

  sqlite3_int64 applicationId = 0;
  sqlite3_int64 version = 0;
  sqlite3_int64 objectCount = 0;
  sqlite3_int64 entriesCount = 0;
  code = Query(
      db,
      "SELECT (SELECT application_id FROM pragma_application_id()),"
      "       (SELECT user_version FROM pragma_user_version()),"
      "       (SELECT count(*) FROM sqlite_schema),"
      "       (SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'entries')",
      [&](sqlite3_stmt* row) {
        applicationId = sqlite3_column_int64(row, 0);
        version = sqlite3_column_int64(row, 1);
        objectCount = sqlite3_column_int64(row, 2);
        entriesCount = sqlite3_column_int64(row, 3);
      },
      error);
  if (code != SQLITE_OK) return FromFailure(code, error);
  if (applicationId == 0 && version == 0 && objectCount == 0) return {Finding::kBlank, {}};
  if (applicationId != kApplicationId) {
    return {Finding::kForeign,
            fmt::format("another program's database (application id {:#010x}, {} schema objects)",
                        static_cast<std::uint32_t>(applicationId), objectCount)};
  }
  if (version != kSchemaVersion) {
    return {Finding::kForeign,
            fmt::format("a save of another version (layout {}, this one reads {})", version,
                        kSchemaVersion)};
  }
  if (entriesCount != 1) return {Finding::kUnreadable, "its table of entries is missing"};
  return {Finding::kSave, {}};
}

struct Opening {
  Connection db;  // empty unless the file is a save of ours or blank
  Inspection inspection;
};

// Opens the file and tells what it holds. A blank file gets the table of a new save; a save of
// ours is left as it was found, to be judged further before anything changes it.
Opening OpenConnection(const std::filesystem::path& file) {
  sqlite3* raw = nullptr;
  const int openCode =
      sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  Connection db(raw);
  if (openCode != SQLITE_OK) {
    return {nullptr,
            FromFailure(openCode, raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(openCode))};
  }
  sqlite3_busy_timeout(db.get(), kBusyMilliseconds);

  Inspection inspection = Inspect(db.get());
  if (inspection.finding == Finding::kUnreadable || inspection.finding == Finding::kForeign) {
    // Closing the last connection would otherwise fold a foreign file's WAL into it.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    return {nullptr, std::move(inspection)};
  }
  if (inspection.finding == Finding::kError) return {nullptr, std::move(inspection)};
  if (sqlite3_db_readonly(db.get(), "main") == 1) {
    return {nullptr, {Finding::kError, "the file is read-only"}};
  }
  if (inspection.finding == Finding::kBlank) {
    // One transaction, so a crash leaves either a blank file or a complete, marked save.
    std::string error;
    const int code = Execute(db.get(),
                             fmt::format("BEGIN IMMEDIATE; {} PRAGMA application_id = {}; "
                                         "PRAGMA user_version = {}; COMMIT;",
                                         kCreateSchema, kApplicationId, kSchemaVersion),
                             error);
    if (code != SQLITE_OK) return {nullptr, FromFailure(code, error)};
  }
  return {std::move(db), std::move(inspection)};
}

// Readies a judged save for the game's commits; returns SQLITE_OK or the failing code, with
// `error` set.
int UseForCommits(sqlite3* db, std::string& error) {
  // WAL: a commit appends to the -wal file and never rewrites the database in place, so a crash
  // at any moment leaves the last committed frame readable. (Where the file system cannot do WAL,
  // SQLite keeps its rollback journal, whose commits are just as atomic.)
  // synchronous = NORMAL rather than FULL: FULL would wait for the disk (fsync) inside every
  // frame that writes, on the frame loop, where a slow disk shows as a stutter. With NORMAL a
  // committed frame survives any crash or kill of the game, since it is in the operating system's
  // hands; only a power cut or a crash of the system itself can take back the frames since the
  // last checkpoint, and even then the file is never damaged.
  return Execute(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;", error);
}

// Closes a connection so that the file stays as it is: closing the last connection would
// otherwise fold the -wal into it.
void CloseAsFound(Connection& db) {
  if (db == nullptr) return;
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  db.reset();
}

// How a message tells what was wrong with a file that was moved aside.
std::string Describe(const Inspection& inspection) {
  switch (inspection.finding) {
    case Finding::kForeign:
      return fmt::format("is {}", inspection.detail);
    case Finding::kUnwritable:
      return fmt::format("refuses the game's writes ({})", inspection.detail);
    default:
      return fmt::format("cannot be read ({})", inspection.detail);
  }
}

// Which of the file and its companions exist, in the order of `kCompanionSuffixes`.
using Companions = std::array<bool, kCompanionSuffixes.size()>;

Companions FindCompanions(const std::filesystem::path& file) {
  Companions found = {};
  for (size_t i = 0; i < kCompanionSuffixes.size(); ++i) {
    std::error_code ignored;
    found[i] = std::filesystem::exists(file.string() + std::string(kCompanionSuffixes[i]), ignored);
  }
  return found;
}

// Moves `file` and the companions it had before it was opened (`before`) to a new name that
// carries `reason` and the local time. Companions that only the opening created stay: they are
// empty, and the new save takes them over. Returns the new name of the file, or an empty path
// with `error` naming both paths.
std::filesystem::path MoveAside(const std::filesystem::path& file, const Companions& before,
                                std::string_view reason, std::string& error) {
  const std::string base = fmt::format("{}.{}-{:%Y%m%d-%H%M%S}", file.string(), reason,
                                       fmt::localtime(std::time(nullptr)));
  const auto isTaken = [](const std::string& name) {
    const Companions taken = FindCompanions(name);
    return std::find(taken.begin(), taken.end(), true) != taken.end();
  };
  std::string aside = base;
  for (int number = 2; isTaken(aside); ++number) aside = fmt::format("{}-{}", base, number);

  // A -wal left behind would be read back into the new save, so every companion moves too.
  for (size_t i = 0; i < kCompanionSuffixes.size(); ++i) {
    if (i > 0 && !before[i]) continue;
    const std::filesystem::path from = file.string() + std::string(kCompanionSuffixes[i]);
    const std::filesystem::path to = aside + std::string(kCompanionSuffixes[i]);
    std::error_code failure;
    std::filesystem::rename(from, to, failure);
    if (failure) {
      error = fmt::format("cannot move \"{}\" to \"{}\": {}", from.string(), to.string(),
                          failure.message());
      return {};
    }
  }
  return aside;
}

}  // namespace

struct SqliteStore::Database {
  Connection connection;  // declared first, so the statements are finalized before it closes
  Statement begin;
  Statement commit;
  Statement rollback;
  Statement put;
  Statement erase;
  Statement clear;

  // Prepares every statement the store writes with; returns why that failed, or "".
  std::string Prepare() {
    const std::pair<Statement*, const char*> statements[] = {
        {&begin, "BEGIN IMMEDIATE"},
        {&commit, "COMMIT"},
        {&rollback, "ROLLBACK"},
        {&put,
         "INSERT INTO entries (key, kind, value) VALUES (?1, ?2, ?3)"
         " ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value"},
        {&erase, "DELETE FROM entries WHERE key = ?1"},
        {&clear, "DELETE FROM entries"},
    };
    for (const auto& [statement, sql] : statements) {
      sqlite3_stmt* raw = nullptr;
      const int code =
          sqlite3_prepare_v3(connection.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
      statement->reset(raw);
      if (code != SQLITE_OK) return sqlite3_errmsg(connection.get());
    }
    return {};
  }

  // Tries the writes the game makes, at the edges of what it writes, and takes them back: a table
  // whose check refuses them (a bit flipped in its definition) would refuse every commit of the
  // game, for good. Returns SQLITE_OK, or the failing code with `error` set.
  int TryWrites(std::string& error) {
    int code = Run(begin.get());
    const MemoryStore::Value edges[] = {std::numeric_limits<int>::min(),
                                        std::numeric_limits<int>::max(), -0.5f};
    for (size_t i = 0; i < std::size(edges) && code == SQLITE_DONE; ++i) {
      // No key of the game's is empty; whatever the file holds, nothing of it stays changed.
      sqlite3_bind_text(put.get(), 1, "", 0, SQLITE_STATIC);
      BindKindAndValue(put.get(), edges[i]);
      code = Run(put.get());
    }
    if (code != SQLITE_DONE) error = sqlite3_errmsg(connection.get());
    if (sqlite3_get_autocommit(connection.get()) == 0) Run(rollback.get());
    return code == SQLITE_DONE ? SQLITE_OK : code;
  }
};

SqliteStore::OpenResult SqliteStore::Open(const std::filesystem::path& requested) {
  std::error_code ignored;
  std::filesystem::path file = std::filesystem::absolute(requested, ignored);
  if (file.empty()) file = requested;
  if (std::string problem = EnsureSaveFolder(file.parent_path()); !problem.empty()) {
    return {.message = std::move(problem)};
  }
  // Before anything looks at the file: another game's save may be in the middle of a frame.
  std::string lockError;
  SaveLock lock = SaveLock::Take(file, lockError);
  if (!lock.IsHeld()) return {.message = std::move(lockError)};

  // Either a ready store, or what kept the file from being one.
  // What an opening of a save of ours had to leave out, one line each for the log.
  std::vector<std::string> notes;
  const auto attempt = [&file, &notes]() -> std::pair<std::unique_ptr<SqliteStore>, Inspection> {
    notes.clear();
    Opening opening = OpenConnection(file);
    if (opening.db == nullptr) return {nullptr, std::move(opening.inspection)};
    auto database = std::make_unique<Database>();
    database->connection = std::move(opening.db);
    Database& ready = *database;
    std::unique_ptr<SqliteStore> store(new SqliteStore(file, std::move(database)));
    // All of the judging before anything changes the file (the switch to WAL rewrites its
    // header): a file moved aside stays as it was found.
    std::string problem = ready.Prepare();
    if (problem.empty()) problem = store->Load(notes);
    if (!problem.empty()) {
      CloseAsFound(ready.connection);
      return {nullptr, Inspection{Finding::kUnreadable, std::move(problem)}};
    }
    Inspection judged = {Finding::kSave, {}};
    std::string error;
    if (const int code = ready.TryWrites(error); code != SQLITE_OK) {
      judged = FromFailure(code, std::move(error));
      if (judged.finding == Finding::kUnreadable) judged.finding = Finding::kUnwritable;
    } else if (const int walCode = UseForCommits(ready.connection.get(), error);
               walCode != SQLITE_OK) {
      judged = FromFailure(walCode, std::move(error));
    }
    if (judged.finding == Finding::kSave) return {std::move(store), std::move(judged)};
    // Marked as ours but not usable as ours: leave it as it is for whoever looks at it.
    CloseAsFound(ready.connection);
    return {nullptr, std::move(judged)};
  };

  const Companions before = FindCompanions(file);
  auto [store, inspection] = attempt();
  if (store != nullptr) {
    store->lock_ = std::move(lock);
    return {.store = std::move(store), .notes = std::move(notes)};
  }
  if (inspection.finding == Finding::kError) {
    return {.message =
                fmt::format("cannot open save file \"{}\": {}", file.string(), inspection.detail)};
  }

  const bool isForeign = inspection.finding == Finding::kForeign;
  const std::string what = Describe(inspection);
  std::string error;
  std::filesystem::path aside = MoveAside(file, before, isForeign ? "foreign" : "damaged", error);
  if (aside.empty()) {
    return {.message = fmt::format("save file \"{}\" {} and could not be moved aside: {}",
                                   file.string(), what, error)};
  }

  auto [freshStore, freshInspection] = attempt();
  if (freshStore == nullptr) {
    return {.message = fmt::format("save file \"{}\" {}; moved it to \"{}\", but cannot start a "
                                   "new save there: {}",
                                   file.string(), what, aside.string(), freshInspection.detail),
            .movedAside = std::move(aside)};
  }
  freshStore->lock_ = std::move(lock);
  return {.store = std::move(freshStore),
          .message = fmt::format("save file \"{}\" {}; moved it to \"{}\" and started a new save",
                                 file.string(), what, aside.string()),
          .movedAside = std::move(aside)};
}

SqliteStore::SqliteStore(std::filesystem::path file, std::unique_ptr<Database> database)
    : file_(std::move(file)), database_(std::move(database)) {}

SqliteStore::~SqliteStore() = default;

std::string SqliteStore::Load(std::vector<std::string>& notes) {
  std::string error;
  std::string problem;
  // An entry whose value does not fit its kind (an edited file, a check that was taken out of the
  // table) is left out, so the game reads its default, and said once; the file keeps it until the
  // game writes that key again.
  const auto skip = [&](const std::string& key, const std::string& what) {
    notes.push_back(fmt::format("save file \"{}\": entry \"{}\" {}; the game reads its default",
                                file_.string(), key.substr(0, kMaxDetail), what));
  };
  const int code = Query(
      database_->connection.get(), "SELECT key, kind, value FROM entries",
      [&](sqlite3_stmt* row) {
        const std::string key = ColumnText(row, 0);
        const std::string kind = ColumnText(row, 1);
        const int type = sqlite3_column_type(row, 2);
        // The base class's setters: loading is not a change to stage or to report.
        if (kind == "int") {
          const sqlite3_int64 number = sqlite3_column_int64(row, 2);
          if (type != SQLITE_INTEGER) {
            skip(key, "is not a whole number");
          } else if (number < std::numeric_limits<int>::min() ||
                     number > std::numeric_limits<int>::max()) {
            skip(key, fmt::format("holds {}, out of the range of an int", number));
          } else {
            MemoryStore::SetInt(key, static_cast<int>(number));
          }
        } else if (kind == "float") {
          const double number = sqlite3_column_double(row, 2);
          if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) {
            skip(key, "is not a number");
          } else if (!std::isfinite(number) ||
                     std::abs(number) > std::numeric_limits<float>::max()) {
            skip(key, fmt::format("holds {}, out of the range of a float", number));
          } else {
            MemoryStore::SetFloat(key, static_cast<float>(number));
          }
        } else if (problem.empty()) {
          problem = fmt::format("entry \"{}\" has an unknown kind \"{}\"",
                                key.substr(0, kMaxDetail), kind.substr(0, kMaxDetail));
        }
      },
      error);
  return code != SQLITE_OK ? error : problem;
}

// A commit that fails for a reason of the disk's keeps its writes for the next one, as before.
// Any other failure is damage that came while the game ran, or a table that refuses the writes:
// waiting would keep nothing the player does from then on, so the file goes aside at once and a
// new save takes everything the game holds. Not more than once a run, so that a fault of the
// game's own cannot move file after file aside.
std::string SqliteStore::WriteChanges(bool clearFirst, const Changes& changes) {
  if (database_ == nullptr) {
    if (std::string problem = StartAgain(); !problem.empty()) return problem;
  }
  std::string error;
  int code = SQLITE_OK;
  if (isWholeSavePending_) {
    Changes everything;
    for (const auto& [key, value] : values()) everything.emplace(key, value);
    code = Write(true, everything, error);
  } else {
    code = Write(clearFirst, changes, error);
  }
  if (code == SQLITE_OK) {
    if (isWholeSavePending_) {
      isWholeSavePending_ = false;
      const std::string message = fmt::format(
          "save file \"{}\" stopped taking the game's writes ({}); moved it to \"{}\" and started "
          "a new save with everything the game holds",
          file_.string(), refusal_, movedAside_.string());
      refusal_.clear();
      movedAside_.clear();
      if (observer().onMovedAside) observer().onMovedAside(message);
    }
    return {};
  }
  Inspection failure = FromFailure(code, error);
  if (failure.finding != Finding::kError && !hasStartedAgain_) {
    hasStartedAgain_ = true;
    refusal_ = std::move(failure.detail);
    CloseAsFound(database_->connection);
    database_.reset();
    return WriteChanges(clearFirst, changes);
  }
  return fmt::format("cannot save to \"{}\": {}", file_.string(), error);
}

int SqliteStore::Write(bool clearFirst, const Changes& changes, std::string& error) {
  Database& database = *database_;
  int code = Run(database.begin.get());
  if (code == SQLITE_DONE) code = RunChanges(clearFirst, changes);
  if (code == SQLITE_DONE) code = Run(database.commit.get());
  if (code == SQLITE_DONE) return SQLITE_OK;
  error = sqlite3_errmsg(database.connection.get());
  if (sqlite3_get_autocommit(database.connection.get()) == 0) Run(database.rollback.get());
  return code;
}

int SqliteStore::RunChanges(bool clearFirst, const Changes& changes) {
  Database& database = *database_;
  if (clearFirst) {
    if (const int code = Run(database.clear.get()); code != SQLITE_DONE) return code;
  }
  for (const auto& [key, value] : changes) {
    sqlite3_stmt* statement = value.has_value() ? database.put.get() : database.erase.get();
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (value.has_value()) BindKindAndValue(statement, *value);
    if (const int code = Run(statement); code != SQLITE_DONE) return code;
  }
  return SQLITE_DONE;
}

std::string SqliteStore::StartAgain() {
  const std::string what = fmt::format("save file \"{}\" stopped taking the game's writes ({})",
                                       file_.string(), refusal_);
  if (movedAside_.empty()) {
    std::string error;
    movedAside_ = MoveAside(file_, FindCompanions(file_), "damaged", error);
    if (movedAside_.empty()) return fmt::format("{} and could not be moved aside: {}", what, error);
  }
  Opening opening = OpenConnection(file_);
  std::string problem = std::move(opening.inspection.detail);
  // The name was left free a moment ago; a file found there now is not the game's to fill.
  if (opening.db != nullptr && opening.inspection.finding != Finding::kBlank) {
    problem = "another file took its place";
    CloseAsFound(opening.db);
  }
  auto database = std::make_unique<Database>();
  if (opening.db != nullptr) {
    database->connection = std::move(opening.db);
    problem = database->Prepare();
    if (std::string error;
        problem.empty() && UseForCommits(database->connection.get(), error) != SQLITE_OK) {
      problem = std::move(error);
    }
  }
  if (!problem.empty()) {
    return fmt::format("{}; moved it to \"{}\", but cannot start a new save there: {}", what,
                       movedAside_.string(), problem);
  }
  database_ = std::move(database);
  isWholeSavePending_ = true;
  return {};
}

}  // namespace sushi
