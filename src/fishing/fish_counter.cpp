/*
 * Draws the hold as counted rows and a label of its size over the capacity. Start paints the
 * current list and then subscribes, and each change recounts the kinds into fishDictionary, whose
 * positions match those of itemList. RowAt reuses, hides or creates the rows.
 */
#include "fishing/fish_counter.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/instance.h"
#include "fishing/fish_item.h"
#include "platform/engine.h"
#include "platform/ui/ui_text.h"

namespace sushi {

void FishCounter::Start() {
  Instance* instance = Instance::Singleton.get();
  if (instance == nullptr) {
    // Without a game instance the label reads 0/0 and nothing is followed.
    UpdateUI();
    return;
  }
  source_ = Handle<Instance>(instance);
  UpdateUI(instance->FishList());
  subscription_ =
      instance->OnFishListChange.Subscribe([this](const FishList& list) { UpdateUI(list); });
}

void FishCounter::OnDisable() {
  if (Instance* instance = source_.get(); instance != nullptr && subscription_ != 0) {
    instance->OnFishListChange.Unsubscribe(subscription_);
  }
  subscription_ = 0;
}

void FishCounter::UpdateUI() {
  // The list is the hold of the game instance: gone with it.
  ShowCapacity(objList != nullptr && source_ ? objList->size() : 0);
}

void FishCounter::UpdateUI(const FishList& list) {
  // Points at the list itself, so the public UpdateUI reads its current size later.
  objList = &list;
  CountKinds(list);
  const std::size_t kinds = fishDictionary.size();
  // Runs to the larger of the two counts so that leftover rows are visited and hidden: with three
  // rows and one kind, row 0 is filled and rows 1 and 2 are switched off.
  for (std::size_t index = 0; index < std::max(itemList.size(), kinds); ++index) {
    FishItem* row = RowAt(index);
    if (row != nullptr && index < kinds) {
      row->Set(fishDictionary[index].first->icon, fishDictionary[index].second);
    }
  }
  ShowCapacity(list.size());
}

void FishCounter::CountKinds(const FishList& list) {
  fishDictionary.clear();
  for (const FishObject* fish : list) {
    // Kinds are compared by address, and the linear search keeps them in order of first sight: A,
    // B, A becomes (A, 2), (B, 1).
    const auto found = std::find_if(fishDictionary.begin(), fishDictionary.end(),
                                    [fish](const auto& entry) { return entry.first == fish; });
    if (found == fishDictionary.end()) {
      fishDictionary.emplace_back(fish, 1);
    } else {
      ++found->second;
    }
  }
}

// The row at `index`, shown exactly when it is within the kinds counted; created (always within
// them) when there is none yet. Null when the row template makes no FishItem.
FishItem* FishCounter::RowAt(std::size_t index) {
  if (index < itemList.size()) {
    FishItem* row = itemList[index].get();
    if (row != nullptr) row->gameObject().SetActive(index < fishDictionary.size());
    return row;
  }
  FishItem* row = nullptr;
  GameObject* container = parent.get();
  if (item != nullptr && container != nullptr) {
    row = engine().Instantiate(*item, container).GetComponent<FishItem>();
  }
  // Stored even when null, which keeps row and kind positions aligned and avoids another attempt
  // on each refresh.
  itemList.emplace_back(row);
  return row;
}

void FishCounter::ShowCapacity(std::size_t count) {
  UiText* label = capacityText.get();
  if (label == nullptr) return;
  const Instance* instance = Instance::Singleton.get();
  const int capacity = instance != nullptr ? instance->catcher().capacity() : 0;
  label->text = fmt::format("{0}/{1}", count, capacity);
}

}  // namespace sushi
