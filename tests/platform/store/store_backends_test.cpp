// The behaviour every store shares, run over each of them (memory, SQLite, the browser's): what a
// caller reads after its writes, right away, after a commit, and after the store is closed and
// opened again; what the observer hears; and that a float that is not finite is never stored.
// For the stores that outlive the program (SQLite, the browser's): which commits touch the disk.

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <sqlite3.h>
#include "support/temp_folder.h"

#include "platform/store/browser_store.h"
#include "platform/store/fake_browser_storage.h"
#include "platform/store/memory_store.h"
#include "platform/store/sqlite_store.h"

namespace sushi {
namespace {

using testing::TempFolder;

// The typed tests are built from backend types like this one: each has a kName, an Open() that
// gives a store, and a Reopen() that closes and opens it again. A test declares its backend before
// its store, so the store is destroyed first and the folder or slots beneath it last. Open() here
// makes a new, empty MemoryStore every time, so Reopen() must not call it: the reads after
// reopening would find nothing.
struct MemoryBackend {
  static constexpr const char* kName = "Memory";
  std::unique_ptr<Store> Open() { return std::make_unique<MemoryStore>(); }
  // A memory store lasts as long as the program: "reopening" it keeps the same one.
  void Reopen(std::unique_ptr<Store>&) {}
};

struct SqliteBackend {
  static constexpr const char* kName = "Sqlite";
  TempFolder folder;
  std::unique_ptr<Store> Open() {
    SqliteStore::OpenResult opened = SqliteStore::Open(folder.path() / "save.db");
    // EXPECT rather than ASSERT, because a failing ASSERT returns without a value, which does not
    // compile in a function that returns one. The tests stop on a null store themselves.
    EXPECT_EQ(opened.message, "");
    // The move is needed: the store is a member of a local, so it is not moved implicitly, and a
    // unique_ptr cannot be copied.
    return std::move(opened.store);
  }
  void Reopen(std::unique_ptr<Store>& store) {
    // Closes the old store first. With `store = Open()` alone, the second store would be opened on
    // the file while the first still held it.
    store.reset();
    store = Open();
  }

  // Whether `store.Commit()` goes to the file. Another connection holds the file's write lock
  // meanwhile: a commit that goes to the file fails for it (and runs again once the lock is free),
  // one that has nothing to write never notices. (Whether SQLite itself would write a page that
  // keeps its bytes is its own affair: the save should not even ask.)
  bool CommitTouchesDisk(Store& store) {
    sqlite3* otherWriter = nullptr;
    sqlite3_open((folder.path() / "save.db").c_str(), &otherWriter);
    // IMMEDIATE takes the write lock at once; a plain BEGIN would take it only at its first write,
    // and the commit below would meet no lock. Were this to fail, every commit would look as if it
    // had not touched the file, hence the check.
    EXPECT_EQ(sqlite3_exec(otherWriter, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store.Commit();
    // Read before the retry below, which replaces the outcome. An error left over from an earlier
    // commit would count as a touch, so the caller must start with an empty commitError().
    const bool touched = !store.commitError().empty();
    // Frees the lock without changing the file. It has to come before the second commit, which
    // would otherwise fail like the first.
    sqlite3_exec(otherWriter, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(otherWriter);
    // Brings the store back to a committed state: the test expects commitError() to be empty after
    // this call, whichever way the answer went.
    if (touched) store.Commit();
    return touched;
  }
};

struct BrowserBackend {
  static constexpr const char* kName = "Browser";
  // Stands in for the disk: it belongs to the backend, not to the store, so what a commit left
  // here is still there when Reopen() opens a new store on it.
  testing::Slots slots;
  std::unique_ptr<Store> Open() {
    BrowserStore::OpenResult opened = testing::OpenOn(slots);
    EXPECT_EQ(opened.message, "");
    return std::move(opened.store);
  }
  void Reopen(std::unique_ptr<Store>& store) {
    store.reset();
    store = Open();
  }

  // Whether `store.Commit()` writes the slot.
  bool CommitTouchesDisk(Store& store) {
    // The count already includes the writes of earlier commits, such as the one that sets up the
    // test's save, so only the difference tells about this one.
    const int before = slots.writes;
    store.Commit();
    return slots.writes != before;
  }
};

// Gives the typed suites readable names, such as StoreBackends/Sqlite in place of StoreBackends/1.
// The index that GoogleTest passes is not needed.
struct BackendName {
  template <typename Backend>
  static std::string GetName(int) {
    return Backend::kName;
  }
};

// The fixtures are empty because the tests that run a table need a new backend for each row, not
// one for each test. A backend added to Backends runs every StoreBackends test; one added to
// Lasting also needs CommitTouchesDisk(), which MemoryBackend lacks.
template <typename Backend>
class StoreBackends : public ::testing::Test {};
using Backends = ::testing::Types<MemoryBackend, SqliteBackend, BrowserBackend>;
TYPED_TEST_SUITE(StoreBackends, Backends, BackendName);

// The stores whose commits reach a disk (a file, the browser's storage).
template <typename Backend>
class LastingBackends : public ::testing::Test {};
using Lasting = ::testing::Types<SqliteBackend, BrowserBackend>;
TYPED_TEST_SUITE(LastingBackends, Lasting, BackendName);

// Defaults that no row of ReadCases() stores, so reading one back can only mean that the key was
// missing or held the other kind. With 0 as the default, a stored 0 would look the same as no key.
constexpr int kNoInt = -7;
constexpr float kNoFloat = -7.5f;

// Floats compare by value and sign (0 and -0 differ); every NaN equals every NaN.
bool SameFloat(float a, float b) {
  // NaN is unequal even to itself, so == alone would never match two of them. When only one side
  // is NaN the result is false.
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  // 0.0f == -0.0f is true, so only the sign bit shows whether a store lost the sign of negative
  // zero.
  return a == b && std::signbit(a) == std::signbit(b);
}

// One row of the table: writes made on a new, empty store, and what one key must read as
// afterwards. A key holds one kind at a time, so at most one of intRead and floatRead differs from
// its default, and both are the defaults when hasKey is false.
struct ReadCase {
  const char* name;
  std::function<void(Store&)> write;
  const char* key;  // the key read after the writes
  bool hasKey;
  int intRead;      // GetInt(key, kNoInt)
  float floatRead;  // GetFloat(key, kNoFloat)
};

const std::vector<ReadCase>& ReadCases() {
  // These have to be constexpr: the lambdas below use them without capturing them.
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  static const std::vector<ReadCase> cases = {
      {"a missing key reads as the defaults", [](Store&) {}, "money", false, kNoInt, kNoFloat},
      {"an int key reads as the int, and as the float default",
       [](Store& s) { s.SetInt("money", 500); }, "money", true, 500, kNoFloat},
      {"a float key reads as the float, and as the int default",
       [](Store& s) { s.SetFloat("position_x", 2.5f); }, "position_x", true, kNoInt, 2.5f},
      {"zero is a value, not a missing key", [](Store& s) { s.SetInt("money", 0); }, "money", true,
       0, kNoFloat},
      {"an int overwrites an int",
       [](Store& s) {
         s.SetInt("money", 1);
         s.SetInt("money", 2);
       },
       "money", true, 2, kNoFloat},
      {"a float replaces an int",
       [](Store& s) {
         // The key must change kind, not gain a second value: a store that kept ints and floats
         // apart and left the old entry would still answer 3 to GetInt.
         s.SetInt("k", 3);
         s.SetFloat("k", 4.25f);
       },
       "k", true, kNoInt, 4.25f},
      {"an int replaces a float",
       [](Store& s) {
         s.SetFloat("k", 4.25f);
         s.SetInt("k", 3);
       },
       "k", true, 3, kNoFloat},
      {"a deleted key is gone",
       [](Store& s) {
         s.SetInt("k", 3);
         s.DeleteKey("k");
       },
       "k", false, kNoInt, kNoFloat},
      {"deleting a key leaves the others",
       [](Store& s) {
         s.SetInt("a", 1);
         s.SetInt("b", 2);
         s.DeleteKey("a");
       },
       "b", true, 2, kNoFloat},
      {"deleting a missing key changes nothing", [](Store& s) { s.DeleteKey("k"); }, "k", false,
       kNoInt, kNoFloat},
      {"a deleted key can be set again, as the other kind",
       [](Store& s) {
         s.SetInt("k", 1);
         s.DeleteKey("k");
         s.SetFloat("k", 9.0f);
       },
       "k", true, kNoInt, 9.0f},
      {"delete all removes int keys",
       [](Store& s) {
         s.SetInt("a", 1);
         // One key of each kind is set here and in the next row; a row reads a single key, so it
         // takes two rows to see both kinds go.
         s.SetFloat("b", 2.0f);
         s.DeleteAll();
       },
       "a", false, kNoInt, kNoFloat},
      {"delete all removes float keys",
       [](Store& s) {
         s.SetInt("a", 1);
         s.SetFloat("b", 2.0f);
         s.DeleteAll();
       },
       "b", false, kNoInt, kNoFloat},
      {"a key deleted after it was committed is gone",
       [](Store& s) {
         s.SetInt("k", 3);
         // The commit puts the key in the save, so the delete has to reach the saved entry as
         // well. A store that only dropped its pending write would bring the key back on
         // reopening.
         s.Commit();
         s.DeleteKey("k");
       },
       "k", false, kNoInt, kNoFloat},
      {"delete all removes keys committed earlier",
       [](Store& s) {
         s.SetInt("a", 1);
         s.Commit();
         s.DeleteAll();
       },
       "a", false, kNoInt, kNoFloat},
      {"a key changed after it was committed reads as changed",
       [](Store& s) {
         s.SetInt("k", 3);
         // Changes value and kind over an entry already saved: after the next commit and a
         // reopening, the int 3 must not come back.
         s.Commit();
         s.SetFloat("k", 0.5f);
       },
       "k", true, kNoInt, 0.5f},
      {"a key set after delete all stays",
       [](Store& s) {
         s.SetInt("a", 1);
         // The order counts up to the commit: if the clearing were applied after the sets, the new
         // value 5 would be lost too.
         s.DeleteAll();
         s.SetInt("a", 5);
       },
       "a", true, 5, kNoFloat},
      {"the smallest int", [](Store& s) { s.SetInt("k", std::numeric_limits<int>::min()); }, "k",
       true, std::numeric_limits<int>::min(), kNoFloat},
      {"the largest int", [](Store& s) { s.SetInt("k", std::numeric_limits<int>::max()); }, "k",
       true, std::numeric_limits<int>::max(), kNoFloat},
      {"the largest float", [](Store& s) { s.SetFloat("k", std::numeric_limits<float>::max()); },
       "k", true, kNoInt, std::numeric_limits<float>::max()},
      {"the smallest float above zero",
       [](Store& s) { s.SetFloat("k", std::numeric_limits<float>::denorm_min()); }, "k", true,
       kNoInt, std::numeric_limits<float>::denorm_min()},
      {"a float that is not a round decimal", [](Store& s) { s.SetFloat("k", 0.1f); }, "k", true,
       kNoInt, 0.1f},
      {"negative zero", [](Store& s) { s.SetFloat("k", -0.0f); }, "k", true, kNoInt, -0.0f},
      {"minus infinity is refused", [](Store& s) { s.SetFloat("k", -kInfinity); }, "k", false,
       kNoInt, kNoFloat},
      {"not a number is refused", [](Store& s) { s.SetFloat("k", kNaN); }, "k", false, kNoInt,
       kNoFloat},
      {"a refused float leaves the key as it was",
       [](Store& s) {
         s.SetFloat("k", 2.5f);
         // Refusing means no change at all: the 2.5 set just before stays, and is neither removed
         // nor replaced by some finite number.
         s.SetFloat("k", kInfinity);
       },
       "k", true, kNoInt, 2.5f},
      {"a refused float does not replace an int",
       [](Store& s) {
         s.SetInt("k", 3);
         s.Commit();
         s.SetFloat("k", kNaN);
       },
       "k", true, 3, kNoFloat},
      {"keys are exact: case counts", [](Store& s) { s.SetInt("Money", 1); }, "money", false,
       kNoInt, kNoFloat},
      {"a key that starts another key is a key of its own",
       [](Store& s) {
         // Keys are matched whole: a lookup by prefix could answer 40 for "purchase1".
         s.SetInt("purchase1", 1);
         s.SetInt("purchase1_payment", 40);
       },
       "purchase1", true, 1, kNoFloat},
      {"the empty key", [](Store& s) { s.SetInt("", 4); }, "", true, 4, kNoFloat},
      {"a key that looks like SQL is only a key",
       [](Store& s) { s.SetInt("x'); DELETE FROM entries; --", 6); },
       "x'); DELETE FROM entries; --", true, 6, kNoFloat},
  };
  return cases;
}

// Holds each row to the same expectations three times: while the writes are uncommitted, once they
// are committed, and in a store opened again. A row that fails only at the last step points at
// what was saved or loaded. Each row gets its own backend, so no key leaks from one to the next.
TYPED_TEST(StoreBackends, ReadsWhatWasWrittenNowAfterCommitAndAfterReopening) {
  for (const ReadCase& readCase : ReadCases()) {
    SCOPED_TRACE(readCase.name);
    TypeParam backend;
    std::unique_ptr<Store> store = backend.Open();
    ASSERT_NE(store, nullptr);
    readCase.write(*store);

    // Captures the store pointer by reference, so after Reopen() has replaced the store the same
    // lambda reads the new one.
    const auto expectReads = [&](const char* when) {
      SCOPED_TRACE(when);
      EXPECT_EQ(store->HasKey(readCase.key), readCase.hasKey);
      EXPECT_EQ(store->GetInt(readCase.key, kNoInt), readCase.intRead);
      const float floatRead = store->GetFloat(readCase.key, kNoFloat);
      EXPECT_TRUE(SameFloat(floatRead, readCase.floatRead))
          << floatRead << " instead of " << readCase.floatRead;
    };
    expectReads("right after the writes");
    // Reopening always follows a commit here, so this test says nothing about what becomes of
    // uncommitted writes when a store is closed.
    store->Commit();
    expectReads("after the commit");
    backend.Reopen(store);
    ASSERT_NE(store, nullptr);
    expectReads("after reopening");
  }
}

TYPED_TEST(StoreBackends, GetsWithoutADefaultGiveZero) {
  TypeParam backend;
  std::unique_ptr<Store> store = backend.Open();
  ASSERT_NE(store, nullptr);
  store->SetFloat("f", 1.5f);
  store->SetInt("i", 2);
  EXPECT_EQ(store->GetInt("missing"), 0);
  EXPECT_EQ(store->GetFloat("missing"), 0.0f);
  // A key of the other kind counts as missing and is not converted: the float 1.5 reads as the int
  // 0, not 1, and the int 2 below as 0.0, not 2.0.
  EXPECT_EQ(store->GetInt("f"), 0);
  EXPECT_EQ(store->GetFloat("i"), 0.0f);
}

// Each callback reads the store again from inside the call and records that beside its arguments.
// "int money=500 reads 500" therefore proves two things: the change was already made when the
// observer heard of it, and a callback may call the store's getters. An observer told too early
// would record "reads 0".
TYPED_TEST(StoreBackends, TellsTheObserverOfEveryChangeAtTheTimeOfTheCall) {
  TypeParam backend;
  std::unique_ptr<Store> store = backend.Open();
  ASSERT_NE(store, nullptr);
  std::vector<std::string> heard;
  // What the store itself reads while the observer hears of a change.
  store->SetObserver({
      .onSetInt =
          [&](std::string_view key, int value) {
            heard.push_back(fmt::format("int {}={} reads {}", key, value, store->GetInt(key)));
          },
      .onSetFloat =
          [&](std::string_view key, float value) {
            heard.push_back(fmt::format("float {}={} reads {}", key, value, store->GetFloat(key)));
          },
      .onDelete =
          [&](std::string_view key) {
            heard.push_back(fmt::format("delete {} has {}", key, store->HasKey(key)));
          },
      .onClear = [&]() { heard.push_back(fmt::format("clear has {}", store->HasKey("money"))); },
  });

  struct Step {
    const char* name;
    std::function<void(Store&)> act;
    const char* heard;  // what the observer hears at this step; nullptr for nothing
  };
  // The steps share one store and build on each other, so their order matters. Setting an
  // unchanged value and deleting a missing key are still told, replacing an int by a float is one
  // event with no delete, and DeleteAll is one clear although two keys are held by then.
  const Step steps[] = {
      {"set an int", [](Store& s) { s.SetInt("money", 500); }, "int money=500 reads 500"},
      {"set a float", [](Store& s) { s.SetFloat("position_x", 1.5f); },
       "float position_x=1.5 reads 1.5"},
      {"set the same value again", [](Store& s) { s.SetInt("money", 500); },
       "int money=500 reads 500"},
      {"replace an int by a float", [](Store& s) { s.SetFloat("money", 2.25f); },
       "float money=2.25 reads 2.25"},
      {"read", [](Store& s) { s.GetInt("money"); }, nullptr},
      {"commit", [](Store& s) { s.Commit(); }, nullptr},
      {"delete a key", [](Store& s) { s.DeleteKey("money"); }, "delete money has false"},
      {"delete a missing key", [](Store& s) { s.DeleteKey("never_set"); },
       "delete never_set has false"},
      {"set after a delete", [](Store& s) { s.SetInt("money", 7); }, "int money=7 reads 7"},
      {"delete all", [](Store& s) { s.DeleteAll(); }, "clear has false"},
      {"commit after delete all", [](Store& s) { s.Commit(); }, nullptr},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    const size_t before = heard.size();
    step.act(*store);
    if (step.heard == nullptr) {
      EXPECT_EQ(heard.size(), before);
    } else {
      // Exactly one event per step, heard before the call returns. ASSERT stops here on a
      // mismatch, so back() is not called on an empty vector.
      ASSERT_EQ(heard.size(), before + 1);
      EXPECT_EQ(heard.back(), step.heard);
    }
  }
}

TYPED_TEST(StoreBackends, AnObserverMayListenToSomeChangesOnly) {
  TypeParam backend;
  std::unique_ptr<Store> store = backend.Open();
  ASSERT_NE(store, nullptr);
  int clears = 0;
  // The callbacks left out keep their defaults, and the set and delete calls below must get
  // through without them. The single clear also shows that DeleteKey does not count as one.
  store->SetObserver({.onClear = [&]() { ++clears; }});
  store->SetInt("a", 1);
  store->SetFloat("b", 2.0f);
  store->DeleteKey("a");
  store->DeleteAll();
  EXPECT_EQ(clears, 1);
}

TYPED_TEST(StoreBackends, ARefusedFloatIsToldToTheObserverAndNeverReachesTheSave) {
  TypeParam backend;
  std::unique_ptr<Store> store = backend.Open();
  ASSERT_NE(store, nullptr);
  std::vector<std::string> heard;
  store->SetObserver({
      .onSetFloat = [&](std::string_view key,
                        float value) { heard.push_back(fmt::format("set {}={}", key, value)); },
      .onRefused = [&](std::string_view key,
                       float value) { heard.push_back(fmt::format("refused {}={}", key, value)); },
  });
  store->SetFloat("position_x", 1.5f);
  store->SetFloat("position_x", std::numeric_limits<float>::quiet_NaN());
  store->SetFloat("position_z", -std::numeric_limits<float>::infinity());
  store->Commit();
  // Comparing the whole list also fixes what must not be heard: a refused float goes to onRefused
  // alone, never to onSetFloat as well.
  EXPECT_EQ(heard, (std::vector<std::string>{"set position_x=1.5", "refused position_x=nan",
                                             "refused position_z=-inf"}));
  backend.Reopen(store);
  ASSERT_NE(store, nullptr);
  // The refused NaN left the earlier 1.5 in place, while position_z, which had no earlier value,
  // did not become a key at all.
  EXPECT_EQ(store->GetFloat("position_x"), 1.5f);
  EXPECT_FALSE(store->HasKey("position_z"));
}

struct DiskCase {
  const char* name;
  std::function<void(Store&)> write;  // the writes of one frame, over the committed save below
  bool touchesDisk;                   // whether that frame's commit writes to the disk
};

// A phone's flash and battery pay for every write: a frame whose writes leave every key as it
// was (the player standing still writes the same position every second) writes nothing.
TYPED_TEST(LastingBackends, OnlyACommitThatChangesAKeyTouchesTheDisk) {
  // "Unchanged" means the same kind and exactly the same value. The next float above 1.5 is a
  // change, so is 0 to -0 although == calls them equal, and so is the int 500 to the float 500. A
  // new key holding 0 counts too, even though a missing key also reads as 0.
  const DiskCase cases[] = {
      {"nothing written", [](Store&) {}, false},
      {"an int set to the int it holds", [](Store& s) { s.SetInt("money", 500); }, false},
      {"a float set to the float it holds", [](Store& s) { s.SetFloat("position_x", 1.5f); },
       false},
      {"the same writes again and again",
       [](Store& s) {
         // Repeated sets of equal values must not add up to a pending write, however many come
         // before the commit.
         for (int i = 0; i < 4; ++i) {
           s.SetInt("money", 500);
           s.SetFloat("position_x", 1.5f);
           s.SetFloat("zero", 0.0f);
         }
       },
       false},
      {"a refused float", [](Store& s) { s.SetFloat("position_x", std::nanf("")); }, false},
      {"an int set to another int", [](Store& s) { s.SetInt("money", 501); }, true},
      {"a float set to another float", [](Store& s) { s.SetFloat("position_x", 1.25f); }, true},
      {"a float set to the next float up",
       [](Store& s) { s.SetFloat("position_x", std::nextafter(1.5f, 2.0f)); }, true},
      {"zero set to negative zero", [](Store& s) { s.SetFloat("zero", -0.0f); }, true},
      {"an int set to the same number as a float", [](Store& s) { s.SetFloat("money", 500.0f); },
       true},
      {"a float set to the same number as an int", [](Store& s) { s.SetInt("whole", 2); }, true},
      {"a new key", [](Store& s) { s.SetInt("dive_level", 0); }, true},
      {"a key deleted", [](Store& s) { s.DeleteKey("money"); }, true},
      {"the same value set after delete all",
       [](Store& s) {
         // Money ends as it was, but position_x, zero and whole are gone, so the save does differ.
         s.DeleteAll();
         s.SetInt("money", 500);
       },
       true},
      {"one changed key among unchanged ones",
       [](Store& s) {
         s.SetInt("money", 500);
         s.SetFloat("position_x", 1.75f);
       },
       true},
  };
  for (const DiskCase& diskCase : cases) {
    SCOPED_TRACE(diskCase.name);
    TypeParam backend;
    std::unique_ptr<Store> store = backend.Open();
    ASSERT_NE(store, nullptr);
    // The committed save that every row starts from. The rows name these keys and values, so
    // changing one here can turn an unchanged write into a changed one, or the reverse.
    store->SetInt("money", 500);
    store->SetFloat("position_x", 1.5f);
    store->SetFloat("zero", 0.0f);
    store->SetFloat("whole", 2.0f);
    store->Commit();
    // A failed setup commit would leave an error that SqliteBackend takes for a touch, and changes
    // still waiting to be written, so the row stops here.
    ASSERT_EQ(store->commitError(), "");

    diskCase.write(*store);
    EXPECT_EQ(backend.CommitTouchesDisk(*store), diskCase.touchesDisk);
    EXPECT_EQ(store->commitError(), "");
  }
}

}  // namespace
}  // namespace sushi
