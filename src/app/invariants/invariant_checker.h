#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/invariants/game_tally.h"
#include "app/invariants/invariants.h"
#include "platform/callback_list.h"
#include "platform/game_events.h"

namespace sushi {

class Application;
class Engine;

// Checks every invariant after every frame of a game (`--check-invariants`), and keeps the first
// break: the frame, the invariant and the values. A run asks `broken()` and stops there. Nothing
// of it runs without the option: the game's events are built only while it listens.
class InvariantChecker {
 public:
  InvariantChecker();
  ~InvariantChecker();
  InvariantChecker(const InvariantChecker&) = delete;
  InvariantChecker& operator=(const InvariantChecker&) = delete;

  // Hears the game events of `app` and reads its game at the start of every frame, which is
  // the end of the last one. `app` must outlive the checker.
  void Attach(Application& app);
  // Checks one frame's tally; false at a break (and at every frame after the first break).
  bool Check(const GameTally& tally);

  bool broken() const { return !message_.empty(); }
  // The first break, "frame F (T s): the NAME invariant broke: VALUES"; empty while all hold.
  const std::string& message() const { return message_; }

 private:
  void Hear(std::string_view event, const GameEvents::Fields& fields);
  void EndFrame();

  std::vector<std::unique_ptr<Invariant>> invariants_;
  Engine* engine_ = nullptr;
  CallbackList<>::Id frameSubscription_ = 0;
  CallbackList<const std::string&>::Id sceneSubscription_ = 0;
  TallySight sight_;
  GameTally heard_;
  int activation_ = 0;
  bool started_ = false;
  std::string message_;
};

}  // namespace sushi
