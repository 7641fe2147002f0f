/*
 * Each late frame takes the first listed field that is being paid and not yet bought, writes what
 * it still owes into the label and moves the notice to the payer's place on the screen. With no
 * such field the group's alpha goes to 0 and the text and position stay as they were.
 */
#include "economy/price_notice.h"

#include <algorithm>

#include <fmt/format.h>

#include "actors/unit.h"
#include "economy/payment_field.h"
#include "economy/purchaser.h"
#include "platform/camera/camera.h"
#include "platform/engine.h"
#include "platform/ui/ui_group.h"
#include "platform/ui/ui_text.h"

namespace sushi {

void PriceNotice::LateUpdate() {
  const Purchaser* buyer = purchaser.get();
  const Unit* payer = buyer != nullptr ? buyer->unit.get() : nullptr;
  const PaymentField* paying = nullptr;
  if (payer != nullptr) {
    for (const Handle<PaymentField>& entry : buyer->purchaseList) {
      const PaymentField* field = entry.get();
      if (field != nullptr && field->payState() && !field->purchased()) {
        paying = field;
        break;
      }
    }
  }
  Show(paying != nullptr);
  if (paying == nullptr) return;
  if (UiText* line = label.get()) {
    // Clamped at 0: a cost of 100 with 120 paid reads "$0", not "$-20".
    line->text = fmt::format("${0}", std::max(paying->cost - paying->paidCash(), 0));
  }
  if (!cam) cam = Handle<Camera>(Camera::Main(engine()));
  if (const Camera* camera = cam.get()) {
    // A paying field is found only through a non-null payer, so `payer` needs no check here.
    const glm::vec3 screen = camera->WorldToScreenPoint(payer->transform().position() + offset,
                                                        engine().input().screenSize());
    transform().setPosition({screen.x, screen.y, 0.0f});
  }
}

void PriceNotice::Show(bool shown) {
  if (shown == isShown_) return;
  isShown_ = shown;
  if (UiGroup* display = group.get()) display->setAlpha(shown ? 1.0f : 0.0f);
}

}  // namespace sushi
