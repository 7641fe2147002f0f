#pragma once

#include <string>

#include "platform/callback_list.h"
#include "platform/component.h"
#include "platform/handle.h"

namespace sushi {

class MoneyManager;
class PaymentField;
class UiRect;
class UiText;

// The "Earn $N" banner between two tutorial steps: counts the money still missing down as the
// balance grows, and once nothing is missing hides itself, stores that the goal of its step is
// reached and has the tutorial show the next step. The goal is a plain amount of money or, when a
// payment field is given instead, the rest of that field's price. One in the land scene.
class MoneyGoal : public Component {
 public:
  static constexpr int kMaxShown = 9999;

  // The single banner of the scene; set on its creation.
  static Handle<MoneyGoal> Instance;

  // The persistent key that says the goal started at `step` was reached.
  static std::string GoalKey(int step);

  // Designer values.
  Handle<UiText> textInterface;
  // The banner: shown with local scale (1, 1, 0), hidden with (0, 0, 0).
  Handle<UiRect> interfaceParent;

  // When set, the goal is the rest of this field's price.
  Handle<PaymentField> targetPurchase;
  bool active = false;
  // The balance to reach when no field is set.
  int goal = 0;
  // The money still missing as last computed, 0..9999.
  int goalProgress = 0;
  // The tutorial step that started the goal.
  int goalStep = 0;
  // Told the step of each goal reached, once its key is stored and the tutorial told.
  CallbackList<int> onReached;

  // Starts a goal for `tutorialStep`: `targetMoney` when positive, else the rest of `purchase`'s
  // price when one is given, else the goal of the previous call. Completes at once when the money
  // is already there.
  void Set(int tutorialStep, int targetMoney, PaymentField* purchase);
  // Recomputes the missing money and completes the goal when nothing is missing. The balance
  // calls it after every change.
  void Refresh();
  // Completes the goal: hides the banner, stores the goal key and tells the tutorial.
  void Final();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  int Missing() const;
  void Show(bool value);
  // Follows the balance the hub holds; again on the first frame, in case it joined the hub later.
  void FollowTheBalance();

  Handle<MoneyManager> balance_;
  CallbackList<int>::Id balanceSubscription_ = 0;
};

}  // namespace sushi
