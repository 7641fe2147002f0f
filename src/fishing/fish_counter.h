#pragma once

#include <utility>
#include <vector>

#include "core/fish_object.h"
#include "platform/callback_list.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/prefab.h"

namespace sushi {

class FishItem;
class GameObject;
class Instance;
class UiText;

// The fish counter on screen: one row per fish kind in the hold, with its icon and count, in the
// order the kinds were first caught, and the number of fish over the capacity. It follows the hold
// from its first frame until it is disabled. Rows are created as kinds appear and only hidden
// when kinds go, to be reused when they come back.
class FishCounter : public Component {
 public:
  using FishList = std::vector<const FishObject*>;

  // Designer values.
  Handle<GameObject> parent;
  const Prefab* item = nullptr;
  Handle<UiText> capacityText;

  // Count per kind of the list last shown, kinds in order of first occurrence.
  std::vector<std::pair<const FishObject*, int>> fishDictionary;
  std::vector<Handle<FishItem>> itemList;
  // The list last shown: the hold itself. None before the first frame.
  const FishList* objList = nullptr;

  // Refreshes only the capacity text with the list last shown (an empty one before the first
  // frame): the upgrade cards call it after every upgrade.
  void UpdateUI();

  void Start() override;
  // Stops following the hold. It subscribes only on its first frame, so a counter enabled again
  // does not follow the hold any more.
  void OnDisable() override;

 private:
  // Rebuilds the rows and the capacity text from the hold.
  void UpdateUI(const FishList& list);
  void CountKinds(const FishList& list);
  FishItem* RowAt(std::size_t index);
  void ShowCapacity(std::size_t count);

  Handle<Instance> source_;
  CallbackList<const FishList&>::Id subscription_ = 0;
};

}  // namespace sushi
