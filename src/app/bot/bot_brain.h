#pragma once

#include <map>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "app/bot/bot_view.h"

namespace sushi {

// What the bot means to do for now: walk to a spot and stand there (a person stops on a station
// to dock, on a field to pay, on the dive zone to dive), swim toward a point, press a named
// control, or stand and wait.
struct BotIntent {
  enum class Kind { Wait, Walk, Swim, Press };
  // The task a walk serves, which says how long standing there still pays.
  enum class Job { None, Pay, Money, Put, Drop, Take, Dive };
  Kind kind = Kind::Wait;
  Job job = Job::None;
  glm::vec3 spot{0.0f};
  std::string control;  // for a press
  std::string target;   // the station or field walked to, for a walk
  std::string task;     // what it does, in words: "take sushi from SalmonSushi"
};

// The bot's decisions: a player's rules of thumb over what it sees. On land, in this order: buy
// the cheaper of the best field (the one the tutorial points at, else the cheapest) and the
// cheapest card once the balance covers it; keep on with the task in hand while it still pays;
// pick up money; carry sushi to the counter whose seated customers lack it most; drop the hold's
// fish at their tables; take sushi off the tables; dive when the kitchen needs fish; pay what it
// has into a field when no card is within reach; else wait. Under water: close the hint, then
// swim toward the nearest fish until the hold is full.
class BotBrain {
 public:
  // How long a walk may take before the bot gives up on its target for a while.
  static constexpr double kWalkSeconds = 30.0;
  // How long a target that could not be reached is left alone.
  static constexpr double kBlockedSeconds = 20.0;

  BotIntent Decide(const BotView& view, double now);
  // The walk to `target` failed (no path, or too long): leave it alone for a while.
  void Block(const std::string& target, double now);
  // What stands between the bot and its next purchase, in words.
  std::string WaitsFor(const BotView& view) const;

 private:
  BotIntent DecideOnLand(const BotView& view, double now);
  BotIntent DecideUnderWater(const BotView& view) const;
  std::optional<BotIntent> Continue(const BotView& view, double now) const;
  std::optional<BotIntent> Buy(const BotView& view) const;
  std::optional<BotIntent> PickUpMoney(const BotView& view, double now) const;
  std::optional<BotIntent> CarrySushi(const BotView& view, double now) const;
  std::optional<BotIntent> DropFish(const BotView& view, double now) const;
  std::optional<BotIntent> TakeSushi(const BotView& view, double now) const;
  std::optional<BotIntent> Dive(const BotView& view, double now) const;
  std::optional<BotIntent> PayWhatItHas(const BotView& view, double now) const;

  const BotView::Field* BestField(const BotView& view) const;
  const BotView::Field* FieldToBuy(const BotView& view) const;
  const BotView::Card* CardToBuy(const BotView& view) const;
  const BotView::Card* CheapestCard(const BotView& view, bool affordableOnly) const;
  bool IsBlocked(const std::string& target, double now) const;
  BotIntent Walk(BotIntent::Job job, const std::string& target, glm::vec3 spot,
                 std::string task) const;

  BotIntent current_;
  std::map<std::string, double> blockedUntil_;
};

}  // namespace sushi
