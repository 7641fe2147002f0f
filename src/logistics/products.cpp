/*
 * Takes a pooled copy of a product's model, lets it jump between two points and returns it to the
 * pool before telling the caller. Send forwards to the registered instance.
 */
#include "logistics/products.h"

#include "logistics/visual_pool.h"
#include "platform/engine.h"

namespace sushi {

namespace {

constexpr float kJumpPower = 1.0f;

}  // namespace

Handle<Products> Products::Singleton;

void Products::Awake() {
  if (!Singleton) Singleton = Handle<Products>(this);
}

void Products::Transfer(const ProductObject* product, std::function<void()> onComplete,
                        glm::vec3 start, glm::vec3 end, float duration) {
  if (product == nullptr) return;
  // A product without a model completes at once, inside the call, so the caller's own records must
  // be ready before it calls.
  if (product->prefab == nullptr) {
    if (onComplete) onComplete();
    return;
  }
  Engine& e = engine();
  const Prefab& model = *product->prefab;
  GameObject& copy = VisualPool::Take(e, model, nullptr);
  copy.transform().setPosition(start);
  Handle<GameObject> flying(copy);
  // The engine and the model are captured by reference, so both must outlive the flight. The copy
  // is held by handle, and the callback runs even if the copy is gone.
  e.tweens()
      .Jump(copy, end, kJumpPower, 1, duration)
      .OnComplete([&e, &model, flying, onComplete = std::move(onComplete)] {
        if (GameObject* landed = flying.get()) VisualPool::Give(e, model, *landed);
        if (onComplete) onComplete();
      });
}

void Products::Send(const ProductObject* product, std::function<void()> onComplete, glm::vec3 start,
                    glm::vec3 end, float duration) {
  if (product == nullptr) return;
  if (Products* player = Singleton.get()) {
    player->Transfer(product, std::move(onComplete), start, end, duration);
  } else if (onComplete) {
    onComplete();
  }
}

}  // namespace sushi
