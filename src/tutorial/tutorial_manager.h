#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"

namespace sushi {

class GameCamera;
class GameObject;
class TutorialTrigger;
class UiRect;

// The tutorial of the land scene: leads a new player from target to target (as a rule payment
// fields and interaction zones). While a step is shown a guide arrow stands on its target, the
// player's arrow turns toward it, the hint box shows the step's text and the camera flies there
// for a moment. When the target reports, the guides go and the money goal banner asks for what
// the next step costs; once that goal is reached (and stored), the next step follows 0.5 s later.
// Steps whose goal key is stored are never shown again, so a restart resumes at the first
// unfinished step. Hint triggers placed by the designer point at other objects outside the order.
class TutorialManager : public Component {
 public:
  static constexpr float kFocusSeconds = 2.0f;
  static constexpr double kStepDelaySeconds = 0.5;
  static constexpr double kHintDelaySeconds = 2.0;
  // The player's arrow vanishes within this horizontal distance of the target.
  static constexpr float kNearTarget = 1.0f;

  // One step's description.
  struct TutorialContent {
    // The guides point at its world position; a step trigger is put on it.
    Handle<GameObject> targetObject;
    // Fly the camera to the target when the step is shown.
    bool focus = true;
    // The money goal before this step: the balance to reach when positive, else the rest of the
    // target's price when the target is a payment field. The last step's value also serves for the
    // goal after the last step.
    int cost = 0;
    // The hint text; the hint box shows only when it is not empty.
    std::string context;
  };

  // The single tutorial of the scene; set on its creation.
  static Handle<TutorialManager> Instance;

  // Designer values.
  std::vector<TutorialContent> contentOrder;
  // The hint box; the first text label on it or below it shows the step's text.
  Handle<UiRect> guideUI;
  // Stands on the target.
  Handle<GameObject> guideArrow;
  // An arrow at the player (a child of it, as a rule) that turns toward the guide arrow.
  Handle<GameObject> playerGuide;
  Handle<GameCamera> gameCamera;

  // The current step: -1 before the first is chosen, the number of steps when none is left.
  int step = -1;
  // The done flags, one per step.
  std::vector<bool> executeArray;

  // The report of a completed target (`targetStep`), of a reached goal, or of a hint trigger
  // (`content`, no step). `trigger` is the reporting trigger, destroyed when it reports the
  // current step. While the player has no control the report takes effect at once and is made
  // once more on the first frame with control.
  void Trigger(std::optional<int> targetStep, const TutorialContent* content,
               TutorialTrigger* trigger, bool delay);
  // Hides the guides and destroys `trigger` (the component only), if given.
  void Disable(TutorialTrigger* trigger);
  // The set-up on creation: done flags from the stored goal keys, a step trigger on each target,
  // and the choice of the first step to show.
  void Execute();

  void Awake() override;
  // Turns the player's arrow toward the target, and hides it near the target.
  void LateUpdate() override;

 private:
  // Shows a step: `order` given re-labels (or adds) the target's first trigger; `shownStep` is
  // what the trace calls it (-1 for a hint).
  void Set(const TutorialContent& content, std::optional<int> order, bool control, int shownStep);
  Routine WaitAndTrigger(std::optional<int> targetStep, std::optional<TutorialContent> content,
                         Handle<TutorialTrigger> trigger, bool delay);
  Routine ExecuteWithDelay(std::function<void()> action, double delaySeconds);
  void Advance();
  void StartGoalFor(int reported);
  bool PlayerHasControl() const;
  bool IsStoredGoal(int index) const;
  // The zone of step `index` has reported and the goal that follows it runs.
  bool IsWaitingForGoal(int index) const;

  // A step or a hint is up: the next hide is one the trace hears of.
  bool isShowing_ = false;
};

}  // namespace sushi
