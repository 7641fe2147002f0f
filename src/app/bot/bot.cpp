#include "app/bot/bot.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>

#include "actors/player.h"
#include "app/stick_steering.h"
#include "core/game_manager.h"
#include "core/instance.h"
#include "economy/money_manager.h"
#include "platform/engine.h"
#include "platform/scenes.h"

namespace sushi {

Bot::Bot(PressControl press, std::uint64_t seed, double stallSeconds)
    : press_(std::move(press)), stallSeconds_(stallSeconds) {
  report_.seed = seed;
}

Bot::~Bot() {
  if (engine_ == nullptr) return;
  engine_->onFrameStarted.Unsubscribe(frameSubscription_);
  engine_->scenes().onActivated.Unsubscribe(sceneSubscription_);
}

void Bot::Attach(Engine& engine) {
  engine_ = &engine;
  frameSubscription_ = engine.onFrameStarted.Subscribe([this] { StartFrame(); });
  sceneSubscription_ = engine.scenes().onActivated.Subscribe([this](const std::string& scene) {
    if (scene == "Water") ++report_.dives;
  });
}

void Bot::StartFrame() {
  Engine& engine = *engine_;
  const double now = engine.clock().time();
  Observe(now, now - lastTime_);
  lastTime_ = now;
  if (IsDone()) {
    engine.input().SetStickOverride(true, glm::vec2(0.0f));
    return;
  }
  if (frame_++ % kDecideFrames == 0) Look(now);
  const Player* player = sight_.players.empty() ? nullptr : sight_.players.front().get();
  const BotSteering::Result steer = steering_.Steer(engine, player, intent_, now);
  if (steer.failed) {
    brain_.Block(intent_.target, now);
    intent_ = BotIntent();
  }
  engine.input().SetStickOverride(true, steer.stick);
}

// What changes every frame: the clocks, the balance, the hold.
void Bot::Observe(double now, double step) {
  const bool underWater = engine_->scenes().activeName() == "Water";
  (underWater ? report_.waterSeconds : report_.landSeconds) += step;
  const GameManager* hub = GameManager::Singleton.get();
  const MoneyManager* money = hub != nullptr ? hub->money.get() : nullptr;
  if (money != nullptr) {
    // A new scene's balance starts from the save: only changes within one scene count.
    if (money == balanceSeen_ && settled_) {
      const int change = money->money - lastBalance_;
      if (change > 0) report_.moneyEarned += change;
      if (change < 0) {
        report_.moneySpent -= change;
        lastProgress_ = now;
      }
    }
    balanceSeen_ = money;
    lastBalance_ = money->money;
  }
  if (const Instance* instance = Instance::Singleton.get()) {
    const std::size_t hold = instance->FishList().size();
    if (underWater && hold > lastHold_) report_.fishCaught += static_cast<int>(hold - lastHold_);
    lastHold_ = hold;
  }
  if (settled_ && now >= nextSample_) {
    report_.AddSample({now, lastBalance_, report_.moneyEarned, report_.moneySpent});
    nextSample_ = now + BotReport::kSampleSeconds;
  }
}

void Bot::Look(double now) {
  sight_.Refresh(*engine_);
  BotView view = BotView::Read(*engine_, sight_);
  // A new land scene's cards show nothing until the panel opens; as a person does, the bot
  // remembers what they said, which changes only when it buys one.
  if (view.cardsKnown) {
    knownCards_ = view.cards;
  } else if (view.scene == "Game" && !knownCards_.empty()) {
    view.cards = knownCards_;
    view.cardsKnown = true;
  }
  Track(view, now);
  // Before the game has settled, what the save restores is still rising: the bot looks on.
  if (!settled_ || IsDone()) {
    intent_ = BotIntent();
    return;
  }
  intent_ = brain_.Decide(view, now);
  LeaveIfNothingHappens(view, now);
  if (intent_.kind == BotIntent::Kind::Press) {
    // A press is one click; a control that cannot be pressed now is tried again at the next look.
    if (press_) press_(*engine_, intent_.control);
    intent_ = BotIntent();
  }
}

// The purchases and cards since the last look, and whether the level is done.
void Bot::Track(const BotView& view, double now) {
  if (settled_) CheckStall(view, now);
  if (view.scene != "Game" || !view.hasPlayer || stalled()) {
    lastLandLook_ = -1.0;
    return;
  }
  if (!settled_) {
    if (now < kSettleSeconds) return;
    for (const BotView::Field& field : view.fields) {
      if (field.purchased) purchased_.insert(field.name);
    }
    for (const BotView::Card& card : view.cards) cardLevels_[card.kind] = card.level;
    settled_ = true;
    lastProgress_ = now;
    nextSample_ = now;
    return;
  }
  for (const BotView::Field& field : view.fields) {
    if (field.purchased && purchased_.insert(field.name).second) {
      report_.AddPurchase(now, field.name);
      lastProgress_ = now;
    }
  }
  for (const BotView::Card& card : view.cards) {
    int& seen = cardLevels_[card.kind];
    while (seen < card.level) {
      report_.AddCard(now, card.kind, ++seen);
      lastProgress_ = now;
    }
  }
  TrackIdle(view, now);
  if (!complete() && view.IsComplete()) report_.completedAt = now;
}

// How long each built station has stood idle, in land time: a dive stops the count, which goes
// on from the return.
void Bot::TrackIdle(const BotView& view, double now) {
  const double step = lastLandLook_ < 0.0 ? 0.0 : now - lastLandLook_;
  lastLandLook_ = now;
  idle_.Look(view, step);
}

void Bot::LeaveIfNothingHappens(const BotView& view, double now) {
  using Job = BotIntent::Job;
  const bool atStation =
      intent_.kind == BotIntent::Kind::Walk &&
      (intent_.job == Job::Put || intent_.job == Job::Take || intent_.job == Job::Drop) &&
      StickSteering::Flat(intent_.spot - view.position) <= BotSteering::kStandDistance;
  const std::pair<int, std::size_t> hands{view.carried, view.hold.size()};
  if (!atStation) {
    standTarget_.clear();
    return;
  }
  if (intent_.target != standTarget_ || hands != standHands_) {
    standTarget_ = intent_.target;
    standHands_ = hands;
    standSince_ = now;
    return;
  }
  if (now - standSince_ < kStandStillSeconds) return;
  brain_.Block(intent_.target, now);
  intent_ = BotIntent();
  standTarget_.clear();
}

void Bot::CheckStall(const BotView& view, double now) {
  if (complete() || now - lastProgress_ < stallSeconds_) return;
  report_.stall =
      BotReport::Stall{now, view.scene, view.position, intent_.task, brain_.WaitsFor(view)};
  std::fprintf(stderr,
               "bot: no purchase and no card for %.0f s; at (%.1f, %.1f) in the %s scene it %s; "
               "it needs %s\n",
               stallSeconds_, view.position.x, view.position.z, view.scene.c_str(),
               intent_.task.empty() ? "stands" : intent_.task.c_str(),
               report_.stall->waitsFor.c_str());
}

void Bot::Finish() {
  report_.seconds = lastTime_;
  report_.longestIdle = idle_.longest();
  if (settled_) {
    report_.AddSample({lastTime_, lastBalance_, report_.moneyEarned, report_.moneySpent});
  }
}

}  // namespace sushi
