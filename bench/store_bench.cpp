// What the save costs the frame loop: a frame of ten writes and its commit, a frame without
// writes, and a read.

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "platform/store/sqlite_store.h"

namespace sushi {
namespace {

// A save in a fresh folder under the system's temporary folder, removed afterwards.
class TemporarySave {
 public:
  TemporarySave() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "sushi-store-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return;
    folder_ = pattern;
    SqliteStore::OpenResult opened = SqliteStore::Open(folder_ / "save.db");
    store_ = std::move(opened.store);
    message_ = std::move(opened.message);
  }
  ~TemporarySave() {
    store_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  // The store, or null after reporting why there is none.
  SqliteStore* Store(benchmark::State& state) {
    if (store_ == nullptr)
      state.SkipWithError(message_.empty() ? "no temporary folder" : message_.c_str());
    return store_.get();
  }

 private:
  std::filesystem::path folder_;
  std::unique_ptr<SqliteStore> store_;
  std::string message_;
};

void SqliteFrameOfTenWritesAndCommit(benchmark::State& state) {
  TemporarySave save;
  SqliteStore* store = save.Store(state);
  if (store == nullptr) return;
  // A busy frame: the position, the balance and a few payments and levels.
  const std::vector<std::string> intKeys = {
      "money",       "purchase1_payment", "purchase2_payment", "purchase3",
      "speed_level", "capacity_level",    "tutorial_goal2"};
  int frame = 0;
  for (auto _ : state) {
    store->SetFloat("position_x", static_cast<float>(frame) * 0.25f);
    store->SetFloat("position_y", 0.0f);
    store->SetFloat("position_z", static_cast<float>(frame) * -0.5f);
    for (const std::string& key : intKeys) store->SetInt(key, frame);
    store->Commit();
    ++frame;
  }
  if (!store->commitError().empty()) state.SkipWithError(store->commitError().c_str());
  state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(SqliteFrameOfTenWritesAndCommit)->Unit(benchmark::kMicrosecond);

void SqliteFrameWithoutWrites(benchmark::State& state) {
  TemporarySave save;
  SqliteStore* store = save.Store(state);
  if (store == nullptr) return;
  store->SetInt("money", 500);
  store->Commit();
  for (auto _ : state) store->Commit();
}
BENCHMARK(SqliteFrameWithoutWrites);

void SqliteRead(benchmark::State& state) {
  TemporarySave save;
  SqliteStore* store = save.Store(state);
  if (store == nullptr) return;
  // A save of a game well under way: some dozens of keys.
  for (int i = 0; i < 60; ++i) store->SetInt(fmt::format("purchase{}", i), 1);
  store->SetInt("money", 500);
  store->Commit();
  for (auto _ : state) benchmark::DoNotOptimize(store->GetInt("money"));
}
BENCHMARK(SqliteRead);

}  // namespace
}  // namespace sushi
