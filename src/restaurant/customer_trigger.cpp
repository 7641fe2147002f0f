/*
 * Moves the served food from the table to the customer's hand and then makes it vanish, both
 * through scale tweens. `Consume` works on the `product` handle that `Grab` stored, so without a
 * successful `Grab` it does nothing.
 */
#include "restaurant/customer_trigger.h"

#include "platform/engine.h"
#include "restaurant/customer.h"

namespace sushi {

namespace {

constexpr float kPopScale = 0.8f;
constexpr float kPopSeconds = 0.15f;
constexpr float kConsumeSeconds = 0.25f;

}  // namespace

void CustomerTrigger::Grab() {
  const Customer* owner = customer.get();
  product = owner != nullptr ? owner->product : Handle<GameObject>();
  GameObject* food = product.get();
  if (food == nullptr) return;
  Transform& at = food->transform();
  if (GameObject* hand = point.get()) at.SetParent(&hand->transform(), false);
  at.setLocalPosition(glm::vec3(0.0f));
  at.setLocalEulerAngles(glm::vec3(0.0f));
  // The counter serves the food at a reduced scale; full size is restored before the pop takes it
  // to 0.8 and back to 1.
  at.setLocalScale(glm::vec3(1.0f));
  TweenRunner& tweens = engine().tweens();
  tweens.Kill(*food, false);
  Handle<GameObject> popped = product;
  tweens.Scale(*food, kPopScale, kPopSeconds).OnComplete([popped] {
    if (GameObject* back = popped.get()) back->engine().tweens().Scale(*back, 1.0f, kPopSeconds);
  });
}

void CustomerTrigger::Consume() {
  GameObject* food = product.get();
  if (food == nullptr) return;
  TweenRunner& tweens = engine().tweens();
  // A pop still running would go on changing the same scale and work against the shrinking.
  tweens.Kill(*food, false);
  Handle<GameObject> eaten = product;
  tweens.Scale(*food, 0.0f, kConsumeSeconds).OnComplete([eaten] {
    GameObject* gone = eaten.get();
    if (gone == nullptr) return;
    gone->engine().tweens().Kill(*gone, false);
    gone->engine().Destroy(*gone);
  });
}

}  // namespace sushi
