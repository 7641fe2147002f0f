// What judging the save costs at the start: opening a save that holds every key the shipped game
// writes (the full integrity check, the reading, the trial of the game's writes, the switch to
// WAL), beside the integrity check alone and the quick check it replaced.

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <sqlite3.h>

#include "platform/store/sqlite_store.h"

namespace sushi {
namespace {

// A save with every key of the shipped level written, in a fresh folder under the system's
// temporary folder, removed afterwards.
class WellPlayedSave {
 public:
  WellPlayedSave() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "sushi-open-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return;
    folder_ = pattern;
    SqliteStore::OpenResult opened = SqliteStore::Open(file());
    if (opened.store == nullptr) return;
    SqliteStore& store = *opened.store;
    store.SetInt("money", 99999);
    for (const char* key : {"speed_level", "capacity_level", "dive_level", "underwater_tutorial"}) {
      store.SetInt(key, 5);
    }
    for (const char* key : {"position_x", "position_y", "position_z"}) store.SetFloat(key, 12.5f);
    // The shipped level's save ids and tutorial steps.
    for (int id :
         {101, 102, 103, 104, 201, 202, 203, 301, 302, 303, 401, 402, 403, 404, 405, 406}) {
      store.SetInt(fmt::format("purchase{}", id), 1);
      store.SetInt(fmt::format("purchase{}_payment", id), 1500);
    }
    for (int step = 0; step < 3; ++step) {
      store.SetInt(fmt::format("tutorial_goal{}", step), 1);
      store.SetInt(fmt::format("tutorial_zone{}", step), 1);
    }
    store.Commit();
    isReady_ = store.commitError().empty();
  }
  ~WellPlayedSave() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  std::filesystem::path file() const { return folder_ / "save.db"; }
  bool IsReady(benchmark::State& state) const {
    if (!isReady_) state.SkipWithError("cannot write the save");
    return isReady_;
  }

 private:
  std::filesystem::path folder_;
  bool isReady_ = false;
};

void SaveOpenWithEveryKey(benchmark::State& state) {
  WellPlayedSave save;
  if (!save.IsReady(state)) return;
  for (auto _ : state) {
    SqliteStore::OpenResult opened = SqliteStore::Open(save.file());
    if (opened.store == nullptr || !opened.message.empty()) {
      state.SkipWithError(opened.message.c_str());
      return;
    }
    benchmark::DoNotOptimize(opened.store->GetInt("money"));
  }
}
BENCHMARK(SaveOpenWithEveryKey)->Unit(benchmark::kMicrosecond);

// One check of the file, on a connection kept open, as the opening runs it.
void RunCheck(benchmark::State& state, const char* pragma) {
  WellPlayedSave save;
  if (!save.IsReady(state)) return;
  sqlite3* db = nullptr;
  if (sqlite3_open(save.file().c_str(), &db) != SQLITE_OK) {
    state.SkipWithError("cannot open the save");
    sqlite3_close(db);
    return;
  }
  sqlite3_exec(db, "PRAGMA ignore_check_constraints = ON", nullptr, nullptr, nullptr);
  for (auto _ : state) {
    if (sqlite3_exec(db, pragma, nullptr, nullptr, nullptr) != SQLITE_OK) {
      state.SkipWithError(sqlite3_errmsg(db));
      break;
    }
  }
  sqlite3_close(db);
}

void SaveIntegrityCheck(benchmark::State& state) {
  RunCheck(state, "PRAGMA integrity_check");
}
BENCHMARK(SaveIntegrityCheck)->Unit(benchmark::kMicrosecond);

void SaveQuickCheck(benchmark::State& state) {
  RunCheck(state, "PRAGMA quick_check");
}
BENCHMARK(SaveQuickCheck)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sushi
