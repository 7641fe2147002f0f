/*
 * Runs one catch as a chain of tweens: Catch aims the arm and sends the tip jumping, the end of
 * the jump calls Grab, and the end of the flight up calls Deliver. `_cr` carries the fish through
 * all three and marks the arm as busy until Deliver clears it. The callbacks hold a handle and
 * look the tentacle up again, so one that fires after the tentacle is gone does nothing.
 */
#include "fishing/tentacle.h"

#include "actors/player.h"
#include "core/instance.h"
#include "fishing/fish.h"
#include "fishing/fisher.h"
#include "fishing/underwater.h"
#include "platform/engine.h"
#include "platform/nav/nav_agent.h"

namespace sushi {

namespace {

constexpr float kStretchSeconds = 0.2f;
constexpr float kJumpPower = 1.5f;
constexpr float kJumpSeconds = 0.5f;
constexpr float kShrinkSeconds = 0.5f;
constexpr float kFlyUpHeight = 5.0f;
constexpr float kFlyUpSeconds = 0.3f;
constexpr float kFishShrinkSeconds = 0.25f;
constexpr float kBounceSeconds = 0.4f;

}  // namespace

void Tentacle::Awake() {
  if (GameObject* root = director.get()) root->transform().setLocalScale(glm::vec3(0.0f));
}

void Tentacle::Catch(Fish& fish) {
  _cr = Handle<Fish>(fish);
  Aim(fish);
  if (Fisher* owner = fisher.get()) owner->Remove(fish);
  // The fisher's snapshot for this cycle still lists the fish after Remove; being disabled is what
  // makes ClosestFish turn it down.
  fish.setEnabled(false);
  if (NavAgent* navigation = fish.agent.get()) navigation->setEnabled(false);

  TweenRunner& tweens = engine().tweens();
  if (GameObject* body = scaler.get()) {
    // The last shrink may still be running: it takes 0.5 s from the grab, but the arm is idle
    // again after 0.3 s.
    tweens.Kill(*body, false);
    tweens.Scale(*body, 1.0f, kStretchSeconds);
  }
  GameObject* end = tip.get();
  const GameObject* root = director.get();
  if (end == nullptr) return;
  tweens.Kill(*end, true);
  // The last flight left the tip high above the tentacle, so each jump starts from the root again.
  if (root != nullptr) end->transform().setPosition(root->transform().position());
  Handle<Tentacle> self(this);
  tweens.Jump(*end, fish.transform().position(), kJumpPower, 1, kJumpSeconds)
      .SetEase(Ease::Linear)
      .OnComplete([self] {
        if (Tentacle* arm = self.get()) arm->Grab();
      });
}

// Points the director's up axis from its root at the fish.
void Tentacle::Aim(const Fish& fish) {
  GameObject* root = director.get();
  if (root == nullptr) return;
  root->transform().setLocalScale(glm::vec3(1.0f));
  // Looking away from the fish puts it behind the root, and the quarter turn in pitch swings the
  // up axis onto it. A fish level with the root on its -z side gives look angles of 0 and a final
  // x of -90.
  const glm::vec3 away = root->transform().position() - fish.transform().position();
  glm::vec3 angles = EulerFromQuat(LookRotation(away));
  angles.x -= 90.0f;
  root->transform().setEulerAngles(angles);
}

void Tentacle::Grab() {
  Fish* fish = _cr.get();
  TweenRunner& tweens = engine().tweens();
  // If the fish is gone by now, only this block is skipped: the arm still draws in and a
  // replacement is still requested.
  if (fish != nullptr) {
    GameObject* hook = point.get();
    if (hook != nullptr) fish->transform().SetParent(&hook->transform(), true);
    fish->transform().setLocalPosition(glm::vec3(0.0f));
    engine().audio().Play("grab");
    if (engine().events().IsOn()) {
      const FishObject* kind = fish->item();
      engine().events().Emit("catch", {{"kind", kind != nullptr ? kind->name : ""}});
    }
  }
  if (GameObject* body = scaler.get()) {
    tweens.Kill(*body, false);
    tweens.Scale(*body, 0.0f, kShrinkSeconds);
  }
  if (const Fisher* owner = fisher.get()) {
    if (Underwater* field = owner->underwater.get()) field->SpawnFish();
  }
  GameObject* end = tip.get();
  if (end == nullptr) return;
  Handle<Tentacle> self(this);
  // The height counts from the tentacle, not the fish: a tentacle at y = 0 sends the tip to y = 5.
  tweens.Move(*end, transform().position() + glm::vec3(0.0f, kFlyUpHeight, 0.0f), kFlyUpSeconds)
      .SetEase(Ease::Linear)
      .OnComplete([self] {
        if (Tentacle* arm = self.get()) arm->Deliver();
      });
}

void Tentacle::Deliver() {
  Fish* fish = _cr.get();
  // Makes current() null, so the fisher may use this arm again while the fish is still shrinking.
  _cr.reset();
  if (fish == nullptr) return;
  engine().tweens().Scale(fish->gameObject(), 0.0f, kFishShrinkSeconds);
  const FishObject* kind = fish->item();
  // A fish without an item adds nothing to the hold, yet the player still bounces.
  if (Instance* instance = Instance::Singleton.get(); instance != nullptr && kind != nullptr) {
    instance->Add(*kind);
  }
  const Fisher* owner = fisher.get();
  if (Player* player = owner != nullptr ? owner->unit.get() : nullptr) {
    player->ScaleTween(kBounceSeconds);
  }
}

}  // namespace sushi
