#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "core/product_object.h"
#include "platform/component.h"
#include "platform/handle.h"

namespace sushi {

class Carrier;
class GameObject;
class InterstitialSaves;
class SaveInstance;
class TrayStack;
class UiImage;

// A stack's designer values, read by the level's "stack" kind.
struct StackSettings {
  // Served only by an interaction zone: docking never makes it active.
  bool interactive = false;
  // The most products it holds.
  int limit = 6;
  // Fills from the fish hold instead of a carrier.
  bool backpack = false;
  // Hands its products to the carrier instead of receiving them.
  bool take = false;
  // Grid: added to every point; local rotation of every visual (Euler degrees); extra gap per
  // column, layer and row; size of one cell; columns along x and rows along z in one layer.
  glm::vec3 offset{0.2f, 0.2f, 0.2f};
  glm::vec3 rotation{0.0f};
  glm::vec3 perOffset{0.0f};
  glm::vec3 scale{0.15f, 0.15f, 0.15f};
  glm::ivec2 axes{1, 1};
};

// The pile of products at a station: up to `limit` products laid out on a grid (or on a tray
// pile), exchanged with the docked carrier. In put mode it receives one product every `delay`
// seconds from the carrier (or, with `backpack`, from the fish hold); in take mode it hands one
// product per frame to the carrier until the carrier is full. Its contents survive scene
// switches through the interstitial store.
class Stack : public Component, public StackSettings {
 public:
  // A product on the stack and its visual on the grid (none on a tray pile).
  struct SProduct {
    const ProductObject* product = nullptr;
    Handle<GameObject> transform;
  };

  // The designer's wiring; the values are in StackSettings.
  // The kind taken from a carrier or the hold; for a carrier, none means its newest product.
  const ProductObject* type = nullptr;
  // Shows the icon of `type.convert` when the kind converts, else that of `type`.
  Handle<UiImage> productIcon;
  // Origin of the grid, parent of the visuals and target of the bounce.
  Handle<GameObject> pivot;
  Handle<SaveInstance> saveInstance;
  // When set, the products are shown on this pile and every point comes from it.
  Handle<TrayStack> trayStack;

  // Newest first.
  std::vector<SProduct> sProductList;
  // Wait after docking and between two put transfers.
  float delay = 0.25f;
  double anchor = 0.0;
  Handle<InterstitialSaves> saves;

  const ProductObject* Type() const { return type; }
  bool state() const { return _st; }
  Carrier* carrier() const;
  // The kinds on the stack, newest first.
  std::vector<const ProductObject*> productList() const;
  int count() const { return static_cast<int>(sProductList.size()); }

  // Puts `product` on top; false for no product or a full stack. `save` updates the stored list.
  bool Add(const ProductObject* product, bool save);
  // The newest product, removed with `destroy`; null when empty.
  const ProductObject* Get(bool destroy, bool save);
  // One put transfer from `from` (or the hold), then keeps or ends the docking.
  void Put(Carrier* from);
  // Docks `docked` (undocks with null).
  void Assign(Carrier* docked);
  bool IsFull(int additional) const { return additional + count() >= limit; }
  bool IsEmpty() const { return sProductList.empty(); }
  // The point of slot `at` (the next free slot when none): a world point or one relative to the
  // pivot. On a tray pile always the pile's world point.
  glm::vec3 GetPoint(std::optional<int> at, bool global) const;
  // Lays the products out again.
  void Sort();
  // The stack's bounce.
  void ScaleTween();
  // Takes one `product` off the stored list alone: for a product taken with `Get(true, false)`
  // that has only now left for good (a meal paid at a service counter).
  void SaveRemoved(const ProductObject* product);

  void Start() override;
  void Update() override;

 private:
  static constexpr int kLayers = 999;

  GameObject& Origin() const;
  // Puts a product on top whatever the limit: `Add` after its checks, and the restore.
  void Place(const ProductObject* product, bool save);
  void HandOver(Carrier& to);
  const ProductObject* TakeFromSource(Carrier* from);
  bool SourceHasMore(const Carrier* from) const;
  void SaveAdded(const ProductObject* product);
  void Changed();

  Handle<Carrier> _carrier;
  bool _st = false;
};

}  // namespace sushi
