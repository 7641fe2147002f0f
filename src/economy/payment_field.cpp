/*
 * Runs a floor patch that is bought by a stream of small payments. Start restores a stored
 * purchase or partial payment, then Availability waits for the tree parents before opening the
 * field. While setPayState keeps a stream on, Update decides when a payment is due and how large
 * it may be, and Pay moves the money from the balance into the field. Once the paid amount reaches
 * the price, Pay calls Purchase, which switches the builds on, tells the listeners and stores the
 * result. The flags for available, paying and purchased gate each of these steps.
 */
#include "economy/payment_field.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "actors/player.h"
#include "core/game_manager.h"
#include "core/instance.h"
#include "core/saturating.h"
#include "core/save_instance.h"
#include "economy/money_manager.h"
#include "platform/camera/camera.h"
#include "platform/engine.h"
#include "platform/store/store.h"
#include "platform/trigger/trigger_volume.h"
#include "platform/ui/ui_group.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"

namespace sushi {

namespace {

constexpr float kNoteSeconds = 0.4f;
constexpr glm::vec3 kAbovePlayer{0.0f, 1.0f, 0.0f};
// How far from the centre toward the camera the notes land, as a share of the patch's smaller
// side: the payer stands on the centre, and the body hides the patch behind it.
constexpr float kNoteLead = 0.3f;
constexpr float kRiseDepth = 1.5f;
constexpr float kRiseSeconds = 0.2f;
constexpr float kShrinkSeconds = 0.5f;

}  // namespace

// Pacing -------------------------------------------------------------------------------------

float PaymentFieldSettings::PaymentProcess::life(double streamStart, double now) const {
  // Gives 0 at the stream's start, 0.5 after 1.5 of 3 seconds and 2 after 6. The times are
  // subtracted as doubles, so a long-running clock costs no precision before the narrowing to
  // float.
  return static_cast<float>((now - streamStart) / static_cast<double>(lifespan));
}

float PaymentFieldSettings::PaymentProcess::calcucate(glm::vec2 a, double streamStart,
                                                      double now) const {
  // With the default _rate the interval is 0.15 seconds at 1.5 seconds and reaches 0 at 6; past
  // that it is negative, and Update pays on every frame.
  return a.x + (a.y - a.x) * life(streamStart, now);
}

int PaymentFieldSettings::PaymentProcess::amount(double streamStart, double now) const {
  // The curve keeps growing while the player stands there: held within an int, however long.
  const double value = std::trunc(static_cast<double>(calcucate(_amount, streamStart, now)));
  // A `lifespan` of 0 gives 0 / 0 at the very start of a stream. The clamp would let NaN through,
  // and converting NaN to int is undefined.
  if (std::isnan(value)) return 0;
  return static_cast<int>(std::clamp(value, -2147483648.0, 2147483647.0));
}

float PaymentFieldSettings::PaymentProcess::calculateScale(double streamStart, double now) const {
  // With the default radius of 0.025 the scale starts at 0.9875 and swings between 0.9625 and
  // 1.0125.
  return 1.0f - radius * 0.5f +
         radius * std::sin(life(streamStart, now) * scaleSpeed(streamStart, now));
}

// Keys and properties ------------------------------------------------------------------------

std::string PaymentField::PurchaseKey(int id) {
  return fmt::format("purchase{0}", id);
}

std::string PaymentField::PaymentKey(int id) {
  return fmt::format("purchase{0}_payment", id);
}

int PaymentField::SaveId() const {
  const SaveInstance* id = saveInstance.get();
  return id != nullptr ? id->id : 0;
}

double PaymentField::Now() const {
  return engine().clock().time();
}

void PaymentField::setState(bool value) {
  _st = value && !_pr;
}

void PaymentField::setPurchased(bool value) {
  _pr = value;
  for (const Handle<GameObject>& build : builds) {
    if (GameObject* object = build.get()) object->SetActive(value);
  }
  for (const Handle<GameObject>& before : preObjects) {
    if (GameObject* object = before.get()) object->SetActive(!value);
  }
  if (value) _st = false;
}

void PaymentField::setPayState(bool value) {
  // A call that repeats the current state returns below without touching `anchor`, so a running
  // stream keeps its quickened pace. An unavailable or purchased field turns any request into
  // false.
  const bool v = value && !_pr && _st;
  if (v == _ps) return;
  _ps = v;
  if (!v) return;
  anchor = Now();
  // The first payment is due on the first frame after the stream starts.
  payTime = anchor - static_cast<double>(process._rate.x);
}

void PaymentField::setPaidCash(int value) {
  _pc = value;
  if (UiImage* fill = fillImage.get()) {
    // With a cost of 150 and 60 paid, the fill is 0.4 and the label reads $90. A cost of 0 counts
    // as full, which also avoids the division.
    fill->setFillAmount(cost > 0 ? static_cast<float>(value) / static_cast<float>(cost) : 1.0f);
  }
  if (UiText* label = costText.get()) {
    label->text = fmt::format("${0}", cost - std::clamp(value, 0, std::max(cost, 0)));
  }
}

void PaymentField::SetDisplayAlpha(float value) {
  if (UiGroup* display = group.get()) display->setAlpha(value);
}

// First frame and every frame ----------------------------------------------------------------

void PaymentField::Start() {
  if (!saveInstance) {
    engine().log().LogError(
        fmt::format("Payment field \"{0}\" has no save id: its payments and purchase are kept "
                    "under id 0",
                    gameObject().name()),
        &gameObject());
  }
  _st = false;
  // Switches the builds off and the preObjects on before the store is read, so a restored purchase
  // starts from the unbought state.
  setPurchased(false);
  const bool hasStore = engine().hasStore();
  if (hasStore && engine().store().GetInt(PurchaseKey(SaveId())) == 1) {
    Purchase(true);
  } else {
    SetDisplayAlpha(0.0f);
  }
  setPaidCash(hasStore ? engine().store().GetInt(PaymentKey(SaveId())) : 0);
  // Shows the balance, and buys the field now if what was paid already covers the price.
  Pay(0);
  UpdateField();
  StartRoutine(Availability());
}

Routine PaymentField::Availability() {
  // Parents are waited for one after another, in any order of purchase, and one that no longer
  // exists does not hold the field back. The loop keeps references into treeParents across frames,
  // so the list must not change while it waits.
  for (const Handle<PaymentField>& parent : treeParents) {
    while (parent && !parent->purchased()) co_await NextFrame{};
  }
  setState(!_pr);
  // Start may have bought the field already; it then ends here, without showing the price or
  // reporting the field as available.
  if (_pr) co_return;
  SetDisplayAlpha(1.0f);
  if (engine().events().IsOn()) engine().events().Emit("field.available", {{"id", SaveId()}});
}

void PaymentField::Update() {
  const double now = Now();
  if (GameObject* pulse = pivot.get()) {
    pulse->transform().setLocalScale(glm::vec3(_ps ? process.calculateScale(anchor, now) : 1.0f));
  }
  if (!_st || !_ps || _pr) return;
  // At most one payment is made per frame, however long the frame took, because Pay restarts the
  // interval from the current time.
  if (now - payTime <= static_cast<double>(process.rate(anchor, now))) return;
  const GameManager* hub = GameManager::Singleton.get();
  const MoneyManager* balance = hub != nullptr ? hub->money.get() : nullptr;
  // The curve's amount is cut to the balance and then to what is owed: 8 from the curve with a
  // balance of 5 and 3 owed pays 3. With no money left the result is 0, and Pay then ends the
  // stream.
  int payment = std::max(process.amount(anchor, now), 0);
  payment = std::min(payment, balance != nullptr ? balance->money : 0);
  // A hand-edited save may hold any paid amount, so what is owed may pass an int.
  const int owed = SaturatingInt(static_cast<long long>(cost) - _pc);
  payment = std::max(std::min(payment, owed), 0);
  Pay(payment);
}

// Paying and buying --------------------------------------------------------------------------

void PaymentField::Pay(int amount) {
  // An empty balance ends the stream; the player walks and stops again to restart it.
  if (amount <= 0 && _ps) _ps = false;
  const GameManager* hub = GameManager::Singleton.get();
  MoneyManager* balance = hub != nullptr ? hub->money.get() : nullptr;
  // Pay takes the amount as given; the limits are applied in Update, so another caller must keep
  // within the balance and the price itself. An amount of 0 still refreshes the label and stores
  // the balance.
  if (balance != nullptr) balance->Add(-amount);
  if (balance != nullptr && amount > 0) balance->onMoneyAt.Invoke(-amount, transform().position());
  setPaidCash(_pc + amount);
  // The payment that completes the price skips the branch below: no note flies, and the partial
  // amount is not stored, since Purchase deletes its key.
  if (_pc >= cost) {
    Purchase(false);
  } else if (amount > 0) {
    const Player* payer = hub != nullptr ? hub->player.get() : nullptr;
    if (balance != nullptr && payer != nullptr) {
      const float reach = process.moneyPointRadius;
      const float rx = engine().random().Range(-reach, reach);
      const float rz = engine().random().Range(-reach, reach);
      // The note carries no cash and no callback, because the money has already moved above; it is
      // only for show.
      balance->Transfer(nullptr, payer->transform().position() + kAbovePlayer,
                        NoteLanding() + glm::vec3(rx, 0.0f, rz), nullptr, kNoteSeconds);
    }
    if (engine().hasStore()) engine().store().SetInt(PaymentKey(SaveId()), _pc);
    // The chime climbs an octave as the field fills.
    engine().audio().Play("pay", 1.0f, 1.0f + static_cast<float>(_pc) / static_cast<float>(cost));
  }
  payTime = Now();
}

glm::vec3 PaymentField::NoteLanding() const {
  const glm::vec3 centre = transform().position();
  const Camera* camera = Camera::Main(engine());
  if (camera == nullptr) return centre;
  glm::vec3 toward = -camera->transform().forward();
  toward.y = 0.0f;
  const float length = glm::length(toward);
  // A camera looking straight down leaves almost nothing once the height is removed, and dividing
  // by that length would give a meaningless direction.
  if (length < 1e-4f) return centre;
  return centre + toward / length * (kNoteLead * std::min(field.x, field.y));
}

void PaymentField::Purchase(bool isAuto) {
  if (_pr) return;
  // Set before any listener runs, so `purchased()` is already true for them and a nested call
  // returns at the check above. It also switches the builds on before they are raised.
  setPurchased(true);
  _ps = false;
  onPurchase.Invoke(isAuto);
  if (isAuto) {
    SetDisplayAlpha(0.0f);
  } else {
    engine().audio().Play("purchase");
    RaiseBuilds();
    engine().tweens().Scale(gameObject(), 0.0f, kShrinkSeconds);
  }
  // After a live purchase the builds are active here but have only begun to rise, so listeners
  // should not rely on their final positions.
  onBuildsShown.Invoke();
  if (engine().hasStore()) {
    engine().store().SetInt(PurchaseKey(SaveId()), 1);
    engine().store().DeleteKey(PaymentKey(SaveId()));
  }
  if (Instance* instance = Instance::Singleton.get(); instance != nullptr && fish != nullptr) {
    std::vector<const Prefab*>& kinds = instance->availableFish;
    // Restoring a stored purchase comes through here as well, so the search keeps a template from
    // being listed twice.
    if (std::find(kinds.begin(), kinds.end(), fish) == kinds.end()) kinds.push_back(fish);
  }
  if (engine().events().IsOn()) {
    engine().events().Emit("field.purchased", {{"id", SaveId()}, {"auto", isAuto}});
  }
}

void PaymentField::RaiseBuilds() {
  TweenRunner& tweens = engine().tweens();
  if (!builds.empty()) engine().audio().Play("build");
  for (const Handle<GameObject>& build : builds) {
    GameObject* object = build.get();
    if (object == nullptr) continue;
    // Read before the drop, as it is where the tween must end. A second call during the rise would
    // take a lowered position for the resting one; the early return in Purchase prevents that.
    const glm::vec3 rest = object->transform().position();
    object->transform().setPosition(rest - glm::vec3(0.0f, kRiseDepth, 0.0f));
    tweens.Move(*object, rest, kRiseSeconds);
  }
}

// Called once from Start. Code that changes `field` afterwards must call it again, or the trigger
// volume and canvas keep the old size while NoteLanding already uses the new one.
void PaymentField::UpdateField() {
  if (TriggerVolume* volume = box.get()) {
    volume->SetBox({glm::vec3(0.0f, 0.5f, 0.0f), glm::vec3(field.x, 1.0f, field.y)});
  }
  if (UiRect* rect = canvas.get()) rect->setSizeDelta(field);
}

}  // namespace sushi
