/*
 * Keeps a pile of products, shows it, saves it, and moves products between it and a carrier or the
 * fish hold. Assign docks a carrier and starts the delay; Update then calls HandOver in take mode
 * or Put otherwise, while an interactive stack gets its Put from a zone instead. HandOver removes
 * through Get and Put adds through Add, and both of these keep the list, the visuals and the
 * stored list in step. The list runs newest first, the stored one is appended to at its end, and
 * slots count up from the oldest product.
 */
#include "logistics/stack.h"

#include <algorithm>

#include "core/instance.h"
#include "core/interstitial_saves.h"
#include "core/save_instance.h"
#include "fishing/fish_item.h"
#include "logistics/carrier.h"
#include "logistics/products.h"
#include "logistics/tray_stack.h"
#include "logistics/visual_pool.h"
#include "platform/engine.h"
#include "platform/ui/ui_image.h"

namespace sushi {

namespace {

// The bounce squashes the pivot to this scale in 0.1 seconds and brings it back to kRest in 0.15.
const glm::vec3 kSquash{1.2f, 0.8f, 1.2f};
// How much higher each product on the pile makes the next landing sound.
constexpr float kLandPitchStep = 0.04f;
const glm::vec3 kRest{1.0f, 1.0f, 1.0f};
constexpr float kSquashSeconds = 0.1f;
constexpr float kReturnSeconds = 0.15f;

}  // namespace

Carrier* Stack::carrier() const {
  return _carrier.get();
}

std::vector<const ProductObject*> Stack::productList() const {
  std::vector<const ProductObject*> kinds;
  kinds.reserve(sProductList.size());
  for (const SProduct& each : sProductList) kinds.push_back(each.product);
  return kinds;
}

GameObject& Stack::Origin() const {
  GameObject* root = pivot.get();
  return root != nullptr ? *root : gameObject();
}

// First frame --------------------------------------------------------------------------------

void Stack::Start() {
  if (Instance* instance = Instance::Singleton.get()) saves = instance->interstitialSave;
  if (UiImage* icon = productIcon.get(); icon != nullptr && type != nullptr) {
    ShowSprite(*icon, type->convert != nullptr ? type->convert->icon : type->icon);
  }
  const InterstitialSaves* store = saves.get();
  const SaveInstance* id = saveInstance.get();
  if (store == nullptr || id == nullptr) return;
  // A copy: the restore must not walk the stored list while it is being read. Everything stored
  // comes back, past the limit too: a counter keeps a meal under way on its list until it is
  // paid, and the customer re-seated after a dive comes back for it (see `Service`).
  const InterstitialSaves::ProductList stored = *store->Get(id->id);
  for (const ProductObject* product : stored) {
    // Not saved again, or each product would stand twice in the store. The stored order A, B ends
    // as B, A here, because Place inserts at the front.
    if (product != nullptr) Place(product, false);
  }
}

// Contents -----------------------------------------------------------------------------------

bool Stack::Add(const ProductObject* product, bool save) {
  if (product == nullptr || IsFull(0)) return false;
  Place(product, save);
  return true;
}

void Stack::Place(const ProductObject* product, bool save) {
  SProduct added{product, {}};
  if (!trayStack && product->prefab != nullptr) {
    GameObject& visual = VisualPool::Take(engine(), *product->prefab, &Origin());
    visual.transform().setLocalEulerAngles(rotation);
    added.transform = Handle<GameObject>(visual);
  }
  sProductList.insert(sProductList.begin(), added);
  if (save) SaveAdded(product);
  // A landing, not a pile restored from the save; the pitch climbs with the pile.
  if (save)
    engine().audio().Play("land", 1.0f, 1.0f + kLandPitchStep * static_cast<float>(count()));
  Sort();
  ScaleTween();
  Changed();
}

const ProductObject* Stack::Get(bool destroy, bool save) {
  if (sProductList.empty()) return nullptr;
  const SProduct newest = sProductList.front();
  if (!destroy) return newest.product;
  sProductList.erase(sProductList.begin());
  if (GameObject* visual = newest.transform.get();
      visual != nullptr && newest.product->prefab != nullptr) {
    VisualPool::Give(engine(), *newest.product->prefab, *visual);
  }
  if (save) SaveRemoved(newest.product);
  ScaleTween();
  Sort();
  Changed();
  return newest.product;
}

void Stack::SaveAdded(const ProductObject* product) {
  InterstitialSaves* store = saves.get();
  const SaveInstance* id = saveInstance.get();
  if (store == nullptr || id == nullptr) return;
  auto list = store->Get(id->id);
  list->push_back(product);
  store->Set(id->id, list);
}

void Stack::SaveRemoved(const ProductObject* product) {
  InterstitialSaves* store = saves.get();
  const SaveInstance* id = saveInstance.get();
  if (store == nullptr || id == nullptr) return;
  auto list = store->Get(id->id);
  const auto found = std::find(list->begin(), list->end(), product);
  // One matching entry goes, the first one found; a product missing from the stored list changes
  // nothing.
  if (found != list->end()) list->erase(found);
  store->Set(id->id, list);
}

void Stack::Changed() {
  GameEvents& events = engine().events();
  if (events.IsOn()) events.Emit("stack", {{"name", gameObject().name()}, {"count", count()}});
}

// Layout -------------------------------------------------------------------------------------

glm::vec3 Stack::GetPoint(std::optional<int> at, bool global) const {
  if (const TrayStack* pile = trayStack.get()) return pile->GetTrayPoint(true, at.value_or(-1));
  const int slot = at.value_or(count());
  const int x = axes.x;
  const int y = axes.y;
  if (x <= 0 || y <= 0) return glm::vec3(0.0f);
  // The level file keeps a layer within 1000 by 1000 places; code may set more than an int.
  const long long perLayer = static_cast<long long>(x) * y;
  // Slots step along z first, then along x, then up a layer. With axes 2 by 3, slot 7 is layer 7 /
  // 6 = 1, column 1 / 3 = 0 and row 7 % 3 = 1.
  const int layer = static_cast<int>(slot / perLayer);
  if (slot < 0 || layer >= kLayers) return glm::vec3(0.0f);
  const int column = static_cast<int>(slot % perLayer / y);
  const int row = slot % y;
  const glm::vec3 base = global ? Origin().transform().position() : glm::vec3(0.0f);
  const auto f = [](int v) { return static_cast<float>(v); };
  // Subtracting half the width centres the cells on the offset: two columns of 0.15 without gaps
  // stand at -0.075 and 0.075 from it. Layers are not centred; they grow upwards.
  return base +
         glm::vec3(
             offset.x + scale.x / 2 + f(column) * (scale.x + perOffset.x) - scale.x * f(x) / 2,
             offset.y + scale.y / 2 + f(layer) * (scale.y + perOffset.y),
             offset.z + scale.z / 2 + f(row) * (scale.z + perOffset.z) - scale.z * f(y) / 2);
}

void Stack::Sort() {
  if (TrayStack* pile = trayStack.get()) {
    pile->Set(productList());
    return;
  }
  const int n = count();
  for (int s = 0; s < n; ++s) {
    // Slot 0 belongs to the oldest product, at the end of the list, so adding or removing the
    // newest leaves the others in place.
    const SProduct& shown = sProductList[static_cast<std::size_t>(n - 1 - s)];
    if (GameObject* visual = shown.transform.get()) {
      visual->transform().setLocalPosition(GetPoint(s, false));
    }
  }
}

void Stack::ScaleTween() {
  GameObject* target = pivot.get();
  if (target == nullptr) return;
  TweenRunner& tweens = engine().tweens();
  tweens.Kill(*target, true);
  // The pivot may be destroyed before the squash ends, so the second half looks it up again
  // through the handle.
  Handle<GameObject> bounced = pivot;
  tweens.Scale(*target, kSquash, kSquashSeconds).OnComplete([bounced] {
    if (GameObject* back = bounced.get())
      back->engine().tweens().Scale(*back, kRest, kReturnSeconds);
  });
}

// Docking ------------------------------------------------------------------------------------

void Stack::Assign(Carrier* docked) {
  _carrier = Handle<Carrier>(docked);
  // An interactive stack stays inactive even when docked, so Update transfers nothing for it.
  _st = docked != nullptr && !interactive;
  anchor = engine().clock().time();
}

void Stack::Update() {
  if (!_st) return;
  // The wait runs from docking, and in put mode again from each transfer. HandOver does not
  // restart it, hence one product per frame once the first wait is over.
  if (engine().clock().time() - anchor < delay) return;
  Carrier* docked = _carrier.get();
  if (!take) {
    Put(docked);
    return;
  }
  if (docked != nullptr) HandOver(*docked);
}

void Stack::HandOver(Carrier& to) {
  // Checked before the product leaves the pile, since Add would refuse it and it would be lost.
  if (to.IsFull(0)) return;
  const ProductObject* product = Get(true, true);
  if (product == nullptr) return;
  to.Add(product);
  // Both lists have changed by now: with 2 left of 3 products, the next free slot is 2, the place
  // this product has just left.
  Products::Send(product, nullptr, GetPoint(std::nullopt, true), to.GetSortPoint(true, -1));
}

void Stack::Put(Carrier* from) {
  // Ends the docking: a full stack has to be docked again before Update puts more.
  if (IsFull(0)) {
    Assign(nullptr);
    return;
  }
  const ProductObject* product = TakeFromSource(from);
  if (product == nullptr) {
    Assign(nullptr);
    return;
  }
  const glm::vec3 start =
      from != nullptr ? from->GetSortPoint(true, -1) : Origin().transform().position();
  // Computed before Add, while the next free slot is still the one this product will fill: slot 2
  // with 2 on the pile.
  Products::Send(product, nullptr, start, GetPoint(std::nullopt, true));
  Add(product, true);
  // This counts products of whatever kind. If only kinds other than type remain, the next Put
  // finds nothing and undocks.
  if (SourceHasMore(from)) {
    anchor = engine().clock().time();
  } else {
    Assign(nullptr);
  }
}

const ProductObject* Stack::TakeFromSource(Carrier* from) {
  if (!backpack) return from != nullptr ? from->Get(true, type) : nullptr;
  Instance* hold = Instance::Singleton.get();
  const FishObject* candidate = hold != nullptr ? hold->GetFish(false, type) : nullptr;
  // A fish without a product stays in the hold rather than vanish.
  if (candidate == nullptr || candidate->product == nullptr) return nullptr;
  // The first lookup only looked; this one takes the fish out of the hold.
  const FishObject* fish = hold->GetFish(true, type);
  return fish != nullptr ? fish->product : nullptr;
}

bool Stack::SourceHasMore(const Carrier* from) const {
  if (!backpack) return from != nullptr && !from->IsEmpty();
  const Instance* hold = Instance::Singleton.get();
  return hold != nullptr && !hold->FishList().empty();
}

}  // namespace sushi
