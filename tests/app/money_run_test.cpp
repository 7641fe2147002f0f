// Purchases and partial payments through the real executable: a run that walks onto the shipped
// fields, and a second run on the same save file.

#include <gmock/gmock.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/store/sqlite_store.h"
#include "support/run_process.h"

namespace sushi {
namespace {

using testing::ProcessResult;
using testing::ReadFile;
using testing::RunProcess;
using testing::TempFolder;
using testing::WriteFile;

std::vector<nlohmann::json> Events(const std::filesystem::path& trace, const std::string& ev) {
  std::vector<nlohmann::json> found;
  std::istringstream lines(ReadFile(trace));
  for (std::string line; std::getline(lines, line);) {
    nlohmann::json event = nlohmann::json::parse(line);
    if (event["ev"] == ev) found.push_back(std::move(event));
  }
  return found;
}

// The last value the trace shows written under `key`; -1 when none.
int LastWrite(const std::filesystem::path& trace, const std::string& key) {
  int value = -1;
  for (const nlohmann::json& event : Events(trace, "store.set")) {
    if (event["key"] == key) value = event["value"];
  }
  return value;
}

TEST(MoneyRun, APurchaseAndAPartialPaymentSurviveARestartOnTheSameSaveFile) {
  TempFolder folder;
  const std::string save = (folder / "save.db").string();
  // Down onto the first field, stand until it is bought; right onto the next, pay a little,
  // walk off.
  WriteFile(folder / "walk.json", R"({ "input": [
      { "at": 0, "stick": [0, -1] }, { "at": 0.8, "stick": [0, 0] },
      { "at": 4.5, "stick": [1, 0] }, { "at": 5.2, "stick": [0, 0] },
      { "at": 6.4, "stick": [0, 1] }, { "at": 6.9, "stick": [0, 0] } ] })");
  ProcessResult run = RunProcess(std::string(SUSHI_EXE) + " --headless --seconds 7.5 --store " +
                                 save + " --scenario " + (folder / "walk.json").string() +
                                 " --trace " + (folder / "first.jsonl").string());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const auto bought = Events(folder / "first.jsonl", "field.purchased");
  ASSERT_EQ(bought.size(), 1u);
  EXPECT_EQ(bought[0]["id"], 201);
  EXPECT_EQ(bought[0]["auto"], false);
  const int paid = LastWrite(folder / "first.jsonl", "purchase202_payment");
  ASSERT_GT(paid, 0) << "a partial payment into the second field";
  ASSERT_LT(paid, 300);
  const int money = LastWrite(folder / "first.jsonl", "money");
  EXPECT_EQ(money, 500 - 150 - paid);

  run = RunProcess(std::string(SUSHI_EXE) + " --headless --seconds 1 --store " + save +
                   " --trace " + (folder / "second.jsonl").string());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const auto restored = Events(folder / "second.jsonl", "field.purchased");
  ASSERT_EQ(restored.size(), 1u);
  EXPECT_EQ(restored[0]["id"], 201);
  EXPECT_EQ(restored[0]["auto"], true);

  SqliteStore::OpenResult opened = SqliteStore::Open(folder / "save.db");
  ASSERT_NE(opened.store, nullptr) << opened.message;
  EXPECT_EQ(opened.store->GetInt("purchase201"), 1);
  EXPECT_FALSE(opened.store->HasKey("purchase201_payment"));
  EXPECT_EQ(opened.store->GetInt("purchase202_payment"), paid);
  EXPECT_EQ(opened.store->GetInt("money"), money);
}

}  // namespace
}  // namespace sushi
