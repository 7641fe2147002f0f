#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/bot/bot_brain.h"
#include "app/bot/bot_idle_watch.h"
#include "app/bot/bot_report.h"
#include "app/bot/bot_sight.h"
#include "app/bot/bot_steering.h"
#include "platform/callback_list.h"

namespace sushi {

class Engine;
class MoneyManager;

// The autoplay bot: plays whatever level and save the game runs, with only the input a person
// has (the stick, and presses of named controls), fed at the start of every frame as a
// scenario's input is, so the same bot plays headless and in the window. It never changes the
// game's state itself. It keeps a report of what it did, and gives up with a stall once it has
// bought nothing (no field payment, no card) for `stallSeconds`.
class Bot {
 public:
  // Clicks a named control; false when there is no such control to click now.
  using PressControl = std::function<bool(Engine&, std::string_view name)>;

  // The bot looks at the game and decides every this many frames (a tenth of a second).
  static constexpr int kDecideFrames = 6;
  // Without a purchase or a card for this long, the bot has stalled.
  static constexpr double kStallSeconds = 600.0;
  // The first look that counts: what the save restored by then is not the bot's doing.
  static constexpr double kSettleSeconds = 1.0;
  // Standing at a station this long with nothing changing hands, the bot steps away and comes
  // back later, as a person does whose docking ended while standing (a stack that filled).
  static constexpr double kStandStillSeconds = 3.0;

  Bot(PressControl press, std::uint64_t seed, double stallSeconds = kStallSeconds);
  ~Bot();
  Bot(const Bot&) = delete;
  Bot& operator=(const Bot&) = delete;

  // Listens for the start of every frame of `engine`, which must outlive the bot or be detached
  // from it by the bot's end.
  void Attach(Engine& engine);

  bool complete() const { return report_.completedAt.has_value(); }
  bool stalled() const { return report_.stall.has_value(); }
  // Done playing: the level is complete (unless it plays on), or the bot has stalled.
  bool IsDone() const { return (complete() && !playsOn_) || stalled(); }
  // Goes on playing once the level is complete, as a long run of play does: collecting,
  // cutting and serving.
  void PlayOn() { playsOn_ = true; }
  // The report so far; `Finish` closes it at the run's end.
  const BotReport& report() const { return report_; }
  void Finish();

 private:
  void StartFrame();
  void Observe(double now, double step);
  void Look(double now);
  void Track(const BotView& view, double now);
  void CheckStall(const BotView& view, double now);
  void TrackIdle(const BotView& view, double now);
  void LeaveIfNothingHappens(const BotView& view, double now);

  PressControl press_;
  double stallSeconds_ = kStallSeconds;
  bool playsOn_ = false;
  Engine* engine_ = nullptr;
  CallbackList<>::Id frameSubscription_ = 0;
  CallbackList<const std::string&>::Id sceneSubscription_ = 0;
  BotSight sight_;
  BotBrain brain_;
  BotSteering steering_;
  BotIntent intent_;
  BotReport report_;
  long long frame_ = 0;
  double lastTime_ = 0.0;
  bool settled_ = false;
  double lastProgress_ = 0.0;
  std::set<std::string> purchased_;
  std::map<std::string, int> cardLevels_;
  std::vector<BotView::Card> knownCards_;
  BotIdleWatch idle_;
  // The station the bot stands at, what it held when it came to stand there, and since when.
  std::string standTarget_;
  std::pair<int, std::size_t> standHands_{0, 0};
  double standSince_ = 0.0;
  double lastLandLook_ = -1.0;  // the time of the last look ashore; -1: the last was not
  const MoneyManager* balanceSeen_ = nullptr;
  int lastBalance_ = 0;
  std::size_t lastHold_ = 0;
  double nextSample_ = 0.0;
};

}  // namespace sushi
