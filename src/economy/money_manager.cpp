/*
 * Keeps the player's balance and animates the notes that show money changing hands. Awake loads
 * the stored balance and Start passes it through Add, the usual path on which a change is clamped,
 * shown, stored and announced. Transfer takes a note from the pool and flies it; on arrival Land
 * parks it, credits its cash through Add and runs the caller's callback. Cash is counted in
 * cashInFlight_ from launch to landing, so OnDestroy can credit what has not landed yet.
 */
#include "economy/money_manager.h"

#include <algorithm>
#include <string>

#include "core/game_manager.h"
#include "platform/engine.h"
#include "platform/store/store.h"
#include "platform/ui/ui_text.h"

namespace sushi {

namespace {

constexpr float kPulseScale = 1.1f;
constexpr float kPulseSeconds = 0.1f;
constexpr float kNoteEndScale = 0.5f;
constexpr float kJumpPower = 1.0f;

// A balance of 3 changed by -10 gives 0, and 99990 changed by 50 gives 99999. The sum comes in as
// a long long because an int addition could overflow before the clamp.
int Clamped(long long value) {
  return static_cast<int>(std::clamp<long long>(value, 0, MoneyManager::kMaxMoney));
}

}  // namespace

namespace {

// The balance hands itself to the hub when it wakes, and again on its first frame in case it
// woke before the hub: the hub knows it by name only.
void JoinTheHub(MoneyManager& manager) {
  GameManager* hub = GameManager::Singleton.get();
  // A slot that is already filled is left alone, so the call from Start changes nothing when the
  // one from Awake succeeded.
  if (hub != nullptr && !hub->money) hub->money = Handle<MoneyManager>(manager);
}

}  // namespace

void MoneyManager::Awake() {
  JoinTheHub(*this);
  if (engine().hasStore() && engine().store().HasKey(kMoneyKey)) {
    money = engine().store().GetInt(kMoneyKey, money);
  }
}

void MoneyManager::Start() {
  JoinTheHub(*this);
  // Changes no money, but clamps the loaded balance unless `cheats` is on, fills the label and
  // tells the listeners the current value.
  Add(0);
}

void MoneyManager::Add(int amount) {
  if (!cheats) money = Clamped(static_cast<long long>(money) + amount);
  Show();
  Save();
  onMoneyChange.Invoke(money);
}

void MoneyManager::Save() {
  if (engine().hasStore()) engine().store().SetInt(kMoneyKey, money);
}

void MoneyManager::Show() {
  UiText* label = moneyText.get();
  if (label == nullptr) return;
  label->text = std::to_string(money);
  if (!sizeTween) Pulse();
}

void MoneyManager::Pulse() {
  UiText* label = moneyText.get();
  if (label == nullptr) return;
  // Stays set through both tweens, about 0.2 seconds in all. The callbacks clear it even when the
  // label has gone; left set, it would keep any later label from pulsing.
  sizeTween = true;
  Handle<MoneyManager> self(this);
  Handle<UiText> target(label);
  engine()
      .tweens()
      .Scale(label->gameObject(), kPulseScale, kPulseSeconds)
      .OnComplete([self, target] {
        UiText* again = target.get();
        if (again == nullptr || !self) {
          if (MoneyManager* manager = self.get()) manager->sizeTween = false;
          return;
        }
        again->engine().tweens().Scale(again->gameObject(), 1.0f, kPulseSeconds).OnComplete([self] {
          if (MoneyManager* manager = self.get()) manager->sizeTween = false;
        });
      });
}

std::size_t MoneyManager::GetPrefab() {
  while (!freeNotes_.empty()) {
    const std::size_t index = freeNotes_.top();
    freeNotes_.pop();
    GameObject* note = moneyPool[index].get();
    // A note destroyed with the parent it flew with is gone for good.
    if (note == nullptr || note->IsDestroyQueued()) continue;
    // The last flight shrank the note, so a reused one gets the template's scale back.
    note->transform().setLocalScale(prefabScale_);
    return index;
  }
  if (moneyPrefab == nullptr) {
    // A scene built without the note template: an empty note, so the money still arrives.
    moneyPool.emplace_back(engine().CreateObject("Money Note"));
    return moneyPool.size() - 1;
  }
  GameObject& created =
      engine().Instantiate(*moneyPrefab, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  if (moneyPool.empty()) prefabScale_ = created.transform().localScale();
  moneyPool.emplace_back(created);
  return moneyPool.size() - 1;
}

void MoneyManager::Transfer(std::function<void()> onComplete, glm::vec3 start, glm::vec3 end,
                            GameObject* parent, float duration, int cash) {
  const std::size_t slot = GetPrefab();
  GameObject& note = *moneyPool[slot].get();
  note.transform().SetParent(parent != nullptr ? &parent->transform() : nullptr, false);
  note.transform().setPosition(start);
  TweenRunner& tweens = engine().tweens();
  tweens.Scale(note, kNoteEndScale, duration);
  const glm::vec3 base = parent != nullptr ? parent->transform().position() : glm::vec3(0.0f);
  cashInFlight_ += cash;
  Handle<MoneyManager> self(this);
  // The callback keeps the pool index, which stays valid as moneyPool grows, and a handle to the
  // manager, so a landing after the manager is gone does nothing.
  tweens.Jump(note, end - base, kJumpPower, 1, duration, true)
      .SetEase(Ease::OutSine)
      .OnComplete([self, slot, cash, onComplete = std::move(onComplete)] {
        if (MoneyManager* manager = self.get()) manager->Land(slot, cash, onComplete);
      });
}

void MoneyManager::Land(std::size_t index, int cash, const std::function<void()>& onComplete) {
  // The index of a destroyed note is not freed again, but its cash and callback still go through
  // below.
  if (GameObject* note = moneyPool[index].get()) {
    note->transform().SetParent(nullptr, true);
    note->transform().setPosition(bounds);
    freeNotes_.push(index);
  }
  if (cash != 0) {
    // Taken off before Add, so cash that has been credited is not counted again by OnDestroy.
    cashInFlight_ -= cash;
    Add(cash);
  }
  if (onComplete) onComplete();
}

void MoneyManager::OnDestroy() {
  // The scene ends (a dive) with notes still in the air: their money is the player's all the same.
  if (cashInFlight_ == 0) return;
  if (!cheats) money = Clamped(money + cashInFlight_);
  cashInFlight_ = 0;
  Save();
}

}  // namespace sushi
