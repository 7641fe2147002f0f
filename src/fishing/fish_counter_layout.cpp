/*
 * Places only the rows added since the last pass: with two laid out, a third (index 2) goes to y =
 * -168 at the default height.
 */
#include "fishing/fish_counter_layout.h"

#include "platform/game_object.h"
#include "platform/ui/ui_rect.h"

namespace sushi {

void FishCounterLayout::LateUpdate() {
  const auto& rows = transform().children();
  if (rows.size() == laidOut_) return;
  for (std::size_t i = laidOut_; i < rows.size(); ++i) {
    if (UiRect* rect = rows[i]->gameObject().GetComponent<UiRect>()) {
      rect->setAnchoredPosition({0.0f, -rowHeight * static_cast<float>(i)});
    }
  }
  laidOut_ = rows.size();
}

}  // namespace sushi
