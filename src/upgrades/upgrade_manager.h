#pragma once

#include <glm/glm.hpp>

#include "platform/callback_list.h"
#include "platform/component.h"
#include "platform/handle.h"

namespace sushi {

class Card;
class GameManager;
class MoneyManager;

// The upgrades panel: sells the next speed, capacity and dive level of the catcher through its
// three cards, at prices interpolated from the cost pairs by each level's progress. A purchase
// raises and saves the level, takes the price from the balance, bounces the card and refreshes
// the panel and the fish counter; a dive purchase also tells the publisher that a game finished
// and the next one, at the new dive level, started. It refreshes itself each time the hub shows
// the panel; before the first refresh the cards show what they were built with and sell nothing.
class UpgradeManager : public Component {
 public:
  // The names a scenario presses the cards' buttons by.
  static constexpr const char* kSpeedControl = "UpgradeSpeed";
  static constexpr const char* kCapacityControl = "UpgradeCapacity";
  static constexpr const char* kDiveControl = "UpgradeDive";

  enum class Kind { Speed, Capacity, Dive };

  // Designer values.
  Handle<Card> speed;
  Handle<Card> capacity;
  Handle<Card> dive;
  // Price at progress 0 and at progress 1.
  glm::ivec2 speedCost{0, 0};
  glm::ivec2 capacityCost{0, 0};
  glm::ivec2 diveCost{0, 0};

  // Told the kind and the price of every purchase, once the price is taken.
  CallbackList<Kind, int> onUpgrade;

  // Refreshes the three cards from the catcher, then the fish counter's capacity.
  void Upd();
  // Buys the next level of one card if it is affordable; nothing happens otherwise.
  void Purchase(Kind kind);

  // trunc(range.x + (range.y - range.x) * progress), in floating point.
  static int get(glm::ivec2 range, float progress);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  Card* CardOf(Kind kind) const;
  void Bind(Kind kind);
  // Tells the trace that a card went down under a press, whatever the press then buys.
  void ReportPress(Kind kind) const;
  // Follows the hub's showing of the panel; again on the first frame in case it woke first.
  void JoinTheHub();
  void ReportDive(int diveLevel);
  // Recolours the prices on every change of the hub's balance, from the first frame on.
  void FollowTheBalance();
  void ShowPrices();

  Handle<GameManager> hub_;
  CallbackList<>::Id shownSubscription_ = 0;
  Handle<MoneyManager> balance_;
  CallbackList<int>::Id moneySubscription_ = 0;
};

}  // namespace sushi
