// The bot plays long with every invariant checked after every frame: thirty simulated minutes
// from a new game, past the level's completion; and a game changed behind the bot's back is
// caught at the frame it changes.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "app/application.h"
#include "app/bot/bot.h"
#include "app/bot/bot_run.h"
#include "app/invariants/invariant_checker.h"
#include "content/level_data.h"
#include "core/game_manager.h"
#include "core/instance.h"
#include "economy/money_manager.h"
#include "economy/money_stack.h"
#include "logistics/stack.h"
#include "platform/engine.h"
#include "platform/frame_clock.h"
#include "platform/scenes.h"
#include "platform/ui/ui_button.h"
#include "support/quiet_app.h"

namespace sushi::testing {
namespace {

constexpr double kSoakSeconds = 30.0 * 60.0;
// By then the first products stand on a counter and customers have paid onto a pile.
constexpr double kTamperAfterSeconds = 100.0;

LevelData SoakLevel() {
  LevelData level;
  std::string error;
  EXPECT_TRUE(LoadLevelData(std::string(SUSHI_TESTS_DIR) + "/../assets/level.json", level, error))
      << error;
  return level;
}

// Steps `app` for `seconds`, or until an invariant breaks or the bot stalls.
void Soak(Application& app, const Bot& bot, const InvariantChecker& checker, double seconds) {
  const std::int64_t steps = FrameClock::StepsIn(seconds);
  for (std::int64_t i = 0; i < steps && !checker.broken() && !bot.stalled(); ++i) app.Step();
}

TEST(BotSoak, ThirtyMinutesFromANewGameKeepEveryInvariant) {
  const LevelData level = SoakLevel();
  Application app;
  ASSERT_TRUE(StartQuiet(app, Scenario(), level, 1));
  Bot bot(ClickControl, 1);
  bot.PlayOn();
  bot.Attach(app.engine());
  InvariantChecker checker;
  checker.Attach(app);
  Soak(app, bot, checker, kSoakSeconds);
  bot.Finish();
  SCOPED_TRACE(bot.report().Summary());
  EXPECT_EQ(checker.message(), "");
  EXPECT_FALSE(bot.stalled());
  EXPECT_NEAR(bot.report().seconds, kSoakSeconds, 0.1);
  EXPECT_GT(bot.report().moneyEarned, 0);
}

// A change no payment, pickup or catch explains, made between two frames of a real game, is
// named at the next frame with its values.
struct Tamper {
  const char* name;
  // False when the game has nothing to change yet.
  bool (*change)(Engine& engine);
  const char* broken;
};

// Names the change in test listings, rather than its bytes.
void PrintTo(const Tamper& tamper, std::ostream* out) {
  *out << tamper.name;
}

class BotSoakTamper : public ::testing::TestWithParam<Tamper> {};

TEST_P(BotSoakTamper, StopsAtTheFrameAfterTheChange) {
  const LevelData level = SoakLevel();
  Application app;
  ASSERT_TRUE(StartQuiet(app, Scenario(), level, 1));
  Bot bot(ClickControl, 1);
  bot.Attach(app.engine());
  InvariantChecker checker;
  checker.Attach(app);
  Soak(app, bot, checker, kTamperAfterSeconds);
  // On land, where the balance and the piles are, and a second after arriving: the land scene's
  // first frames load the balance from the store, over a change made before them.
  for (int i = 0; i < FrameClock::StepsIn(60.0) && app.engine().scenes().activeName() != "Game";
       ++i) {
    app.Step();
  }
  for (int i = 0; i < FrameClock::StepsIn(1.0); ++i) app.Step();
  ASSERT_EQ(checker.message(), "");
  ASSERT_TRUE(GetParam().change(app.engine()));
  app.Step();
  app.Step();
  EXPECT_THAT(checker.message(), ::testing::HasSubstr(GetParam().broken));
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(BotRun::Finish(bot, "", &checker), BotRun::kInvariantExitCode);
  EXPECT_THAT(::testing::internal::GetCapturedStderr(), ::testing::HasSubstr("invariant: frame "));
}

// Each change makes or loses one thing behind the game's back.
bool MoneyFromNowhere(Engine&) {
  GameManager::Singleton.get()->money.get()->money += 7;
  return true;
}

bool ABundleFromNowhere(Engine& engine) {
  MoneyStack* pile = engine.FindObjectOfType<MoneyStack>();
  if (pile == nullptr) return false;
  pile->Add(1, std::nullopt, false);
  return true;
}

bool AFishOrProductLost(Engine& engine) {
  if (Instance::Singleton.get()->GetFish(true, nullptr) != nullptr) return true;
  for (Stack* stack : engine.FindObjectsOfType<Stack>()) {
    if (stack->count() > 0) return stack->Get(true, true) != nullptr;
  }
  return false;
}

const Tamper kTampers[] = {
    {"MoneyFromNowhere", MoneyFromNowhere, "the balance invariant broke: the balance went from"},
    {"ABundleFromNowhere", ABundleFromNowhere, "the money invariant broke: "},
    {"AFishOrProductLost", AFishOrProductLost, "the fish invariant broke: "},
};

std::string TamperName(const ::testing::TestParamInfo<Tamper>& param) {
  return param.param.name;
}

INSTANTIATE_TEST_SUITE_P(Changes, BotSoakTamper, ::testing::ValuesIn(kTampers), TamperName);

}  // namespace
}  // namespace sushi::testing
