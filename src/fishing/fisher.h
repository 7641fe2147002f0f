#pragma once

#include <utility>
#include <vector>

#include "core/fish_object.h"
#include "platform/callback_list.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/prefab.h"

namespace sushi {

class Fish;
class Instance;
class Player;
class Tentacle;
class Underwater;

// Catches fish for the diving player: its tentacles hang on the player, and at most once per
// cooldown the nearest fish in reach is grabbed by the first idle tentacle. When the hold reaches
// the catcher's capacity it takes control away and sends the player back one second later; a hold
// already full on its first frame does the same.
//
// Distances are measured from the fisher's own object, so it sits on the player (or under it).
class Fisher : public Component {
 public:
  // Designer values.
  Handle<Player> unit;
  const Prefab* tentacle = nullptr;
  // Tentacles per dive level; entry i is used at dive level i.
  std::vector<int> tentaclesNumber;
  float cooldown = 1.0f;
  // The greatest distance at which a fish may be caught.
  float distance = 3.0f;

  // Set by the underwater field on its creation.
  Handle<Underwater> underwater;
  // The fish that may be caught: the field appends each one it spawns; a catch removes it.
  std::vector<Handle<Fish>> fishInScene;
  // Scene-clock time of the last catch cycle.
  double cooldownAnchor = 0.0;
  std::vector<Handle<Tentacle>> tentacles;

  // The player has control and the hold is not full.
  bool state() const;
  // How many tentacles this dive gets (the catcher's dive level's entry).
  int TentacleCount() const;

  // Takes the first occurrence of `fish` out of the catchable fish.
  void Remove(const Fish& fish);
  // Reacts to a change of the hold: at capacity, control goes off and the return follows 1 s later.
  void Check(const std::vector<const FishObject*>& list);
  // Takes control away and sends the player back 1 s later (once per dive).
  void Surface();

  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  void CreateTentacles();
  void CatchCycle();
  // Orders the catchable fish by distance into the snapshot, reusing its storage.
  void TakeSnapshot();
  Fish* ClosestFish() const;

  // The cycle's copy of `fishInScene`, nearest first; kept to spare an allocation every cycle.
  std::vector<std::pair<float, std::size_t>> order_;
  std::vector<Fish*> snapshot_;
  Handle<Instance> holdSource_;
  CallbackList<const std::vector<const FishObject*>&>::Id holdSubscription_ = 0;
  bool isSurfacing_ = false;
};

}  // namespace sushi
