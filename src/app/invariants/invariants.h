#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/invariants/game_tally.h"

namespace sushi {

// One thing that must hold after every frame of any game. Fed each frame's tally in order; says
// what broke, with the values, or nothing.
class Invariant {
 public:
  virtual ~Invariant() = default;
  virtual const char* name() const = 0;
  // Empty while the invariant holds; otherwise the values that break it.
  virtual std::string Check(const GameTally& now) = 0;
};

// The balance stays within 0..99999, and every change of it is explained: cash landing from
// picked-up bundles (at most what was picked up, at least that minus the notes still in the
// air), less what went into payment fields and cards. A land scene's balance is counted from
// its first frame; a balance at the top, where landing cash is cut off, starts the count anew.
class BalanceInvariant : public Invariant {
 public:
  const char* name() const override { return "balance"; }
  std::string Check(const GameTally& now) override;

 private:
  bool counting_ = false;
  int activation_ = -1;
  int base_ = 0;
  long long fieldsBase_ = 0;
  long long pickedCash_ = 0;
  long long cardsSpent_ = 0;
  std::map<std::string, GameTally::CardLevel> cards_;
};

// Fish and products are conserved: what is in the hold, on the stacks, carried, flying from a
// table and before customers changes only by catches and by the meals customers eat (and pay
// for). A meal left uneaten when the land scene ends is back on its stack when the scene
// returns. Counted across dives, from the first land frame.
class FishInvariant : public Invariant {
 public:
  const char* name() const override { return "fish"; }
  std::string Check(const GameTally& now) override;

 private:
  bool counting_ = false;
  int activation_ = -1;
  long long expected_ = 0;
  long long beforeCustomers_ = 0;
};

// Money is conserved: the bundles on the piles and on their way to them change only by what
// customers pay onto them and what the player picks up. Counted across dives, from the first
// land frame.
class MoneyInvariant : public Invariant {
 public:
  const char* name() const override { return "money"; }
  std::string Check(const GameTally& now) override;

 private:
  bool counting_ = false;
  long long expected_ = 0;
};

// What the save holds of progress never goes back: a purchase, a card level, a tutorial goal.
class ProgressInvariant : public Invariant {
 public:
  const char* name() const override { return "progress"; }
  std::string Check(const GameTally& now) override;

 private:
  std::map<std::string, int> highest_;
};

// The tutorial never shows a step whose goal was stored before the frame showed it.
class TutorialInvariant : public Invariant {
 public:
  const char* name() const override { return "tutorial"; }
  std::string Check(const GameTally& now) override;

 private:
  std::vector<int> stored_;
};

// Once the level is complete and the pools are warm (`kWarmSeconds` of each scene after the
// completion), no scene grows past the most objects it had while warming. Each visit to a scene
// builds it anew and fills its pools again, and the customers about, the bundles on the piles
// and a dive's shoal are drawn at random, so a scene may go past it by some: a tenth of the
// most, at least `kLeastSpare` objects. What leaks grows without end and passes that.
class ObjectCountInvariant : public Invariant {
 public:
  static constexpr double kWarmSeconds = 1800.0;
  static constexpr std::size_t kLeastSpare = 8;

  const char* name() const override { return "objects"; }
  std::string Check(const GameTally& now) override;

 private:
  struct SceneCount {
    double warmSeconds = 0.0;  // played in the scene since the completion
    std::size_t most = 0;
  };
  bool complete_ = false;
  double lastTime_ = 0.0;
  std::map<std::string, SceneCount> scenes_;
};

// Every invariant, in the order they are checked.
std::vector<std::unique_ptr<Invariant>> AllInvariants();

}  // namespace sushi
