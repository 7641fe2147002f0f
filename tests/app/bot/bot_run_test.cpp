// The autoplay bot over whole runs: the shipped level from a new game to its end, a level where
// nothing can be bought (the stall), and the proof that its input is a person's.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/bot/bot.h"
#include "app/bot/bot_run.h"
#include "app/invariants/invariant_checker.h"
#include "app/trace.h"
#include "content/level_data.h"
#include "economy/payment_field.h"
#include "platform/engine.h"
#include "platform/frame_clock.h"
#include "platform/ui/ui_button.h"
#include "support/level_text.h"
#include "support/quiet_app.h"
#include "support/run_process.h"
#include "support/temp_folder.h"
#include "upgrades/card.h"
#include "upgrades/upgrade_manager.h"

namespace sushi::testing {
namespace {

// Longer than the bot needs: a run that has not ended by then has failed.
constexpr double kMostLevelSeconds = 120.0 * 60.0;

LevelData ShippedLevel() {
  LevelData level;
  std::string error;
  EXPECT_TRUE(LoadLevelData(std::string(SUSHI_TESTS_DIR) + "/../assets/level.json", level, error))
      << error;
  return level;
}

// Steps `app` with `bot` at the stick until the bot is done or `seconds` have passed.
void Play(Application& app, const Bot& bot, double seconds) {
  const std::int64_t steps = FrameClock::StepsIn(seconds);
  for (std::int64_t i = 0; i < steps && !bot.IsDone(); ++i) app.Step();
}

// The payment fields of the running land scene, shown or not.
std::vector<const PaymentField*> Fields(const Engine& engine) {
  std::vector<const PaymentField*> fields;
  for (const auto& object : engine.objects()) {
    if (const PaymentField* field = object->GetComponent<PaymentField>()) fields.push_back(field);
  }
  return fields;
}

class BotLevelRun : public ::testing::TestWithParam<std::uint64_t> {};

// From a new game on the shipped level the bot buys every field and takes every card to its
// maximum, without a stall, and its report shows how: the first purchase within a minute, never
// five minutes without a purchase or a card, the level complete in one to two hours, the income
// of its last quarter four times that of the first ten minutes, no station idle for more than
// two minutes, dives and catches, the money it earned paying for what it bought.
TEST_P(BotLevelRun, PlaysTheShippedLevelFromANewGameToItsEnd) {
  const LevelData level = ShippedLevel();
  Application app;
  ASSERT_TRUE(StartQuiet(app, Scenario(), level, GetParam()));
  Bot bot(ClickControl, GetParam());
  bot.Attach(app.engine());
  InvariantChecker checker;
  checker.Attach(app);
  Play(app, bot, kMostLevelSeconds);
  bot.Finish();
  const BotReport& report = bot.report();
  SCOPED_TRACE(report.Summary());
  EXPECT_EQ(checker.message(), "");

  ASSERT_TRUE(bot.complete());
  EXPECT_FALSE(bot.stalled());
  std::set<std::string> bought;
  for (const BotReport::Purchase& purchase : report.purchases) bought.insert(purchase.name);
  const std::vector<const PaymentField*> fields = Fields(app.engine());
  ASSERT_FALSE(fields.empty());
  for (const PaymentField* field : fields) {
    EXPECT_TRUE(field->purchased()) << field->gameObject().name();
    EXPECT_TRUE(bought.count(field->gameObject().name())) << field->gameObject().name();
  }
  const UpgradeManager* upgrades = app.engine().FindObjectOfType<UpgradeManager>();
  ASSERT_NE(upgrades, nullptr);
  for (const Card* card : {upgrades->speed.get(), upgrades->capacity.get(), upgrades->dive.get()}) {
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(card->IsBelowMax());
  }

  ASSERT_FALSE(report.purchases.empty());
  const double firstPurchase =
      std::min(report.purchases.front().t, report.cards.empty() ? 1e9 : report.cards.front().t);
  EXPECT_LE(firstPurchase, 60.0);
  EXPECT_LE(report.LongestWait(), 5.0 * 60.0);
  // The level lasts one to two hours.
  ASSERT_TRUE(report.completedAt.has_value());
  EXPECT_GE(*report.completedAt, 60.0 * 60.0);
  EXPECT_LE(*report.completedAt, 120.0 * 60.0);
  // Counters, staff and fish kinds raise the income.
  const double firstTen = report.IncomePerMinute(0.0, 10.0 * 60.0);
  const double lastQuarter =
      report.IncomePerMinute(*report.completedAt * 0.75, *report.completedAt);
  EXPECT_GT(firstTen, 0.0);
  EXPECT_GE(lastQuarter, 4.0 * firstTen);
  // No station stands idle for more than two minutes once built; every kind of station is seen.
  for (const char* kind : {"Drop", "Table", "Counter Sushi"}) {
    EXPECT_TRUE(std::any_of(
        report.longestIdle.begin(), report.longestIdle.end(),
        [kind](const auto& entry) { return entry.first.find(kind) != std::string::npos; }))
        << kind;
  }
  for (const auto& [station, idle] : report.longestIdle) EXPECT_LE(idle, 2.0 * 60.0) << station;
  EXPECT_GT(report.dives, 0);
  EXPECT_GE(report.fishCaught, report.dives);
  EXPECT_GT(report.moneyEarned, 0);
  EXPECT_GT(report.moneySpent, 0);
  EXPECT_GT(report.landSeconds, 0.0);
  EXPECT_GT(report.waterSeconds, 0.0);
  EXPECT_NEAR(report.landSeconds + report.waterSeconds, report.seconds, 0.1);

  // The JSON report holds the same.
  const nlohmann::json json = nlohmann::json::parse(report.Json());
  EXPECT_EQ(json["complete"], true);
  EXPECT_EQ(json["purchases"].size(), report.purchases.size());
  EXPECT_EQ(json["cards"].size(), report.cards.size());
  EXPECT_EQ(json["dives"], report.dives);
  EXPECT_TRUE(json["stall"].is_null());
}

INSTANTIATE_TEST_SUITE_P(Seeds, BotLevelRun, ::testing::Values(1u, 2u, 3u));

// A level with a dive zone and a fish table's drop but nothing to buy: no field, and cards
// priced past all the money the level gives. The bot plays what there is, then after ten
// simulated minutes without a purchase says where it is and what it waits for, and the run
// exits with the stall's code.
TEST(BotRun, StallsWhereNothingCanBeBoughtAndSaysWhatItWaitsFor) {
  LevelText text;
  text.instance = R"({ "catcher": {"speed": [2, 6], "capacity": [5, 20], "speedMax": 4,
                       "capacityMax": 10, "diveMax": 3}, "availableFish": ["salmon_fish"] })";
  text.sections = {R"("upgrades": { "speed": {"cost": [99999, 99999]},
                                    "capacity": {"cost": [99999, 99999]},
                                    "dive": {"cost": [99999, 99999]} })"};
  text.layout = {R"({ "kind": "spawn", "name": "Start", "position": [0, 0, 0] })",
                 R"({ "kind": "zone", "name": "DiveZone", "position": [-4, 0, 0], "event": "dive",
           "water": [0, -1, 2] })",
                 R"({ "kind": "stack", "name": "Drop", "position": [4, 0, 0], "type": "sushi",
           "backpack": true, "saveId": 1 })"};
  TempFolder folder;
  WriteFile(folder / "level.json", text.Text());
  const ProcessResult run = RunProcess(
      std::string(SUSHI_EXE) +
      " --headless --bot --check-invariants --memory-store --seconds 1200 --level " +
      (folder / "level.json").string() + " --bot-report " + (folder / "report.json").string());
  EXPECT_EQ(run.exitCode, BotRun::kStalledExitCode) << run.output;
  EXPECT_THAT(run.output, ::testing::HasSubstr("bot: no purchase and no card for 600 s; at (4.0, "
                                               "0.0) in the Game scene it waits for the kitchen"));
  EXPECT_THAT(run.output, ::testing::HasSubstr("it needs money for the speed card ($99999, $500 "
                                               "on hand)"));
  const nlohmann::json report = nlohmann::json::parse(ReadFile(folder / "report.json"));
  EXPECT_EQ(report["complete"], false);
  EXPECT_TRUE(report["purchases"].empty());
  EXPECT_GT(report["dives"].get<int>(), 0);  // it played: dived and dropped its catch
  ASSERT_TRUE(report["stall"].is_object());
  EXPECT_EQ(report["stall"]["scene"], "Game");
  // Ten minutes after the game settled, and the run ends there rather than at --seconds.
  EXPECT_NEAR(report["stall"]["t"].get<double>(), Bot::kSettleSeconds + 600.0, 0.2);
  EXPECT_NEAR(report["seconds"].get<double>(), report["stall"]["t"].get<double>(), 0.2);
}

// The bot's input is the input a person gives: its stick, frame by frame, and its presses, played
// back as a scenario without the bot, give the very same trace. Had it changed the game's state
// by any other way, the replay would part from it.
TEST(BotRun, GivesOnlyTheInputAPersonGives) {
  constexpr double kSeconds = 100.0;  // a purchase, cards, a dive and a return
  const LevelData level = ShippedLevel();
  TempFolder folder;
  Scenario recorded;
  {
    Application app;
    AppSettings settings;
    settings.memoryStore = true;
    settings.tracePath = (folder / "bot.jsonl").string();
    std::string error;
    ASSERT_TRUE(app.Start(settings, Scenario(), level, error)) << error;
    app.engine().log().SetEchoToStderr(false);
    Engine& engine = app.engine();
    Bot bot(
        [&recorded](Engine& e, std::string_view name) {
          recorded.input.push_back({Trace::ShownTime(e.clock().time()), {}, std::string(name)});
          return ClickControl(e, name);
        },
        1);
    bot.Attach(engine);
    // After the bot's own handler: the stick it left for this frame.
    engine.onFrameStarted.Subscribe([&recorded, &engine] {
      recorded.input.push_back(
          {Trace::ShownTime(engine.clock().time()), engine.input().stickOverride(), {}});
    });
    Play(app, bot, kSeconds);
    app.Finish();
    ASSERT_FALSE(bot.report().purchases.empty());
    ASSERT_GT(bot.report().dives, 0);
  }
  {
    Application app;
    AppSettings settings;
    settings.memoryStore = true;
    settings.tracePath = (folder / "replay.jsonl").string();
    std::string error;
    ASSERT_TRUE(app.Start(settings, recorded, level, error)) << error;
    app.engine().log().SetEchoToStderr(false);
    for (std::int64_t i = 0; i < FrameClock::StepsIn(kSeconds); ++i) app.Step();
    app.Finish();
  }
  const std::string bot = ReadFile(folder / "bot.jsonl");
  EXPECT_THAT(bot, ::testing::HasSubstr("\"ev\":\"field.purchased\""));
  EXPECT_THAT(bot, ::testing::HasSubstr("\"ev\":\"upgrade\""));
  std::istringstream botLines(bot);
  std::istringstream replayLines(ReadFile(folder / "replay.jsonl"));
  std::string botLine;
  std::string replayLine;
  for (int line = 1; std::getline(botLines, botLine); ++line) {
    ASSERT_TRUE(std::getline(replayLines, replayLine)) << "the replay ends before line " << line;
    ASSERT_EQ(botLine, replayLine) << "line " << line;
  }
  EXPECT_FALSE(std::getline(replayLines, replayLine)) << "the replay goes on: " << replayLine;
}

}  // namespace
}  // namespace sushi::testing
