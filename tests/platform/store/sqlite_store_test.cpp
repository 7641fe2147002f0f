// The SQLite store's own promises: what reaches the file and when, what happens to a file that is
// not a readable save, and that a killed game leaves a healthy file. The behaviour it shares with
// the memory store is in store_backends_test.cpp.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/chrono.h>
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <sqlite3.h>
#include "support/temp_folder.h"

#include "platform/store/save_lock.h"
#include "platform/store/sqlite_store.h"

namespace sushi {
namespace {

namespace fs = std::filesystem;

using testing::TempFolder;

// Another program's view of a database file, straight through SQLite.
class RawDatabase {
 public:
  // The result is not checked here: a file that cannot be opened shows up as an error text from
  // the calls below. sqlite3_close accepts whatever handle this leaves, null included.
  explicit RawDatabase(const fs::path& file) { sqlite3_open(file.c_str(), &db_); }
  ~RawDatabase() { sqlite3_close(db_); }
  RawDatabase(const RawDatabase&) = delete;
  RawDatabase& operator=(const RawDatabase&) = delete;

  // Runs statements; returns SQLite's message on failure, "" on success.
  std::string Execute(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK ? ""
                                                                          : sqlite3_errmsg(db_);
  }
  // The first column of the first row, as text.
  std::string Text(const char* sql) {
    // A missing row, a NULL and a failed query each come back as text, so a wrong answer shows in
    // the failed comparison instead of ending the test run.
    std::string text = "(no row)";
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK) {
      return sqlite3_errmsg(db_);
    }
    if (sqlite3_step(statement) == SQLITE_ROW) {
      // The column's memory belongs to the statement, so it is copied into `text` before the
      // statement is finalized.
      const auto* column = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
      text = column != nullptr ? column : "NULL";
    }
    sqlite3_finalize(statement);
    return text;
  }
  // Leaves the -wal file in place on close, as a program that was killed would.
  void KeepWalOnClose() { sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr); }

 private:
  sqlite3* db_ = nullptr;
};

std::string ReadBytes(const fs::path& file) {
  // A file that cannot be opened reads as an empty string, with no error.
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
  // The unnamed stream closes at the end of this statement, so the bytes are in the file before
  // the caller opens it again.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Every file of the folder, name to bytes.
std::map<std::string, std::string> FolderContents(const fs::path& folder) {
  std::map<std::string, std::string> contents;
  for (const auto& entry : fs::directory_iterator(folder)) {
    contents[entry.path().filename().string()] = ReadBytes(entry.path());
  }
  return contents;
}

// Changes the first `from` in the file's bytes to `to`, of the same length, as a bad sector or a
// hand edit would.
void ReplaceBytes(const fs::path& file, const std::string& from, const std::string& to) {
  // Equal lengths keep the bytes after the change at their offsets, so the file's page layout
  // stays intact and just the text is wrong. For example, "value BETWEEN" and "val\xff\xfe
  // BETWEEN" are both 13 bytes long.
  std::string bytes = ReadBytes(file);
  const size_t at = bytes.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  ASSERT_EQ(from.size(), to.size());
  bytes.replace(at, from.size(), to);
  WriteBytes(file, bytes);
}

// Opens a save that should need no repair: no message and no file moved aside. Notes about single
// entries are not checked. The store can still be null after a failed expectation, so callers
// assert on it before use.
std::unique_ptr<SqliteStore> OpenCleanly(const fs::path& file) {
  SqliteStore::OpenResult opened = SqliteStore::Open(file);
  EXPECT_EQ(opened.message, "");
  EXPECT_EQ(opened.movedAside, fs::path());
  return std::move(opened.store);
}

// A committed save with enough entries to fill several pages of the file.
void WriteSave(const fs::path& file, int keyCount) {
  // The store is closed when this function returns, so a test can then damage the file with no
  // connection open on it.
  std::unique_ptr<SqliteStore> store = OpenCleanly(file);
  ASSERT_NE(store, nullptr);
  for (int i = 0; i < keyCount; ++i) store->SetInt(fmt::format("key{}", i), i);
  store->Commit();
  ASSERT_EQ(store->commitError(), "");
}

// A small save as the game leaves it: every kind of key it writes, committed by the game's store.
void WriteGameSave(const fs::path& file) {
  std::unique_ptr<SqliteStore> store = OpenCleanly(file);
  ASSERT_NE(store, nullptr);
  for (const char* key : {"capacity_level", "dive_level", "speed_level", "purchase101",
                          "purchase102_payment", "tutorial_goal0", "tutorial_zone1"}) {
    store->SetInt(key, 2);
  }
  store->SetInt("money", 1000);
  store->SetFloat("position_x", 4.5f);
  store->SetFloat("position_y", 0.0f);
  store->SetFloat("position_z", -3.25f);
  store->Commit();
  ASSERT_EQ(store->commitError(), "");
}

// Flips the bits `mask` of the byte at `offset` into the one place where `text` stands in the
// file, as a bad sector might: the place is looked up, so no page layout is assumed.
void FlipBits(const fs::path& file, const std::string& text, size_t offset, unsigned char mask) {
  std::string bytes = ReadBytes(file);
  const size_t at = bytes.find(text);
  ASSERT_NE(at, std::string::npos) << text;
  ASSERT_EQ(bytes.find(text, at + 1), std::string::npos) << text << " stands twice";
  bytes[at + offset] = static_cast<char>(bytes[at + offset] ^ mask);
  WriteBytes(file, bytes);
}

// Local time in the layout used for the names of moved files. The fields have fixed widths and run
// from year to second, so comparing two stamps as strings orders them by time.
std::string TimeStampNow() {
  return fmt::format("{:%Y%m%d-%H%M%S}", fmt::localtime(std::time(nullptr)));
}

TEST(SqliteStore, CommittedWritesStayAndUncommittedOnesAreLostOnReopen) {
  TempFolder folder;
  const fs::path file = folder.path() / "save.db";
  {
    std::unique_ptr<SqliteStore> store = OpenCleanly(file);
    ASSERT_NE(store, nullptr);
    store->SetInt("money", 500);
    store->SetFloat("position_x", 1.5f);
    store->SetInt("speed_level", 1);
    store->Commit();
    // One change of each kind follows the commit. The block then ends without another commit, so
    // all of them must be gone on reopening, DeleteAll included.
    store->SetInt("money", 400);
    store->DeleteKey("position_x");
    store->SetInt("dive_level", 2);
    store->DeleteAll();
  }
  std::unique_ptr<SqliteStore> store = OpenCleanly(file);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt("money"), 500);
  EXPECT_EQ(store->GetFloat("position_x"), 1.5f);
  EXPECT_EQ(store->GetInt("speed_level"), 1);
  EXPECT_FALSE(store->HasKey("dive_level"));
}

TEST(SqliteStore, ANewSaveIsAWalDatabaseMarkedAsThisGames) {
  TempFolder folder;
  const fs::path file = folder.path() / "save.db";
  // The store returned here is destroyed within this statement, so the raw connection reads what a
  // closed save leaves on disk.
  ASSERT_NE(OpenCleanly(file), nullptr);
  RawDatabase raw(file);
  EXPECT_EQ(raw.Text("PRAGMA journal_mode"), "wal");
  EXPECT_EQ(raw.Text("PRAGMA application_id"), std::to_string(0x53555348));
  EXPECT_EQ(raw.Text("PRAGMA user_version"), "1");
}

TEST(SqliteStore, OpensAFileThatIsMissingItsFolder) {
  TempFolder folder;
  // Two levels of folders are missing here, not just one.
  const fs::path file = folder.path() / "sushi" / "saves" / "save.db";
  std::unique_ptr<SqliteStore> store = OpenCleanly(file);
  ASSERT_NE(store, nullptr);
  store->SetInt("money", 3);
  store->Commit();
  EXPECT_EQ(store->commitError(), "");
  EXPECT_TRUE(fs::is_regular_file(file));
}

TEST(SqliteStore, AFailedCommitKeepsItsWritesForTheNextOne) {
  TempFolder folder;
  const fs::path file = folder.path() / "save.db";
  std::unique_ptr<SqliteStore> store = OpenCleanly(file);
  ASSERT_NE(store, nullptr);
  {
    // BEGIN IMMEDIATE takes the write lock at once, so the store's commit finds the database busy.
    // The lock goes when this connection closes at the end of the block.
    RawDatabase otherWriter(file);
    ASSERT_EQ(otherWriter.Execute("BEGIN IMMEDIATE"), "");
    store->SetInt("money", 500);
    store->SetFloat("position_x", 2.0f);
    store->Commit();
    EXPECT_NE(store->commitError().find(file.string()), std::string::npos) << store->commitError();
    EXPECT_EQ(store->GetInt("money"), 500);
    // A third connection can read while the lock is held, because readers in WAL mode do not wait
    // for a writer. The count of 0 shows that no part of the failed commit reached the file.
    EXPECT_EQ(RawDatabase(file).Text("SELECT count(*) FROM entries"), "0");
  }
  // This key is still waiting from the failed commit. The later delete must win over the waiting
  // 2.0, so the key is absent after reopening.
  store->DeleteKey("position_x");
  store->Commit();
  EXPECT_EQ(store->commitError(), "");
  store.reset();
  store = OpenCleanly(file);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt("money"), 500);
  EXPECT_FALSE(store->HasKey("position_x"));
}

TEST(SqliteStore, AWriteMadeByTheObserverIsSavedAsItReads) {
  TempFolder folder;
  const fs::path file = folder.path() / "save.db";
  std::unique_ptr<SqliteStore> store = OpenCleanly(file);
  ASSERT_NE(store, nullptr);
  // An observer that clamps the balance it hears of.
  store->SetObserver({.onSetInt = [&](std::string_view key, int value) {
    // If the inner SetInt reaches this observer again it carries 99999, which is not above the
    // limit, so the recursion stops there.
    if (key == "money" && value > 99999) store->SetInt("money", 99999);
  }});
  store->SetInt("money", 123456);
  store->Commit();
  // The clamped value must win in memory and in the file. A store that noted the outer write after
  // calling the observer would put 123456 back.
  EXPECT_EQ(store->GetInt("money"), 99999);
  store.reset();
  store = OpenCleanly(file);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt("money"), 99999);
}

// One way to spoil a save, with the outcome expected from opening it. `name` goes into the failure
// trace, so it can be free text.
struct DamageCase {
  const char* name;
  std::function<void(const fs::path& file)> damage;  // spoils the good save at `file`
  const char* reason;                                // the word in the new name of the file
};

const std::vector<DamageCase>& DamageCases() {
  static const std::vector<DamageCase> cases = {
      {"random bytes over the header",
       [](const fs::path& file) {
         std::string bytes = ReadBytes(file);
         std::mt19937 random(7);
         for (int i = 0; i < 100; ++i) bytes[i] = static_cast<char>(random());
         WriteBytes(file, bytes);
       },
       "damaged"},
      {"cut short", [](const fs::path& file) { fs::resize_file(file, fs::file_size(file) / 2); },
       "damaged"},
      {"cut inside the header", [](const fs::path& file) { fs::resize_file(file, 60); }, "damaged"},
      {"a text file",
       [](const fs::path& file) {
         std::string text;
         for (int i = 0; i < 500; ++i) text += fmt::format("key{}={}\n", i, i);
         WriteBytes(file, text);
       },
       "damaged"},
      {"another program's database",
       [](const fs::path& file) {
         fs::remove(file);
         RawDatabase raw(file);
         // Numbering its layout 1, as many programs do.
         ASSERT_EQ(raw.Execute("PRAGMA user_version = 1;"
                               "CREATE TABLE highscores (name TEXT, score INTEGER);"
                               "INSERT INTO highscores VALUES ('ada', 99);"),
                   "");
       },
       "foreign"},
      // SQLite calls this one a plain error, not damage: an unknown function in the table's check.
      {"one byte changed in the table's definition",
       [](const fs::path& file) { ReplaceBytes(file, "typeof(value)", "typeog(value)"); },
       "damaged"},
      // SQLite's message quotes the bytes, which are not UTF-8.
      {"raw bytes in the table's definition",
       [](const fs::path& file) { ReplaceBytes(file, "value BETWEEN", "val\xff\xfe BETWEEN"); },
       "damaged"},
      // "dive_level" becomes "tive_level", after "money": only the full check sees it, and the
      // game's next write of "money" would miss the row and add a second one.
      {"a bit flip that puts the keys out of order",
       [](const fs::path& file) {
         fs::remove(file);
         WriteGameSave(file);
         FlipBits(file, "dive_level", 0, 0x10);
         RawDatabase raw(file);
         EXPECT_EQ(raw.Text("PRAGMA quick_check"), "ok");
         EXPECT_NE(raw.Text("PRAGMA integrity_check"), "ok");
       },
       "damaged"},
      // "kind = 'int'" becomes "kind = 'inu'": the file reads, but the table refuses every int
      // the game writes, for good.
      {"a bit flip in the table's check",
       [](const fs::path& file) {
         fs::remove(file);
         WriteGameSave(file);
         FlipBits(file, "kind = 'int'", 10, 0x01);
         // The structure is sound: only the values fail the broken check, which the game's
         // check of the file leaves out so that one edited value does not cost the whole save.
         RawDatabase raw(file);
         ASSERT_EQ(raw.Execute("PRAGMA ignore_check_constraints = ON"), "");
         EXPECT_EQ(raw.Text("PRAGMA integrity_check"), "ok");
         EXPECT_EQ(raw.Text("SELECT value FROM entries WHERE key = 'money'"), "1000");
       },
       "damaged"},
      // Kept with a rollback journal (as after a copy made by another tool): the save must be
      // judged before the game switches it to WAL, which changes its header.
      {"an entry of an unknown kind in a save without WAL",
       [](const fs::path& file) {
         ASSERT_EQ(RawDatabase(file).Execute("PRAGMA journal_mode = DELETE;"
                                             "PRAGMA ignore_check_constraints = ON;"
                                             "UPDATE entries SET kind = 'text' WHERE key = 'key7'"),
                   "");
         ASSERT_EQ(RawDatabase(file).Text("PRAGMA journal_mode"), "delete");
       },
       "damaged"},
      {"a save of another version",
       [](const fs::path& file) {
         ASSERT_EQ(RawDatabase(file).Execute("PRAGMA user_version = 2"), "");
       },
       "foreign"},
  };
  return cases;
}

TEST(SqliteStore, AFileThatIsNotAReadableSaveIsMovedAsideAndANewSaveStarts) {
  for (const DamageCase& damageCase : DamageCases()) {
    SCOPED_TRACE(damageCase.name);
    TempFolder folder;
    const fs::path file = folder.path() / "save.db";
    WriteSave(file, 2000);
    damageCase.damage(file);
    const std::string spoiled = ReadBytes(file);

    const std::string stampBefore = TimeStampNow();
    SqliteStore::OpenResult opened = SqliteStore::Open(file);
    const std::string stampAfter = TimeStampNow();

    ASSERT_NE(opened.store, nullptr) << opened.message;
    ASSERT_NE(opened.movedAside, fs::path()) << opened.message;
    // save.db.<reason>-<yyyymmdd>-<hhmmss>, the time of the opening.
    const std::string asideName = opened.movedAside.filename().string();
    const std::string prefix = fmt::format("save.db.{}-", damageCase.reason);
    ASSERT_EQ(asideName.substr(0, prefix.size()), prefix);
    const std::string stamp = asideName.substr(prefix.size());
    EXPECT_GE(stamp, stampBefore);
    EXPECT_LE(stamp, stampAfter);
    EXPECT_EQ(stamp.size(), stampBefore.size()) << asideName;
    EXPECT_EQ(opened.movedAside.parent_path(), folder.path());
    EXPECT_EQ(ReadBytes(opened.movedAside), spoiled) << "the old file was changed";
    EXPECT_NE(opened.message.find(fmt::format("\"{}\"", file.string())), std::string::npos)
        << opened.message;
    EXPECT_NE(opened.message.find(fmt::format("\"{}\"", opened.movedAside.string())),
              std::string::npos)
        << opened.message;

    EXPECT_FALSE(opened.store->HasKey("key1"));
    opened.store->SetInt("money", 5);
    opened.store->Commit();
    EXPECT_EQ(opened.store->commitError(), "");
    opened.store.reset();
    std::unique_ptr<SqliteStore> reopened = OpenCleanly(file);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetInt("money"), 5);
    reopened.reset();

    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.path())) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"save.db", asideName, "save.db.lock"}));
  }
}

// Damage that comes while the game runs (another program, the disk) and makes the file refuse
// the game's writes for a reason that is not the disk's: the save moves aside at the first such
// commit, and a new one takes its place with everything the game holds, the writes of that
// commit included.
TEST(SqliteStore, ASaveThatStopsTakingWritesWhileTheGameRunsMovesAsideAndNothingIsLost) {
  struct MidRunCase {
    const char* name;
    const char* damage;  // statements run by another program on the save in use
  };
  const MidRunCase cases[] = {
      {"a bit flip in the table's check",
       "PRAGMA writable_schema = ON;"
       "UPDATE sqlite_schema SET sql = replace(sql, 'kind = ''int''', 'kind = ''inu''')"
       "  WHERE name = 'entries';"
       "PRAGMA writable_schema = OFF;"},
      {"the table gone", "DROP TABLE entries"},
  };
  for (const MidRunCase& midRunCase : cases) {
    SCOPED_TRACE(midRunCase.name);
    TempFolder folder;
    const fs::path file = folder.path() / "save.db";
    std::unique_ptr<SqliteStore> store = OpenCleanly(file);
    ASSERT_NE(store, nullptr);
    std::vector<std::string> messages;
    store->SetObserver(
        {.onMovedAside = [&](std::string_view message) { messages.emplace_back(message); }});
    store->SetInt("money", 1000);
    store->SetInt("dive_level", 2);
    store->SetFloat("position_x", 4.5f);
    store->Commit();
    ASSERT_EQ(store->commitError(), "");
    {
      RawDatabase other(file);
      const int version = std::stoi(other.Text("PRAGMA schema_version"));
      ASSERT_EQ(other.Execute(midRunCase.damage), "");
      // So that the game's connection reads the table's definition again, as it would after any
      // change made through SQLite.
      if (std::stoi(other.Text("PRAGMA schema_version")) == version) {
        ASSERT_EQ(other.Execute(fmt::format("PRAGMA schema_version = {}", version + 1).c_str()),
                  "");
      }
    }

    store->SetInt("money", 990);
    store->DeleteKey("dive_level");
    store->Commit();
    EXPECT_EQ(store->commitError(), "");
    ASSERT_EQ(messages.size(), 1u);
    const std::string prefix =
        fmt::format("save file \"{}\" stopped taking the game's writes (", file.string());
    EXPECT_EQ(messages[0].substr(0, prefix.size()), prefix) << messages[0];
    const std::string moved = "; moved it to \"";
    const size_t movedAt = messages[0].find(moved);
    ASSERT_NE(movedAt, std::string::npos) << messages[0];
    const size_t nameAt = movedAt + moved.size();
    const size_t nameEnd = messages[0].find('"', nameAt);
    ASSERT_NE(nameEnd, std::string::npos) << messages[0];
    const fs::path aside = messages[0].substr(nameAt, nameEnd - nameAt);
    EXPECT_EQ(messages[0].substr(nameEnd),
              "\" and started a new save with everything the game holds");
    EXPECT_EQ(aside.parent_path(), folder.path());
    EXPECT_EQ(aside.filename().string().rfind("save.db.damaged-", 0), 0u) << aside;

    // The game goes on saving into the new save.
    store->SetFloat("position_z", -1.5f);
    store->Commit();
    EXPECT_EQ(store->commitError(), "");
    store.reset();
    EXPECT_EQ(messages.size(), 1u);
    // The old file stays, with the game's last writes before the damage.
    EXPECT_EQ(RawDatabase(aside).Text("SELECT count(*) FROM sqlite_schema"),
              midRunCase.damage[0] == 'D' ? "0" : "1");
    std::unique_ptr<SqliteStore> reopened = OpenCleanly(file);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetInt("money"), 990);
    EXPECT_FALSE(reopened->HasKey("dive_level"));
    EXPECT_EQ(reopened->GetFloat("position_x"), 4.5f);
    EXPECT_EQ(reopened->GetFloat("position_z"), -1.5f);
  }
}

// Were the new save to refuse the writes too, the fault would be the game's own, and moving file
// after file aside would only pile them up: the failure is reported, and the writes wait.
TEST(SqliteStore, ASaveIsStartedAgainAtMostOnceARun) {
  TempFolder folder;
  const fs::path file = folder.path() / "save.db";
  std::unique_ptr<SqliteStore> store = OpenCleanly(file);
  ASSERT_NE(store, nullptr);
  int movedAside = 0;
  store->SetObserver({.onMovedAside = [&](std::string_view) { ++movedAside; }});
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(fmt::format("round {}", round));
    ASSERT_EQ(RawDatabase(file).Execute("DROP TABLE entries"), "");
    store->SetInt("money", round + 1);
    store->Commit();
    EXPECT_EQ(movedAside, 1);
  }
  const std::string& error = store->commitError();
  EXPECT_NE(error.find(fmt::format("\"{}\"", file.string())), std::string::npos) << error;
  EXPECT_NE(error.find("no such table"), std::string::npos) << error;
  EXPECT_EQ(store->GetInt("money"), 2);
}

TEST(SqliteStore, AnEditedValueThatDoesNotFitItsKindIsLeftOutAndSaidOnce) {
  TempFolder folder;
  const fs::path file = folder.path() / "save.db";
  {
    std::unique_ptr<SqliteStore> store = OpenCleanly(file);
    ASSERT_NE(store, nullptr);
    // These keys all start as the int 1. The edits below change each of them but money, which
    // stays, like position_z, as an untouched entry that must still load.
    for (const char* key : {"dive_level", "low", "money", "text", "position_x", "far", "nan"}) {
      store->SetInt(key, 1);
    }
    store->SetFloat("position_z", 2.5f);
    store->Commit();
  }
  // What a hand edit past the table's check can leave.
  ASSERT_EQ(RawDatabase(file).Execute(
                "PRAGMA ignore_check_constraints = ON;"
                "UPDATE entries SET value = 9223372036854775807 WHERE key = 'dive_level';"
                "UPDATE entries SET value = -2147483649 WHERE key = 'low';"
                "UPDATE entries SET value = 'lots' WHERE key = 'text';"
                "UPDATE entries SET kind = 'float', value = 3.5e38 WHERE key = 'far';"
                "UPDATE entries SET kind = 'float', value = NULL WHERE key = 'nan';"
                "UPDATE entries SET kind = 'float', value = 0.5 WHERE key = 'position_x';"),
            "");

  SqliteStore::OpenResult opened = SqliteStore::Open(file);
  ASSERT_NE(opened.store, nullptr) << opened.message;
  // Unfit entries are reported in `notes`, not in `message`, and the file stays in place: a few
  // bad values do not cost the player the rest of the save.
  EXPECT_EQ(opened.message, "");
  EXPECT_EQ(opened.movedAside, fs::path());
  // The caller's own default comes back, as for a key that was never written.
  EXPECT_EQ(opened.store->GetInt("dive_level", 4), 4);
  EXPECT_FALSE(opened.store->HasKey("low"));
  EXPECT_FALSE(opened.store->HasKey("text"));
  EXPECT_FALSE(opened.store->HasKey("far"));
  EXPECT_FALSE(opened.store->HasKey("nan"));
  EXPECT_EQ(opened.store->GetInt("money"), 1);
  EXPECT_EQ(opened.store->GetFloat("position_x"), 0.5f);
  EXPECT_EQ(opened.store->GetFloat("position_z"), 2.5f);

  std::vector<std::string> notes = opened.notes;
  // Sorted so that the test does not depend on the order of reading. The limits are tried closely:
  // -2147483649 is one below the smallest int, and 3.5e38 is just above the largest float, about
  // 3.4e38.
  std::sort(notes.begin(), notes.end());
  const std::string prefix = fmt::format("save file \"{}\": entry ", file.string());
  const std::string suffix = "; the game reads its default";
  EXPECT_EQ(
      notes,
      (std::vector<std::string>{
          prefix + "\"dive_level\" holds 9223372036854775807, out of the range of an int" + suffix,
          prefix + "\"far\" holds 3.5e+38, out of the range of a float" + suffix,
          prefix + "\"low\" holds -2147483649, out of the range of an int" + suffix,
          prefix + "\"nan\" is not a number" + suffix,
          prefix + "\"text\" is not a whole number" + suffix,
      }));

  // The game's next write of the key replaces the unfit value.
  opened.store->SetInt("dive_level", 2);
  opened.store->Commit();
  opened.store.reset();
  SqliteStore::OpenResult reopened = SqliteStore::Open(file);
  ASSERT_NE(reopened.store, nullptr);
  EXPECT_EQ(reopened.store->GetInt("dive_level"), 2);
  // Five notes less the one for dive_level. The other four values are still in the file, so each
  // opening reports them again until the game writes those keys.
  EXPECT_EQ(reopened.notes.size(), 4u);
}

TEST(SqliteStore, AnIntPastTheRangeInATableWithoutItsCheckIsNotCutDown) {
  TempFolder folder;
  const fs::path file = folder.path() / "save.db";
  // Makes a genuine save first: the application id and version are in the file's header, not in
  // the table, so they survive the DROP TABLE and the file still counts as this game's.
  WriteSave(file, 1);
  // The table made again by hand, without its check, as a save editor might.
  ASSERT_EQ(RawDatabase(file).Execute(
                "DROP TABLE entries;"
                "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value)"
                "  WITHOUT ROWID;"
                "INSERT INTO entries VALUES ('dive_level', 'int', 9223372036854775807),"
                "                           ('money', 'int', 40);"),
            "");
  SqliteStore::OpenResult opened = SqliteStore::Open(file);
  ASSERT_NE(opened.store, nullptr) << opened.message;
  EXPECT_EQ(opened.movedAside, fs::path());
  EXPECT_EQ(opened.store->GetInt("dive_level", 4), 4);  // not 2^63 - 1 cut down to -1
  EXPECT_EQ(opened.store->GetInt("money"), 40);
  ASSERT_EQ(opened.notes.size(), 1u);
  EXPECT_NE(opened.notes[0].find("\"dive_level\" holds 9223372036854775807, out of the range"),
            std::string::npos)
      << opened.notes[0];
}

TEST(SqliteStore, AForeignWalDatabaseMovesAsideWithItsWalUntouched) {
  TempFolder folder;
  const fs::path file = folder.path() / "save.db";
  {
    RawDatabase raw(file);
    ASSERT_EQ(raw.Execute("PRAGMA journal_mode = WAL; CREATE TABLE notes (text TEXT);"
                          "INSERT INTO notes VALUES ('only in the wal');"),
              "");
    // Closing the last connection would normally copy the WAL into the main file and delete it.
    // Here the row has to stay in the -wal file alone.
    raw.KeepWalOnClose();
  }
  const fs::path wal = file.string() + "-wal";
  ASSERT_TRUE(fs::exists(wal));
  // Both files are read before the store opens them, since opening a database with a leftover WAL
  // can itself change the files.
  const std::string mainBytes = ReadBytes(file);
  const std::string walBytes = ReadBytes(wal);

  SqliteStore::OpenResult opened = SqliteStore::Open(file);
  ASSERT_NE(opened.store, nullptr) << opened.message;
  ASSERT_NE(opened.movedAside, fs::path());
  opened.store.reset();

  EXPECT_EQ(ReadBytes(opened.movedAside), mainBytes);
  // SQLite finds a WAL by the database's name plus "-wal". The file must therefore be renamed
  // along with its database, or the row in it would be lost.
  EXPECT_EQ(ReadBytes(opened.movedAside.string() + "-wal"), walBytes);
  // Done after the byte comparisons, because opening the moved database lets SQLite fold the WAL
  // into it and change both files.
  EXPECT_EQ(RawDatabase(opened.movedAside).Text("SELECT text FROM notes"), "only in the wal");
}

TEST(SqliteStore, AFileThatCannotBeOpenedIsAnErrorAndIsLeftInPlace) {
  TempFolder folder;
  const fs::path file = folder.path() / "save.db";
  fs::create_directory(file);  // a folder where the save file should be

  SqliteStore::OpenResult opened = SqliteStore::Open(file);
  EXPECT_EQ(opened.store, nullptr);
  EXPECT_NE(opened.message.find(fmt::format("\"{}\"", file.string())), std::string::npos)
      << opened.message;
  EXPECT_EQ(opened.movedAside, fs::path());
  EXPECT_TRUE(fs::is_directory(file));
  // Nothing else but the save's lock file, which the opening takes first.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 2);
  EXPECT_TRUE(fs::is_regular_file(folder.path() / "save.db.lock"));
}

TEST(SqliteStore, AFolderThatCannotBeCreatedIsAnErrorNamingIt) {
  TempFolder folder;
  WriteBytes(folder.path() / "afile", "a regular file, so nothing can be made under it");
  const fs::path saveFolder = folder.path() / "afile" / "sub";

  SqliteStore::OpenResult opened = SqliteStore::Open(saveFolder / "save.db");
  EXPECT_EQ(opened.store, nullptr);
  // The closing quote comes right after the folder, so the message must name the folder that could
  // not be made and not just the file inside it.
  EXPECT_NE(opened.message.find(fmt::format("\"{}\"", saveFolder.string())), std::string::npos)
      << opened.message;
}

// The names of the folder's files, for a message.
std::string Names(const std::map<std::string, std::string>& contents) {
  std::string names;
  for (const auto& [name, bytes] : contents)
    names += fmt::format("{} ({} bytes) ", name, bytes.size());
  return names;
}

// A second game must not even look at a save that a running game uses: not read it, not judge
// it, and above all not move it aside as unreadable (a file in the middle of another game's start
// may well look so).
TEST(SqliteStore, ASaveThatAnotherGameHoldsIsNeitherOpenedNorJudgedNorMoved) {
  struct HeldCase {
    const char* name;
    // Readies the save at `file` and holds it as a running game would, until the result dies.
    std::function<std::unique_ptr<SqliteStore>(const fs::path& file, SaveLock& lock)> hold;
  };
  const HeldCase cases[] = {
      {"a healthy save that another store has open",
       [](const fs::path& file, SaveLock&) {
         std::unique_ptr<SqliteStore> store = OpenCleanly(file);
         if (store != nullptr) {
           store->SetInt("money", 5);
           store->Commit();
         }
         return store;
       }},
      {"a file that does not read as a save, locked by a game that is starting",
       [](const fs::path& file, SaveLock& lock) {
         WriteBytes(file, std::string(4096, 'x'));
         std::string error;
         lock = SaveLock::Take(file, error);
         EXPECT_TRUE(lock.IsHeld()) << error;
         return std::unique_ptr<SqliteStore>();
       }},
  };
  for (const HeldCase& heldCase : cases) {
    SCOPED_TRACE(heldCase.name);
    TempFolder folder;
    const fs::path file = folder.path() / "save.db";
    SaveLock lock;
    std::unique_ptr<SqliteStore> holder = heldCase.hold(file, lock);
    const std::map<std::string, std::string> before = FolderContents(folder.path());

    SqliteStore::OpenResult second = SqliteStore::Open(file);
    EXPECT_EQ(second.store, nullptr);
    EXPECT_EQ(second.message,
              fmt::format("save file \"{}\" is in use by another running game; close it first",
                          file.string()));
    EXPECT_EQ(second.movedAside, fs::path());
    EXPECT_TRUE(second.notes.empty());
    const std::map<std::string, std::string> after = FolderContents(folder.path());
    EXPECT_TRUE(after == before) << "files before: " << Names(before)
                                 << "; after: " << Names(after);

    // Once the first game is gone, the save opens as usual.
    holder.reset();
    lock = SaveLock();
    SqliteStore::OpenResult later = SqliteStore::Open(file);
    EXPECT_NE(later.store, nullptr) << later.message;
  }
}

// The child's side of the crash test: frames of a few writes and a commit, as fast as it can,
// each committed counter reported on `pipe`, until it is killed. Never returns into the test.
[[noreturn]] void CommitFramesUntilKilled(const fs::path& file, int pipe) {
  // _exit ends the child without running the exit handlers or flushing the buffers that fork
  // copied from the test program. The codes 2, 3 and 4 tell the parent whether the opening, a
  // commit or a report failed.
  SqliteStore::OpenResult opened = SqliteStore::Open(file);
  if (opened.store == nullptr || !opened.message.empty()) _exit(2);
  SqliteStore& store = *opened.store;
  // Goes on from the counter in the file, so the numbers keep growing from one round to the next.
  for (int counter = store.GetInt("counter") + 1;; ++counter) {
    store.SetInt("counter", counter);
    store.SetInt("money", counter % 1000);
    store.SetFloat("position_x", static_cast<float>(counter) * 0.5f);
    // Each frame sets one of five keys and deletes another, so a half-saved frame can be noticed.
    // Frame 7 sets purchase2 to 7 and deletes purchase4, as (7 + 2) % 5 is 4.
    store.SetInt(fmt::format("purchase{}", counter % 5), counter);
    store.DeleteKey(fmt::format("purchase{}", (counter + 2) % 5));
    store.Commit();
    if (!store.commitError().empty()) _exit(3);
    // Sent after the commit has succeeded, so each counter in the pipe stands for a saved frame. A
    // kill between the two leaves the file one frame ahead of the reports.
    if (write(pipe, &counter, sizeof counter) != sizeof counter) _exit(4);
  }
}

// Reads the counters the child reports until it has sent `wanted` of them or `timeout` passes.
// Returns the last one read, or `last` when none came.
int ReadReports(int pipe, int wanted, std::chrono::milliseconds timeout, int last) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // Bytes of a counter that has not fully arrived wait here for the next read.
  std::string pending;
  for (int received = 0; received < wanted && std::chrono::steady_clock::now() < deadline;) {
    pollfd ready = {.fd = pipe, .events = POLLIN};
    // Waits at most 50 ms at a time, so the deadline is checked even when the child sends nothing.
    if (poll(&ready, 1, 50) <= 0) continue;
    char buffer[4096];
    const ssize_t count = read(pipe, buffer, sizeof buffer);
    // A count of 0 is the end of the pipe: each writing end is closed, as happens once the child
    // is dead.
    if (count <= 0) break;
    pending.append(buffer, static_cast<size_t>(count));
    // Takes the whole counters out and leaves the rest: with 4-byte ints, 10 bytes give two
    // counters and keep 2 bytes. All of them are used even past `wanted`, so `last` is the newest
    // one read.
    for (; pending.size() >= sizeof(int); pending.erase(0, sizeof(int)), ++received) {
      std::memcpy(&last, pending.data(), sizeof(int));
    }
  }
  return last;
}

TEST(SqliteStore, AGameKilledWhileCommittingLeavesAHealthyFileWithEveryReportedFrame) {
  TempFolder folder;
  const fs::path file = folder.path() / "save.db";
  int lastReported = 0;
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(fmt::format("round {}", round));
    int pipes[2] = {-1, -1};
    ASSERT_EQ(pipe(pipes), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipes[0]);
      CommitFramesUntilKilled(file, pipes[1]);
    }
    // The parent must close its own copy of the writing end. Otherwise the second ReadReports
    // would see no end of the pipe after the child's death and would wait out its timeout.
    close(pipes[1]);
    // Waits for 200, 261, 322, 383 and 444 reports in turn, so the kill does not come after the
    // same number of frames in each round.
    const int reportedBeforeKill =
        ReadReports(pipes[0], 200 + 61 * round, std::chrono::seconds(10), lastReported);
    kill(child, SIGKILL);
    int status = 0;
    // Once this returns the child is gone, so its locks on the file are released and no further
    // reports can come.
    waitpid(child, &status, 0);
    // Collects what the child sent between the last read and the kill. The huge count makes the
    // end of the pipe the usual stop, and the earlier value is kept if nothing more came.
    lastReported = ReadReports(pipes[0], std::numeric_limits<int>::max(), std::chrono::seconds(2),
                               reportedBeforeKill);
    close(pipes[0]);
    // Rules out a child that ended through one of its own exit codes, in which case the round
    // would not have tested a kill.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child stopped by itself, status " << status;
    ASSERT_GT(lastReported, 0) << "the child committed nothing";

    {
      // Opening also makes SQLite recover the WAL the killed child left behind, and that must need
      // no message and no moved file.
      std::unique_ptr<SqliteStore> store = OpenCleanly(file);
      ASSERT_NE(store, nullptr);
      const int counter = store->GetInt("counter");
      // Greater is fine, since the child may die after a commit and before its report. Smaller
      // would mean that a frame reported as saved was lost.
      EXPECT_GE(counter, lastReported);
      // All writes of a frame arrive together.
      EXPECT_EQ(store->GetInt("money"), counter % 1000);
      // The same expression as in the child, so the floats can be compared exactly.
      EXPECT_EQ(store->GetFloat("position_x"), static_cast<float>(counter) * 0.5f);
      EXPECT_EQ(store->GetInt(fmt::format("purchase{}", counter % 5)), counter);
      EXPECT_FALSE(store->HasKey(fmt::format("purchase{}", (counter + 2) % 5)));
      // The file may be ahead of the reports, so the next round has to reach at least this
      // counter.
      lastReported = counter;
    }
    // Runs after the store has closed. "ok" is the single row SQLite gives when it finds nothing
    // wrong in the file's structure.
    EXPECT_EQ(RawDatabase(file).Text("PRAGMA integrity_check"), "ok");
  }
}

}  // namespace
}  // namespace sushi
