/*
 * Runs the invariants on one tally a frame, joined from two sources: events heard while the frame
 * runs, and state read as the next one starts. Attach subscribes to both, Hear gathers the events
 * and EndFrame completes the tally. Check then stops at the first break and keeps its message.
 */
#include "app/invariants/invariant_checker.h"

#include <fmt/format.h>

#include "app/application.h"
#include "platform/engine.h"
#include "platform/scenes.h"

namespace sushi {

InvariantChecker::InvariantChecker() : invariants_(AllInvariants()) {}

InvariantChecker::~InvariantChecker() {
  // A checker fed only through Check has no engine and nothing to unsubscribe.
  if (engine_ == nullptr) return;
  engine_->onFrameStarted.Unsubscribe(frameSubscription_);
  engine_->scenes().onActivated.Unsubscribe(sceneSubscription_);
}

void InvariantChecker::Attach(Application& app) {
  engine_ = &app.engine();
  app.WatchEvents(
      [this](std::string_view event, const GameEvents::Fields& fields) { Hear(event, fields); });
  frameSubscription_ = engine_->onFrameStarted.Subscribe([this] { EndFrame(); });
  sceneSubscription_ =
      engine_->scenes().onActivated.Subscribe([this](const std::string&) { ++activation_; });
}

bool InvariantChecker::Check(const GameTally& tally) {
  if (broken()) return false;
  for (const std::unique_ptr<Invariant>& invariant : invariants_) {
    const std::string values = invariant->Check(tally);
    if (values.empty()) continue;
    message_ = fmt::format("frame {0} ({1:.2f} s): the {2} invariant broke: {3}", tally.frame,
                           tally.time, invariant->name(), values);
    // Later invariants miss this frame, which leaves their running counts behind; that is harmless
    // only because no frame is checked after a break.
    return false;
  }
  return true;
}

void InvariantChecker::Hear(std::string_view event, const GameEvents::Fields& fields) {
  const auto number = [&fields](const char* key) {
    const auto found = fields.find(key);
    return found != fields.end() && found->is_number_integer() ? found->get<int>() : 0;
  };
  heard_.Hear(std::string(event), number("amount"), number("step"));
}

// The start of a frame: what the last frame left. The first start has no frame behind it.
void InvariantChecker::EndFrame() {
  // Taken and cleared before the early return, so events from before the first frame start do not
  // leak into the next tally.
  GameTally tally = std::move(heard_);
  heard_ = GameTally();
  if (!started_ || broken()) {
    started_ = true;
    return;
  }
  tally.activation = activation_;
  sight_.Refresh(*engine_, activation_);
  tally.Read(*engine_, sight_);
  Check(tally);
}

}  // namespace sushi
