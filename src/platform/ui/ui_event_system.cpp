/*
 * Turns the input's pointer events into button callbacks and joystick calls. A press in progress
 * is an entry in presses_, found by pointer id: Down adds it, Move looks it up, and Up, a repeated
 * Down or OnDisable takes it out before Release notifies its target. Handlers can change presses_
 * while they run, so no iterator into it is used after a callback. Targets are kept as handles and
 * checked for null at each event.
 */
#include "platform/ui/ui_event_system.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/joystick.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_hit.h"

namespace sushi {

void UiEventSystem::Update() {
  Input& input = engine().input();
  if (input.pointerEvents().empty()) return;
  const std::vector<PointerEvent> events = input.TakePointerEvents();
  // A canvas updating after this component would still have last frame's fit.
  for (Canvas* canvas : Canvas::InDrawOrder(engine(), Canvas::RenderMode::ScreenSpace)) {
    canvas->Refresh();
  }
  for (const PointerEvent& event : events) {
    switch (event.type) {
      case PointerEvent::Type::Down:
        Down(event);
        break;
      case PointerEvent::Type::Move:
        Move(event);
        break;
      case PointerEvent::Type::Up:
        Up(event);
        break;
    }
  }
}

void UiEventSystem::OnDisable() {
  // Taken first: the up handlers may press or release more.
  const std::vector<Press> held = std::move(presses_);
  presses_.clear();
  for (const Press& press : held) Release(press, false);
}

void UiEventSystem::Down(const PointerEvent& event) {
  // A second down without an up: the first press ended unseen, and clicks nothing.
  if (const auto earlier = Find(event.id); earlier != presses_.end()) {
    const Press press = *earlier;
    presses_.erase(earlier);
    Release(press, false);
  }
  const UiHit hit = UiHit::At(engine(), event.position);
  if (hit.button != nullptr) {
    // Recorded before the handlers run, so that one which disables this component has the press
    // released by OnDisable.
    presses_.push_back({event.id, Handle<UiButton>(hit.button), {}});
    hit.button->onPointerDown.Invoke();
    return;
  }
  // A swallowed press leaves no entry, so the later moves and the up of that pointer do nothing.
  if (hit.element != nullptr) return;
  Joystick* stick = Target();
  if (stick != nullptr && stick->PointerDown(event.id, event.position)) {
    presses_.push_back({event.id, {}, Handle<Joystick>(stick)});
  }
}

void UiEventSystem::Move(const PointerEvent& event) {
  const auto press = Find(event.id);
  if (press == presses_.end()) return;
  if (Joystick* stick = press->joystick.get()) stick->PointerMove(event.id, event.position);
  UiButton* button = press->button.get();
  if (button == nullptr || press->hasLeftButton) return;
  if (UiHit::At(engine(), event.position).button == button) return;
  // Set before the handlers, which may change presses_ and invalidate `press`. It also keeps the
  // exit to one per press when the finger comes back and slides off again.
  press->hasLeftButton = true;
  button->onPointerExit.Invoke();
}

void UiEventSystem::Up(const PointerEvent& event) {
  const auto found = Find(event.id);
  if (found == presses_.end()) return;
  const Press press = *found;
  // Removed before Release, or an up handler that disables this component would have the same
  // press released twice.
  presses_.erase(found);
  // Where the finger lifts decides the click, before the up handlers change anything.
  const bool isOverButton =
      press.button && UiHit::At(engine(), event.position).button == press.button.get();
  Release(press, isOverButton);
}

void UiEventSystem::Release(const Press& press, bool isClick) {
  if (Joystick* stick = press.joystick.get()) stick->PointerUp(press.pointerId);
  UiButton* button = press.button.get();
  if (button == nullptr) return;
  button->onPointerUp.Invoke();
  // Asked again after the up handlers, which may have locked or disabled the button.
  if (isClick && button->IsClickable()) button->onClick.Invoke();
}

Joystick* UiEventSystem::Target() const {
  // A joystick that is set but inactive takes no presses; the search below is not a fallback for
  // it.
  if (Joystick* set = joystick.get()) return set->isActiveAndEnabled() ? set : nullptr;
  for (Joystick* stick : engine().FindObjectsOfType<Joystick>()) {
    if (stick->enabled()) return stick;
  }
  return nullptr;
}

std::vector<UiEventSystem::Press>::iterator UiEventSystem::Find(int pointerId) {
  return std::find_if(presses_.begin(), presses_.end(),
                      [pointerId](const Press& p) { return p.pointerId == pointerId; });
}

}  // namespace sushi
