/*
 * Builds the fish counter's screen panel from the level's settings: a backdrop, an icon, a
 * capacity label and an empty group for rows. The objects come first and the FishCounter component
 * last, because it is handed handles to the label and the rows' group. The returned struct also
 * gives the icon's object, the point caught fish fly to.
 */
#include "content/looks/fish_counter_panel.h"

#include "content/looks/player_templates.h"
#include "content/looks/ui_builder.h"
#include "fishing/fish_counter.h"
#include "fishing/fish_counter_layout.h"
#include "platform/engine.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"

namespace sushi {

namespace {

constexpr glm::vec2 kFishPanelSize{260.0f, 96.0f};

// Anchors and pivot all sit at the top-left corner, so `position` runs from the parent's corner to
// the object's own, with negative y going down. The rows' group, at y -96 - 8 = -104, therefore
// starts 8 below the panel's bottom edge.
UiRect& TopLeft(GameObject& parent, const char* name, glm::vec2 position, glm::vec2 size) {
  UiRect& rect = parent.engine().CreateObject(name, &parent).AddComponent<UiRect>();
  rect.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
  rect.setPivot({0.0f, 1.0f});
  rect.setSizeDelta(size);
  rect.setAnchoredPosition(position);
  return rect;
}

}  // namespace

FishCounterPanel BuildFishCounterPanel(GameObject& canvas, const PlayerContent& content) {
  const FishCounterSettings& data = content.fishCounter();
  UiRect& panel = TopLeft(canvas, kFishCounterName, data.position, kFishPanelSize);
  ui::Image(panel, data.panelColor).isRaycastTarget = false;

  UiRect& icon =
      ui::Rect(panel.gameObject(), kFishCounterPointName, {0.0f, 0.5f},
               {kFishPanelSize.y * 0.5f + 4.0f, 0.0f}, glm::vec2(kFishPanelSize.y - 16.0f));
  ui::Image(icon, data.iconColor, "fish").isRaycastTarget = false;
  UiRect& label = ui::Rect(panel.gameObject(), "Capacity", {0.0f, 0.5f},
                           {kFishPanelSize.y + 70.0f, 0.0f}, {150.0f, kFishPanelSize.y - 10.0f});
  UiText& capacity = ui::Text(label, "0/0", 56.0f, data.textColor);
  capacity.horizontalAlign = UiText::HorizontalAlign::Left;

  // The rows hang below the panel.
  UiRect& rows =
      TopLeft(panel.gameObject(), "Rows", {0.0f, -kFishPanelSize.y - 8.0f}, {0.0f, 0.0f});
  // The row template takes its height from this same setting (less 8), so spacing and row size
  // change together.
  rows.gameObject().AddComponent<FishCounterLayout>().rowHeight = data.rowHeight;

  FishCounter& counter = panel.gameObject().AddComponent<FishCounter>();
  counter.parent = Handle<GameObject>(rows.gameObject());
  // A plain pointer into `content`, not a copy: `content` must outlive the counter.
  counter.item = &content.fishCounterRowTemplate;
  counter.capacityText = Handle<UiText>(capacity);
  return {&counter, &icon.gameObject()};
}

}  // namespace sushi
