#pragma once

#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "app/bot/bot_brain.h"

namespace sushi {

class Engine;
class Player;

// The bot's hand on the stick: walks to an intent's spot along the navigation surface, as a
// scenario's walk does, and stands there; swims straight at a point under water; lets go
// otherwise. It says when a walk fails (no path, or no arrival in time), so the brain can leave
// that target alone for a while.
class BotSteering {
 public:
  // Standing this near a spot counts as being there (stations dock within a wider reach).
  static constexpr float kStandDistance = 0.3f;
  // A path that ends this near a spot reaches it (a money bundle may lie by a counter's edge).
  static constexpr float kPathTolerance = 0.6f;

  struct Result {
    glm::vec2 stick{0.0f};
    bool failed = false;
  };

  // The stick that moves `player` (none: no player to steer) on `intent` this frame.
  Result Steer(Engine& engine, const Player* player, const BotIntent& intent, double now);

 private:
  std::string walkTarget_;
  double walkStart_ = 0.0;
  bool arrived_ = false;
};

}  // namespace sushi
