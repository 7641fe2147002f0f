/*
 * Finds what a window point hits by walking the screen canvases from the last drawn to the first.
 * FrontMost searches each tree and carries the combined group effect down with it, so that no
 * element has to climb to its root again; its first hit ends the search. Receiver then climbs from
 * that element to find the button for the press.
 */
#include "platform/ui/ui_hit.h"

#include <vector>

#include "platform/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_group.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"

namespace sushi {

namespace {

template <class T>
bool HasRaycastTarget(const GameObject& object) {
  std::vector<T*> found;
  object.GetComponents(found);
  for (const T* graphic : found) {
    if (graphic->enabled() && graphic->isRaycastTarget) return true;
  }
  return false;
}

UiButton* EnabledButton(const GameObject& object) {
  std::vector<UiButton*> buttons;
  object.GetComponents(buttons);
  for (UiButton* button : buttons) {
    if (button->enabled()) return button;
  }
  return nullptr;
}

bool TakesPresses(const GameObject& object) {
  return EnabledButton(object) != nullptr || HasRaycastTarget<UiImage>(object) ||
         HasRaycastTarget<UiText>(object);
}

// The nearest enabled button from `object` up to `root`, if it is clickable.
UiButton* Receiver(const GameObject& object, const GameObject& root) {
  for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
    if (UiButton* button = EnabledButton(t->gameObject())) {
      // An unclickable button ends the climb: its press is not passed on to a clickable button
      // further up.
      return button->IsClickable() ? button : nullptr;
    }
    if (&t->gameObject() == &root) break;
  }
  return nullptr;
}

// Front to back through `object`'s subtree: children last to first, each before its parent.
GameObject* FrontMost(GameObject& object, glm::vec2 point, UiGroup::Effect above) {
  if (!object.activeSelf()) return nullptr;
  const UiGroup::Effect here = UiGroup::Combine(above, object);
  // Nothing deeper can undo this, since a flag once off stays off and a product with 0 stays 0, so
  // the whole subtree is skipped.
  if (!here.blocksInput || here.alpha <= 0.0f) return nullptr;
  const std::vector<Transform*>& children = object.transform().children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    GameObject& child = (*it)->gameObject();
    // A canvas inside a canvas is walked in its own turn.
    if (child.GetComponent<Canvas>() != nullptr) continue;
    if (GameObject* hit = FrontMost(child, point, here)) return hit;
  }
  // Tested only after the children, so a child that sticks out of its parent's rectangle can still
  // be hit.
  const UiRect* rect = object.GetComponent<UiRect>();
  if (rect == nullptr || !TakesPresses(object)) return nullptr;
  return rect->ScreenRect().Contains(point) ? &object : nullptr;
}

}  // namespace

UiHit UiHit::At(const Engine& engine, glm::vec2 windowPoint) {
  const std::vector<Canvas*> canvases =
      Canvas::InDrawOrder(engine, Canvas::RenderMode::ScreenSpace);
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    GameObject& root = (*it)->gameObject();
    const Transform* parent = root.transform().parent();
    // Groups above the canvas count too; the walk itself adds only those from the canvas down.
    const UiGroup::Effect above =
        parent != nullptr ? UiGroup::EffectAt(parent->gameObject()) : UiGroup::Effect{};
    if (GameObject* element = FrontMost(root, windowPoint, above)) {
      return {element, Receiver(*element, root)};
    }
  }
  return {};
}

}  // namespace sushi
