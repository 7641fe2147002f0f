#pragma once

#include <functional>

#include "platform/callback_list.h"
#include "platform/component.h"
#include "platform/handle.h"

namespace sushi {

class GameManager;
class GameObject;
class MoneyGoal;
class MoneyManager;

// Points at the upgrades button once the balance first covers the cheapest card a player can
// raise, from the moment the tutorial's money goal after step `afterStep` is met (at once for -1).
// It stays up while the money drops again, and goes for good when the panel is opened: the
// stored key keeps it away after a restart. It reacts to the balance, the goal and the panel
// only; it has no per-frame work.
class UpgradesTip : public Component {
 public:
  // The persistent key: int 1 once the panel was opened while the tip could still show.
  static constexpr const char* kDoneKey = "upgrades_tip";

  // Designer values.
  // The pointer with its text: shown with local scale (1, 1, 1), hidden with (0, 0, 0).
  Handle<GameObject> pointer;
  int afterStep = -1;
  // The price of the cheapest card a player can raise now; none (empty, or negative) when no card
  // can be raised.
  std::function<int()> cheapestPrice;

  bool isShown() const;
  // Shows the pointer once every condition is met.
  void Refresh();
  // The panel was opened: hides the pointer and stores the key.
  void Dismiss();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  bool IsDone() const;
  bool HasItsGoal() const;
  void Show(bool value);

  Handle<GameManager> hub_;
  CallbackList<>::Id shownSubscription_ = 0;
  Handle<MoneyManager> balance_;
  CallbackList<int>::Id balanceSubscription_ = 0;
  Handle<MoneyGoal> goal_;
  CallbackList<int>::Id goalSubscription_ = 0;
};

}  // namespace sushi
