#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/handle.h"

namespace sushi {

class GameObject;

// One costume set: the outfit objects shown from a dive level on.
struct PlayerLevel {
  int level = 0;
  std::vector<Handle<GameObject>> objects;
};

// Dresses the player for the dive upgrade: of the costume sets, only the one of the highest level
// the dive level has reached shows (none when every level is above it). Chosen once, on the first
// frame; an upgrade bought later shows from the next scene on.
class PlayerUpgrader : public Component {
 public:
  std::vector<PlayerLevel> playerCostume;

  void Start() override;
};

}  // namespace sushi
