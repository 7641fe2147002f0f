#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <queue>
#include <vector>

#include "platform/callback_list.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/prefab.h"

namespace sushi {

class GameObject;
class UiText;

// The player's money: the one balance, shown on its label and kept in the store under "money",
// and the only place money is added or taken. It also flies the money notes that show money
// changing hands, from a pool of parked notes. One in the land scene, reached through the hub.
class MoneyManager : public Component {
 public:
  static constexpr const char* kMoneyKey = "money";
  static constexpr int kMaxMoney = 99999;

  // Designer values.
  // Nothing costs and nothing earns: `Add` leaves the balance as it is (and still shows it).
  bool cheats = false;
  // The balance; this is the start of a game with no stored balance.
  int money = 500;
  // The worth of one money bundle picked up from a pile.
  int stackCash = 5;
  // The flying note.
  const Prefab* moneyPrefab = nullptr;
  // The balance label (optional).
  Handle<UiText> moneyText;
  // Where parked notes wait, far below the scene.
  glm::vec3 bounds{0.0f, -999.0f, 0.0f};

  // Every note made so far, in creation order; only grows.
  std::vector<Handle<GameObject>> moneyPool;
  // True while the label pulses; a change meanwhile starts no second pulse.
  bool sizeTween = false;
  // Told the new balance after every `Add`: the money goal banner refreshes here.
  CallbackList<int> onMoneyChange;
  // Told where money changes hands, for the looks that show it there: what a picked-up bundle
  // gives (positive) at the bundle, and what a payment takes (negative) at its field. The balance
  // itself changes only through `Add` and `Transfer`, as before.
  CallbackList<int, glm::vec3> onMoneyAt;

  // Changes the balance by `amount` (negative to spend) within 0..99999, shows it, stores it and
  // tells `onMoneyChange`. A spend beyond the balance leaves 0.
  void Add(int amount);
  // Writes the balance to the store.
  void Save();
  // Flies one note from `start` to `end` in a jump arc over `duration` seconds, then calls
  // `onComplete`. With a `parent` the arc is laid in the parent's space, so the note follows it
  // (a note into the walking player lands above wherever the player has gone). A note that
  // carries `cash` adds it to the balance as it lands, just before `onComplete`; should the scene
  // end before it lands, the cash is still added then, so no money is lost in the air.
  void Transfer(std::function<void()> onComplete, glm::vec3 start, glm::vec3 end,
                GameObject* parent, float duration, int cash = 0);

  // Notes in flight now.
  std::size_t InFlight() const { return moneyPool.size() - freeNotes_.size(); }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // The index in `moneyPool` of a parked note, or of a new one when every note is in flight.
  std::size_t GetPrefab();
  void Land(std::size_t index, int cash, const std::function<void()>& onComplete);
  void Show();
  void Pulse();

  // Indices of the parked notes in `moneyPool`, lowest first: the oldest free note is reused,
  // without a walk over the pool.
  std::priority_queue<std::size_t, std::vector<std::size_t>, std::greater<>> freeNotes_;
  glm::vec3 prefabScale_{1.0f};
  // Counted wide: notes of a large `stackCash` together in the air may pass an int.
  long long cashInFlight_ = 0;
};

}  // namespace sushi
