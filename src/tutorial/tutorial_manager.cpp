/*
 * Runs the tutorial as a sequence driven by reports. Trigger is the entry point for targets, hints
 * and the money goal: the first report of the current step starts a goal on the banner, and the
 * banner's own report, made once the goal key is stored, leads to Advance, which picks the next
 * unfinished step and shows it after a delay. The current step, the done flags and the stored goal
 * keys together decide what is shown. Delayed work runs in routines that hide the guides before
 * they wait, while LateUpdate keeps the player's arrow turned.
 */
#include "tutorial/tutorial_manager.h"

#include <glm/glm.hpp>

#include "actors/game_camera.h"
#include "actors/player.h"
#include "core/game_manager.h"
#include "economy/payment_field.h"
#include "platform/engine.h"
#include "platform/nav/nav_math.h"
#include "platform/store/store.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"
#include "tutorial/money_goal.h"
#include "tutorial/tutorial_trigger.h"

namespace sushi {

Handle<TutorialManager> TutorialManager::Instance;

namespace {

bool IsShown(const GameObject* object) {
  return object != nullptr && object->transform().localScale() != glm::vec3(0.0f);
}

// Visibility is held in the local scale, so showing an object sets its scale to 1 and any other
// scale it had is lost.
void SetShown(GameObject* object, bool value) {
  if (object != nullptr) object->transform().setLocalScale(glm::vec3(value ? 1.0f : 0.0f));
}

}  // namespace

void TutorialManager::Awake() {
  Instance = Handle<TutorialManager>(this);
  Disable(nullptr);
  Execute();
}

void TutorialManager::Execute() {
  executeArray.assign(contentOrder.size(), false);
  for (std::size_t i = 0; i < contentOrder.size(); ++i) {
    const int index = static_cast<int>(i);
    // A new trigger even when the target already carries one: only the first of them reports.
    if (GameObject* target = contentOrder[i].targetObject.get()) {
      target->AddComponent<TutorialTrigger>().order = index;
    }
    if (IsStoredGoal(index)) executeArray[i] = true;
  }
  // With the initial step of -1 this report matches the current step but starts no goal, so it
  // goes straight to Advance. If goals 0 and 1 are stored, step moves from -1 to 2. Should the
  // player lack control, the repeated report of -1 finds step already moved and changes nothing.
  Trigger(step, nullptr, nullptr, true);
}

bool TutorialManager::PlayerHasControl() const {
  // A scene whose player has not joined the hub yet counts as one without control.
  const GameManager* hub = GameManager::Singleton.get();
  const Player* player = hub != nullptr ? hub->player.get() : nullptr;
  return player != nullptr && player->control();
}

// Only the presence of the key counts, not its value. Without a store no goal is ever taken as
// reached.
bool TutorialManager::IsStoredGoal(int index) const {
  return engine().hasStore() && engine().store().HasKey(MoneyGoal::GoalKey(index));
}

void TutorialManager::Trigger(std::optional<int> targetStep, const TutorialContent* content,
                              TutorialTrigger* trigger, bool delay) {
  if (!PlayerHasControl()) {
    // The routine outlives this call, and a hint trigger passes a pointer to its own description,
    // so the routine gets a copy of the content and a handle to the trigger.
    std::optional<TutorialContent> copy;
    if (content != nullptr) copy = *content;
    StartRoutine(
        WaitAndTrigger(targetStep, std::move(copy), Handle<TutorialTrigger>(trigger), delay));
  }
  // A report of some other step leaves the guides and its trigger alone, because the current
  // target is still to be done.
  if (!targetStep || *targetStep == step) Disable(trigger);
  if (!targetStep) {
    // A report with neither step nor content comes from a target that a hint pointed at; hiding
    // the guides was all it had to do.
    if (content == nullptr) return;
    TutorialContent hint = *content;
    StartRoutine(ExecuteWithDelay([this, hint] { Set(hint, -1, true, -1); },
                                  delay ? kHintDelaySeconds : 0.0));
    return;
  }
  const int reported = *targetStep;
  if (reported == step) {
    // A step passes here twice: its target's report finds no goal key and starts the goal, then
    // the banner's report finds the key and falls through to Advance.
    if (reported >= 0 && !IsStoredGoal(step)) {
      StartGoalFor(reported);
      return;
    }
    Advance();
  }
  if (reported < 0) return;
  // A report of a step out of order marks it done; the sequence skips it when it gets there.
  if (static_cast<std::size_t>(reported) < executeArray.size()) executeArray[reported] = true;
}

// The price comes from the next step but the goal is filed under the finished one: after step 2 of
// a longer tutorial, the banner asks for step 3's cost and stores the goal key of step 2.
void TutorialManager::StartGoalFor(int reported) {
  const int count = static_cast<int>(contentOrder.size());
  // The last step's goal refers to itself.
  const int next = step < count - 1 ? step + 1 : step;
  Disable(nullptr);
  MoneyGoal* banner = MoneyGoal::Instance.get();
  if (banner == nullptr || next < 0 || next >= count) return;
  const TutorialContent& upcoming = contentOrder[static_cast<std::size_t>(next)];
  GameObject* target = upcoming.targetObject.get();
  PaymentField* field = target != nullptr ? target->GetComponent<PaymentField>() : nullptr;
  banner->Set(reported, upcoming.cost, field);
}

void TutorialManager::Advance() {
  const int count = static_cast<int>(contentOrder.size());
  ++step;
  while (step < count && executeArray[static_cast<std::size_t>(step)]) ++step;
  if (step >= count) return;
  StartRoutine(ExecuteWithDelay(
      [this] {
        // The step is read when the delay ends, not when it began, so a step that has moved on in
        // the meantime is the one shown.
        if (step >= static_cast<int>(contentOrder.size()) || IsWaitingForGoal(step)) return;
        Set(contentOrder[static_cast<std::size_t>(step)], std::nullopt, PlayerHasControl(), step);
      },
      kStepDelaySeconds));
}

// A zone that has fired stays where it was and would ask for itself again (the dive zone for
// another dive): once its trigger has restored the report, only the goal it started is shown.
// A bought field, by contrast, is shown again beside its goal after a restart.
bool TutorialManager::IsWaitingForGoal(int index) const {
  const MoneyGoal* banner = MoneyGoal::Instance.get();
  return banner != nullptr && banner->active && banner->goalStep == index && engine().hasStore() &&
         engine().store().HasKey(TutorialTrigger::ZoneKey(index));
}

void TutorialManager::Disable(TutorialTrigger* trigger) {
  GameObject* hint = guideUI ? &guideUI->gameObject() : nullptr;
  SetShown(hint, false);
  SetShown(playerGuide.get(), false);
  SetShown(guideArrow.get(), false);
  if (trigger != nullptr && !trigger->IsBeingDestroyed()) engine().Destroy(*trigger);
  if (isShowing_ && engine().events().IsOn()) engine().events().Emit("tutorial.hide");
  isShowing_ = false;
}

void TutorialManager::Set(const TutorialContent& content, std::optional<int> order, bool control,
                          int shownStep) {
  GameObject* target = content.targetObject.get();
  // A step whose target is gone shows nothing.
  if (target == nullptr) return;
  // A hint passes -1, which makes the target's trigger report no step, so completing that target
  // hides the guides without touching the sequence. A regular step passes nothing and keeps the
  // number set in Execute.
  if (order) {
    TutorialTrigger* trigger = target->GetComponent<TutorialTrigger>();
    if (trigger == nullptr) trigger = &target->AddComponent<TutorialTrigger>();
    trigger->order = *order;
  }
  const glm::vec3 position = target->transform().position();
  if (GameObject* arrow = guideArrow.get()) arrow->transform().setPosition(position);
  SetShown(playerGuide.get(), true);
  SetShown(guideArrow.get(), true);
  isShowing_ = true;
  if (UiRect* box = guideUI.get()) {
    SetShown(&box->gameObject(), !content.context.empty());
    if (UiText* label = box->gameObject().GetComponentInChildren<UiText>(true)) {
      label->text = content.context;
    }
  }
  engine().audio().Play("tutorial");
  GameEvents& events = engine().events();
  if (events.IsOn())
    events.Emit("tutorial.show", {{"step", shownStep}, {"target", target->name()}});
  if (!control || !content.focus) return;
  if (GameCamera* camera = gameCamera.get()) camera->FocusOn(position, kFocusSeconds);
  if (events.IsOn()) {
    events.Emit("camera.focus", {{"position", {position.x, position.y, position.z}}});
  }
}

Routine TutorialManager::WaitAndTrigger(std::optional<int> targetStep,
                                        std::optional<TutorialContent> content,
                                        Handle<TutorialTrigger> trigger, bool delay) {
  while (!PlayerHasControl()) co_await NextFrame{};
  // The player has control now, so this call does not schedule another wait. A trigger destroyed
  // in the meantime arrives as null, and then only the guides are hidden.
  Trigger(targetStep, content ? &*content : nullptr, trigger.get(), delay);
}

// The action is taken by value so that it lives in the coroutine across the wait; a reference to
// the caller's temporary would dangle.
Routine TutorialManager::ExecuteWithDelay(std::function<void()> action, double delaySeconds) {
  Disable(nullptr);
  co_await WaitSeconds{delaySeconds};
  action();
}

void TutorialManager::LateUpdate() {
  GameObject* guide = playerGuide.get();
  const GameObject* arrow = guideArrow.get();
  if (guide == nullptr || arrow == nullptr) return;
  Transform& turned = guide->transform();
  const glm::vec3 to = arrow->transform().position() - turned.position();
  if (IsShown(guide)) {
    const glm::vec3 angles = turned.eulerAngles();
    turned.setEulerAngles({angles.x, NavHeadingDegrees(to), angles.z});
  }
  // Height is ignored: an offset of (0.6, 3, 0.6) is about 0.85 away and hides the player's arrow.
  // It returns when the player moves off, as long as the guide arrow is still shown.
  const bool far = glm::length(glm::vec2(to.x, to.z)) > kNearTarget;
  SetShown(guide, far && IsShown(arrow));
}

}  // namespace sushi
