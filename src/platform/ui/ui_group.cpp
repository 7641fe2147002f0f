/*
 * Folds group settings from the topmost object down: EffectAt recurses to the root, starts there
 * from full alpha with both flags on, and applies Combine at each level on the way back.
 */
#include "platform/ui/ui_group.h"

#include <algorithm>
#include <vector>

#include "platform/game_object.h"

namespace sushi {

void UiGroup::setAlpha(float value) {
  alpha_ = std::clamp(value, 0.0f, 1.0f);
}

UiGroup::Effect UiGroup::EffectAt(const GameObject& object) {
  const Transform* parent = object.transform().parent();
  const Effect above = parent != nullptr ? EffectAt(parent->gameObject()) : Effect{};
  return Combine(above, object);
}

UiGroup::Effect UiGroup::Combine(Effect above, const GameObject& object) {
  std::vector<UiGroup*> groups;
  object.GetComponents(groups);
  for (const UiGroup* group : groups) {
    if (!group->enabled()) continue;
    // An alpha of 0.5 above and 0.4 here gives 0.2.
    above.alpha *= group->alpha_;
    above.isInteractable = above.isInteractable && group->isInteractable;
    above.blocksInput = above.blocksInput && group->blocksInput;
  }
  return above;
}

}  // namespace sushi
