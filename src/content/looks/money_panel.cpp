/*
 * Lays out the balance panel and creates the MoneyManager that drives its label. The panel hangs
 * under the canvas, while the manager gets an object of its own with no parent and reaches the
 * label through a handle. Both take the opening sum from the same settings, so label and balance
 * agree from the start.
 */
#include "content/looks/money_panel.h"

#include "content/level/money_section.h"
#include "content/looks/ui_builder.h"
#include "economy/money_manager.h"
#include "platform/engine.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"

namespace sushi {

namespace {

// In reference pixels, at the top of the screen between the fish counter and the upgrades.
constexpr glm::vec2 kMoneyPanelSize{330.0f, 100.0f};
constexpr float kPanelTop = -40.0f;
constexpr float kIconSize = 76.0f;
constexpr float kTextSize = 64.0f;

}  // namespace

MoneyManager& BuildMoneyBalance(GameObject& canvas, const MoneySettings& settings) {
  // The offset goes to the panel's centre: -40 - 100 / 2 = -90, which leaves the top edge 40 below
  // the top of the screen.
  UiRect& panel = ui::Rect(canvas, kMoneyPanelName, {0.5f, 1.0f},
                           {0.0f, kPanelTop - kMoneyPanelSize.y * 0.5f}, kMoneyPanelSize);
  ui::Image(panel, settings.panelColor).isRaycastTarget = false;
  // Centres the icon in the panel's height, (100 - 76) / 2 = 12, and the same 12 serves as the
  // margin at the left, between icon and label, and at the right.
  const float inset = (kMoneyPanelSize.y - kIconSize) * 0.5f;
  UiRect& icon = ui::Rect(panel.gameObject(), kMoneyIconName, {0.0f, 0.5f},
                          {inset + kIconSize * 0.5f, 0.0f}, glm::vec2(kIconSize));
  ui::Image(icon, settings.iconColor, "coin").isRaycastTarget = false;
  // The label pulses about its own centre: its rectangle is just the digits' room.
  const float left = inset * 2.0f + kIconSize;
  // With the numbers above, left is 24 + 76 = 100 and the room is 330 - 100 - 12 = 218 wide, so
  // the label's centre lies at 100 + 109 = 209.
  const glm::vec2 room{kMoneyPanelSize.x - left - inset, kMoneyPanelSize.y};
  UiRect& label = ui::Rect(panel.gameObject(), kMoneyTextName, {0.0f, 0.5f},
                           {left + room.x * 0.5f, 0.0f}, room);
  UiText& text = ui::Text(label, std::to_string(settings.money), kTextSize, settings.textColor);

  MoneyManager& balance = canvas.engine().CreateObject(kMoneyName).AddComponent<MoneyManager>();
  balance.cheats = settings.cheats;
  balance.money = settings.money;
  balance.stackCash = settings.stackCash;
  balance.bounds = settings.bounds;
  balance.moneyPrefab = settings.notePrefab;
  balance.moneyText = Handle<UiText>(text);
  return balance;
}

}  // namespace sushi
