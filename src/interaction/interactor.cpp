/*
 * Turns the actor's walking and stopping into releasing and taking zones. The trigger callbacks
 * keep the list of zones in reach; a stop goes through RequestAssigment, AssignWait and the
 * routine WaitToTake to Assign, and setCurrent makes the change itself. Walking calls setCurrent
 * with null, which also empties _waiting, so a wait still running ends without taking anything.
 * While a zone is taken, Update copies its progress to the bar.
 */
#include "interaction/interactor.h"

#include <algorithm>
#include <cctype>

#include "actors/unit.h"
#include "core/game_manager.h"
#include "core/instance.h"
#include "interaction/interact_bar.h"
#include "interaction/interact_notice.h"
#include "interaction/interactive.h"
#include "platform/engine.h"
#include "platform/trigger/trigger_volume.h"
#include "platform/ui/canvas.h"

namespace sushi {

namespace {

constexpr float kSlideSeconds = 0.1f;

// Waits while the zone runs for someone or the actor walks; then takes it if it is still the
// zone waited for. Its first step runs inside the call that starts it.
Routine WaitToTake(Interactor& side, Handle<Interactive> zone) {
  for (;;) {
    // Looked up anew after each frame, since the zone may be destroyed while the routine is
    // suspended.
    const Interactive* waited = zone.get();
    if (waited == nullptr) co_return;
    const Unit* actor = side.unit.get();
    if (!waited->state() && !(actor != nullptr && actor->move)) break;
    co_await NextFrame{};
  }
  if (side.IsWaitingFor(zone)) side.Assign(zone.get());
}

}  // namespace

void Interactor::Start() {
  Handle<Interactor> self(this);
  if (Unit* actor = unit.get()) {
    actor->onMoveChange.Subscribe([self](bool walking) {
      Interactor* side = self.get();
      if (side == nullptr) return;
      if (walking) {
        side->setCurrent(nullptr);
      } else {
        side->RequestAssigment();
      }
    });
  }
  const GameManager* hub = GameManager::Singleton.get();
  Canvas* canvas = hub != nullptr ? hub->canvas.get() : nullptr;
  if (_bar != nullptr && canvas != nullptr) {
    GameObject& made = engine().Instantiate(*_bar, &canvas->gameObject());
    if (InteractBar* shown = made.GetComponent<InteractBar>()) {
      bar = Handle<InteractBar>(shown);
      shown->Init(gameObject(), std::nullopt);
    }
  }
  if (_notice != nullptr && canvas != nullptr) {
    GameObject& made = engine().Instantiate(*_notice, &canvas->gameObject());
    if (InteractNotice* told = made.GetComponent<InteractNotice>()) {
      notice = Handle<InteractNotice>(told);
      told->Init(gameObject());
    }
  }
  // Comes after the notice is made, so that the notice starts out with an empty text.
  setCurrent(nullptr);
}

void Interactor::Update() {
  const Interactive* zone = current();
  InteractBar* shown = bar.get();
  if (zone != nullptr && shown != nullptr) shown->setFillAmount(zone->progress());
}

// Zones in reach -----------------------------------------------------------------------------

void Interactor::OnTriggerEnter(TriggerVolume& other) {
  Interactive* zone = other.gameObject().GetComponent<Interactive>();
  if (zone == nullptr || engine().clock().sceneTime() <= kStartGraceSeconds) return;
  interactives.insert(interactives.begin(), Handle<Interactive>(zone));
}

void Interactor::OnTriggerExit(TriggerVolume& other) {
  Interactive* zone = other.gameObject().GetComponent<Interactive>();
  if (zone == nullptr) return;
  const auto found =
      std::find_if(interactives.begin(), interactives.end(),
                   [zone](const Handle<Interactive>& each) { return each.Is(zone); });
  if (found == interactives.end()) return;
  // One entry goes per exit, so a zone entered through two colliders stays in the list until the
  // second exit.
  interactives.erase(found);
  // Leaving a zone that is neither taken nor waited for disturbs nothing. Otherwise the next in
  // line is asked for: with B, A in the list, leaving B starts a wait for A.
  if (_cr.Is(zone) || _waiting.Is(zone)) {
    setCurrent(nullptr);
    RequestAssigment();
  }
}

// Taking zones -------------------------------------------------------------------------------

void Interactor::setCurrent(Interactive* zone) {
  // The old zone still has its callback here, so its release hides the bar before the new zone
  // takes over.
  if (Interactive* old = _cr.get()) old->Assign(nullptr);
  if (zone != nullptr) {
    Handle<Interactor> self(this);
    Handle<Interactive> shownFor(zone);
    zone->onStateChange = [self, shownFor](bool value) {
      const Interactor* side = self.get();
      const Interactive* z = shownFor.get();
      InteractBar* shown = side != nullptr ? side->bar.get() : nullptr;
      if (shown != nullptr) shown->setState(z != nullptr && z->bar && value);
    };
  }
  _cr = Handle<Interactive>(zone);
  _waiting = _cr;
  // Needs the callback above in place, as a successful start reports its state at once. The
  // refusal is read afterwards because this call sets it.
  if (zone != nullptr) zone->Assign(unit.get());
  if (InteractNotice* told = notice.get()) told->Show(zone != nullptr ? zone->refusal() : "");
}

void Interactor::RequestAssigment() {
  // Dead handles go first, since the front one is dereferenced below.
  std::erase_if(interactives, [](const Handle<Interactive>& each) { return !each; });
  if (!interactives.empty()) AssignWait(*interactives.front());
}

void Interactor::AssignWait(Interactive& zone) {
  // Set before the routine starts: with an idle zone and a standing actor, its first step already
  // compares against this.
  _waiting = Handle<Interactive>(zone);
  StartRoutine(WaitToTake(*this, _waiting));
}

void Interactor::Assign(Interactive* zone) {
  Unit* actor = unit.get();
  if (actor == nullptr || !actor->control()) return;
  setCurrent(zone);
  if (zone == nullptr) return;
  const Transform& spot = zone->transform();
  // The slide happens even when the zone refused to start.
  actor->Transform(spot.position(), spot.eulerAngles(), kSlideSeconds);
}

void Interactor::Do(const std::string& eventTag, const ReturnStruct& rs) {
  std::string lowered = eventTag;
  std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (lowered != "dive") {
    engine().log().LogError("Unknown event tag \"" + eventTag + "\"");
    return;
  }
  // Stored first, so that the record is in place when the dive starts.
  if (Instance* instance = Instance::Singleton.get()) instance->returnStruct = rs;
  if (Unit* actor = unit.get()) actor->Dive();
}

}  // namespace sushi
