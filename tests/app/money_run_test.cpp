// Purchases and partial payments through the real executable: a run that walks onto the shipped
// fields and a second run on the same save file, and the pace of the payments into a field of a
// level of the test's own.

#include <gmock/gmock.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/store/sqlite_store.h"
#include "support/game_process.h"
#include "support/scenario_run.h"
#include "support/temp_folder.h"

namespace sushi {
namespace {

using testing::GameProcess;
using testing::ProcessResult;
using testing::TempFolder;
using testing::WriteFile;

std::vector<nlohmann::json> Events(const std::filesystem::path& trace, const std::string& ev) {
  std::vector<nlohmann::json> found;
  for (nlohmann::json& event : testing::TraceEvents(trace)) {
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
  // Down onto the first field, stand until it is bought; right onto the next, pay a little,
  // walk off.
  WriteFile(folder / "walk.json", R"({ "input": [
      { "at": 0, "stick": [0, -1] }, { "at": 0.8, "stick": [0, 0] },
      { "at": 4.5, "stick": [1, 0] }, { "at": 5.2, "stick": [0, 0] },
      { "at": 6.4, "stick": [0, 1] }, { "at": 6.9, "stick": [0, 0] } ] })");
  ProcessResult run = GameProcess{.seconds = 7.5,
                                  .store = folder / "save.db",
                                  .scenario = folder / "walk.json",
                                  .trace = folder / "first.jsonl"}
                          .Run();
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

  run = GameProcess{.seconds = 1, .store = folder / "save.db", .trace = folder / "second.jsonl"}
            .Run();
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

// One floor, the player's start and one field of cost 150 (save id 7) with the default pacing, on a
// new game's balance of 900.
constexpr const char* kOneFieldLevel = R"({
  "products": { "sushi": { "icon": {"shape": "sushi", "color": "#ff8800"}, "cost": 4,
                           "model": [{"mesh": "capsule"}] } },
  "fish": { "salmon_fish": { "icon": {"shape": "fish", "color": "#ff8800"}, "product": "sushi",
                             "model": [{"mesh": "sphere"}] } },
  "instance": { "catcher": {"speed": [2, 6], "capacity": [5, 20], "speedMax": 4,
                            "capacityMax": 10, "diveMax": 1},
                "availableFish": ["salmon_fish"] },
  "underwater": { "fishGroups": [["salmon_fish"], ["salmon_fish"]],
                  "scenery": { "rock": { "model": [{"mesh": "sphere"}] } },
                  "tentaclesNumber": [1, 1] },
  "money": { "money": 900 },
  "layout": [
    { "kind": "floor", "name": "Floor", "area": [-6, -6, 6, 6] },
    { "kind": "spawn", "name": "Start", "position": [0, 0, -3] },
    { "kind": "paymentField", "name": "Field", "position": [0, 0, 1], "size": [1.8, 1.5],
      "cost": 150, "saveId": 7 },
    { "kind": "floor", "name": "Sea Floor", "scene": "water", "area": [-30, -30, 30, 30] }
  ]
})";

// One payment as the trace shows it: the balance written after it, and the amount it took.
struct Payment {
  int frame = 0;
  double t = 0.0;
  int amount = 0;
};

class PaymentRun : public testing::ScenarioRun {};

TEST_F(PaymentRun, TheStreamQuickensAlongItsCurvesDownToThePurchase) {
  const std::vector<nlohmann::json> trace =
      Run(R"({ "input": [ { "at": 0.2, "walk_to": "Field" } ] })", 6, kOneFieldLevel);
  std::vector<Payment> payments;
  std::vector<int> paidWrites;
  int balance = -1;
  int boughtFrame = -1;
  bool paymentDeleted = false;
  int stopFrame = -1;
  double stopTime = 0.0;
  for (const nlohmann::json& e : trace) {
    if (e["ev"] == "walk.arrived") {
      // The walk lets go at the start of the frame after the one the player came to rest in.
      stopFrame = e["frame"].get<int>() - 1;
      stopTime = e["t"].get<double>() - 1.0 / 60.0;
    } else if (e["ev"] == "store.set" && e["key"] == "money") {
      const int value = e["value"];
      if (balance >= 0 && value < balance)
        payments.push_back({e["frame"], e["t"], balance - value});
      balance = value;
    } else if (e["ev"] == "store.set" && e["key"] == "purchase7_payment") {
      paidWrites.push_back(e["value"]);
    } else if (e["ev"] == "store.delete" && e["key"] == "purchase7_payment") {
      paymentDeleted = true;
    } else if (e["ev"] == "field.purchased" && e["id"] == 7) {
      EXPECT_EQ(e["auto"], false);
      boughtFrame = e["frame"];
    }
  }
  ASSERT_EQ(payments.size(), 19u) << "the 19th payment buys it";
  EXPECT_EQ(balance, 750);

  // The stream starts when the player stops on the field; its first payment is due on the next
  // frame. Its curves run from there: 2 to 15 a payment and 0.2 s to 0.1 s between payments over
  // 3 s, each payment on the first frame it is due.
  ASSERT_GE(stopFrame, 0) << "the player stops on the field";
  EXPECT_EQ(payments[0].frame, stopFrame + 1);
  const double start = stopTime;
  const auto progress = [start](double t) { return static_cast<float>((t - start) / 3.0); };
  const auto amountAt = [&](double t) { return 2.0f + (15.0f - 2.0f) * progress(t); };
  const auto rateAt = [&](double t) { return 0.2f + (0.1f - 0.2f) * progress(t); };
  constexpr double kTraceSlack = 1e-4;  // the trace's times are rounded to microseconds
  int paid = 0;
  for (std::size_t i = 0; i < payments.size(); ++i) {
    SCOPED_TRACE(i + 1);
    const Payment& p = payments[i];
    const int owed = 150 - paid;
    const float due = amountAt(p.t);
    if (std::abs(due - std::round(due)) > 1e-3f) {
      EXPECT_EQ(p.amount, std::min(static_cast<int>(due), owed));
    }
    if (i > 0) {
      const double gap = p.t - payments[i - 1].t;
      EXPECT_GT(gap, rateAt(p.t) - kTraceSlack) << "paid before it was due";
      EXPECT_LE(gap - 1.0 / 60.0, rateAt(p.t - 1.0 / 60.0) + kTraceSlack) << "a frame late";
    }
    paid += p.amount;
    // Every payment but the last one is kept in the save as the sum paid so far.
    if (i + 1 < payments.size()) {
      ASSERT_LT(i, paidWrites.size());
      EXPECT_EQ(paidWrites[i], paid);
    }
  }
  EXPECT_EQ(paid, 150) << "exactly the price";
  EXPECT_EQ(paidWrites.size(), payments.size() - 1);
  EXPECT_TRUE(paymentDeleted);

  // The worked values: 2 at once and 2 again about 0.2 s later, then 3, 4, 5 ..., and the last
  // payment the 8 still owed, about 2.8 s after the stream started, in the frame of the purchase.
  EXPECT_EQ(payments[0].amount, 2);
  EXPECT_EQ(payments[1].amount, 2);
  EXPECT_NEAR(payments[1].t - payments[0].t, 0.2, 1.0 / 60.0);
  EXPECT_EQ(payments[2].amount, 3);
  EXPECT_EQ(payments[3].amount, 4);
  EXPECT_EQ(payments[4].amount, 5);
  EXPECT_EQ(payments.back().amount, 8);
  EXPECT_NEAR(payments.back().t - start, 2.8, 1.5 / 60.0);
  EXPECT_EQ(boughtFrame, payments.back().frame);
}

}  // namespace
}  // namespace sushi
