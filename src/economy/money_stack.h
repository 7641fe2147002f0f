#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "core/saturating.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/prefab.h"

namespace sushi {

class InterstitialSaves;
class Money;
class SaveInstance;

// A money pile's designer values, read by the level's "moneyPile" kind.
struct MoneyStackSettings {
  // Offset of the grid from the pile's position, world axes.
  glm::vec3 offset{0.0f};
  // One cell: x across the columns, y the height of a layer, z across the rows.
  glm::vec3 scale{0.025f, 0.05f, 0.0f};
  // Cells per layer: x columns along world x, y rows along world z.
  glm::ivec2 axes{2, 3};
  // Flight time of a bundle onto the pile, and the interval between two bundles of one payment,
  // in seconds.
  float duration = 0.4f;
  float space = 0.1f;
};

// The money pile beside a service counter: customers' payments fly onto it as bundles, stacked on
// a small grid layer on layer, and the player collects them by walking close. The number of
// bundles is kept in the interstitial store under the pile's save id, so a pile left behind by a
// dive is rebuilt when the land scene comes back.
//
// The stored count is kept equal, at every moment, to the bundles on the pile plus those on their
// way to it (in flight, or still to be placed by a running adding routine): it is written whenever
// bundles are promised, land or are picked up. So a dive at any moment gives back exactly the
// bundles that were left, and none are made out of nothing.
class MoneyStack : public Component, public MoneyStackSettings {
 public:
  // The designer's wiring; the values are in MoneyStackSettings.
  // The bundle template (with a Money component); bundles come from its object pool.
  const Prefab* prefab = nullptr;
  Handle<SaveInstance> saveInstance;

  // The interstitial store, from the game instance on the first frame.
  Handle<InterstitialSaves> save;
  // The bundles on the pile, in the order they were added.
  std::vector<Handle<Money>> list;

  // Adds `amount` bundles, one every `space` seconds: flying in from `from` when given, else
  // placed at once. Returns at once. `save` is what the service counter passes for a payment; the
  // count is kept in step either way (see above).
  void Add(int amount, std::optional<glm::vec3> from, bool save);
  // The centre of grid cell `at`: layer by layer from the bottom, column by column, row by row.
  // A cell past the 999th layer, or a grid with no cells, gives the world origin.
  glm::vec3 GetPoint(int at) const;
  // Takes a picked-up bundle off the pile.
  void Remove(Money& money);

  // Bundles on the pile plus those on their way: what the store holds for the pile, at most the
  // largest int.
  int StoredCount() const {
    return SaturatingInt(static_cast<long long>(list.size()) + toPlace_ + inFlight_);
  }

  void Start() override;
  // A pile switched off stops its adding routines (a build hidden until its field is bought);
  // switched on again, it places what they still owed.
  void OnEnable() override;
  void OnDisable() override;

 private:
  Routine Adding(int amount, std::optional<glm::vec3> from);
  void Launch(std::optional<glm::vec3> from);
  // Places one bundle on the next cell.
  void AddMoney();
  // Closes the gaps left by pickups.
  void Sort();
  void Record();
  InterstitialSaves* Saves();

  // Bundles the adding routines have still to launch or place, and bundles in the air. Counted
  // wide: payments of a large product cost may together owe more than an int.
  long long toPlace_ = 0;
  long long inFlight_ = 0;
  // The stored count is read on the first frame before anything is written over it.
  bool restored_ = false;
};

}  // namespace sushi
