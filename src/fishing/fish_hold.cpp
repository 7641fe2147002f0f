// The fish hold's operations of the game instance: the caught fish, oldest first, announced on
// every change, and the small icon that flies from the player to the fish counter for each catch.

#include <algorithm>

#include "actors/player.h"
#include "core/game_manager.h"
#include "core/instance.h"
#include "core/tools.h"
#include "fishing/fish_item.h"
#include "platform/camera/camera.h"
#include "platform/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_image.h"

namespace sushi {

namespace {

constexpr double kIconDelaySeconds = 0.1;
constexpr float kIconGrowSeconds = 0.1f;
constexpr float kIconJumpSeconds = 0.3f;
constexpr float kIconJumpPower = 1.0f;
constexpr float kIconShrinkSeconds = 0.2f;

// Where the player stands on the screen; the canvas origin without a player or a main camera.
glm::vec3 PlayerOnScreen(Engine& engine, const GameManager& hub) {
  const Player* player = hub.player.get();
  const Camera* camera = Camera::Main(engine);
  if (player == nullptr || camera == nullptr) return glm::vec3(0.0f);
  const glm::vec3 screen =
      camera->WorldToScreenPoint(player->transform().position(), engine.input().screenSize());
  return {screen.x, screen.y, 0.0f};
}

}  // namespace

// Appends without checking the capacity, so a caller that must respect it asks IsFull first. The
// list keeps the address of `fish`, which has to outlive its stay in the hold.
void Instance::Add(const FishObject& fish) {
  fishList.push_back(&fish);
  HoldChanged();
  // Asked after the push, so the catch that fills the hold already plays "hold_full": with a
  // capacity of 5, the fifth fish does.
  engine().audio().Play(IsFull(0) ? "hold_full" : "fish");
  const FishObject* caught = &fish;
  StartRoutine(
      Tools::WaitAndInvokeCoroutine([this, caught] { FishCollectUI(*caught); }, kIconDelaySeconds));
}

// True as soon as `add` more fish would reach the capacity, not only pass it: with 8 held of 10,
// IsFull(1) is false and IsFull(2) is true.
bool Instance::IsFull(int add) const {
  return add + static_cast<int>(fishList.size()) >= _catcher.capacity();
}

// Without a type it picks the oldest fish, with one the latest caught of that product, and null
// when none fits. With `destroy`, one entry of the picked definition leaves the list and the
// change is announced; otherwise the hold stays as it is.
const FishObject* Instance::GetFish(bool destroy, const ProductObject* type) {
  const FishObject* candidate = nullptr;
  if (type == nullptr) {
    if (!fishList.empty()) candidate = fishList.front();
  } else {
    const auto latest = std::find_if(fishList.rbegin(), fishList.rend(),
                                     [type](const FishObject* f) { return f->product == type; });
    if (latest != fishList.rend()) candidate = *latest;
  }
  if (candidate != nullptr && destroy) {
    fishList.erase(std::find(fishList.begin(), fishList.end(), candidate));
    HoldChanged();
  }
  return candidate;
}

std::vector<const ProductObject*> Instance::fishProducts() const {
  std::vector<const ProductObject*> products;
  products.reserve(fishList.size());
  for (const FishObject* fish : fishList) products.push_back(fish->product);
  return products;
}

// The fish is in the list before this runs, so each early return costs only the icon.
void Instance::FishCollectUI(const FishObject& fish) {
  const GameManager* hub = GameManager::Singleton.get();
  if (iconPrefab == nullptr || hub == nullptr) return;
  const Canvas* canvas = hub->canvas.get();
  const GameObject* target = hub->fishCounterPoint.get();
  if (canvas == nullptr || target == nullptr) return;

  Engine& e = engine();
  GameObject& icon = e.Instantiate(*iconPrefab, &canvas->gameObject());
  icon.transform().setPosition(PlayerOnScreen(e, *hub));
  if (UiImage* image = icon.GetComponent<UiImage>()) ShowSprite(*image, fish.icon);
  // Set to zero before the tweens start: the icon grows to full size in the first 0.1 s of its 0.3
  // s jump, then shrinks for 0.2 s once it lands.
  icon.transform().setLocalScale(glm::vec3(0.0f));

  // The callbacks run in later frames, when the icon may be gone, so they hold a handle and test
  // it.
  Handle<GameObject> flying(icon);
  e.tweens().Scale(icon, 1.0f, kIconGrowSeconds);
  e.tweens()
      .Jump(icon, target->transform().position(), kIconJumpPower, 1, kIconJumpSeconds)
      .OnComplete([flying] {
        GameObject* landed = flying.get();
        if (landed == nullptr) return;
        landed->engine().tweens().Scale(*landed, 0.0f, kIconShrinkSeconds).OnComplete([flying] {
          if (GameObject* gone = flying.get()) gone->SetActive(false);
        });
      });
}

}  // namespace sushi
