/*
 * Stacks payments as bundles on a grid and keeps the stored count in step with them. Add promises
 * bundles and starts a routine that launches them one by one; each either flies in through the
 * money manager or is placed directly, and both ways end in AddMoney, which takes a pooled bundle
 * and appends it to the list. A bundle moves from toPlace_ through inFlight_ to the list, and
 * Record writes the sum of the three.
 */
#include "economy/money_stack.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "core/game_manager.h"
#include "core/instance.h"
#include "core/interstitial_saves.h"
#include "core/pool_manager.h"
#include "core/save_instance.h"
#include "economy/money.h"
#include "economy/money_manager.h"
#include "platform/engine.h"

namespace sushi {

namespace {

constexpr int kLayers = 999;

}  // namespace

void MoneyStack::Start() {
  InterstitialSaves* store = Saves();
  const SaveInstance* id = saveInstance.get();
  const int stored = store != nullptr && id != nullptr ? store->GetMoney(id->id) : 0;
  // Until this is set Record writes nothing, so bundles added earlier cannot overwrite the stored
  // count. With 3 stored and 2 already promised, the Add below records 5.
  restored_ = true;
  // The stored bundles come back one every `space` seconds, straight into their cells.
  Add(stored, std::nullopt, false);
}

InterstitialSaves* MoneyStack::Saves() {
  if (!save) {
    if (const Instance* instance = Instance::Singleton.get()) save = instance->interstitialSave;
  }
  return save.get();
}

void MoneyStack::OnEnable() {
  if (!restored_ || toPlace_ == 0) return;
  // Zeroed first because Add counts these bundles again; left in place, 4 owed would become 8.
  // They are given no starting point, so they are placed directly instead of flying.
  const long long owed = std::exchange(toPlace_, 0);
  Add(SaturatingInt(owed), std::nullopt, false);
}

void MoneyStack::OnDisable() {
  // A disabled component keeps its routines; stopping them here makes both ways of switching a
  // pile off alike.
  StopAllRoutines();
}

void MoneyStack::Add(int amount, std::optional<glm::vec3> from, bool /*save*/) {
  const int count = std::max(amount, 0);
  toPlace_ += count;
  Record();
  StartRoutine(Adding(count, from));
}

Routine MoneyStack::Adding(int amount, std::optional<glm::vec3> from) {
  for (int i = 0; i < amount; ++i) {
    // Launch moves the bundle into inFlight_ or the list with no wait in between, so the sum
    // holds: 3 promised become 2 to place and 1 in the air.
    --toPlace_;
    Launch(from);
    co_await WaitSeconds{space};
  }
  Sort();
}

void MoneyStack::Launch(std::optional<glm::vec3> from) {
  const GameManager* hub = GameManager::Singleton.get();
  MoneyManager* balance = hub != nullptr ? hub->money.get() : nullptr;
  if (!from || balance == nullptr) {
    AddMoney();
    return;
  }
  // The cell is chosen at launch from the bundles already here; the bundle lands on whatever cell
  // is next when it arrives.
  Handle<MoneyStack> self(this);
  ++inFlight_;
  balance->Transfer(
      [self] {
        MoneyStack* pile = self.get();
        if (pile == nullptr) return;
        // Taken off before AddMoney, whose Record would otherwise count this bundle both in the
        // air and on the pile.
        --pile->inFlight_;
        pile->AddMoney();
      },
      *from, GetPoint(static_cast<int>(list.size())), nullptr, duration);
}

void MoneyStack::AddMoney() {
  PoolManager* pools = PoolManager::Singleton.get();
  if (prefab == nullptr || pools == nullptr) {
    engine().log().LogError(fmt::format("Money pile \"{0}\": no bundle template, or no object "
                                        "pool in the scene; the bundle is not placed",
                                        gameObject().name()),
                            &gameObject());
    Record();
    return;
  }
  GameObject& bundle = pools->From(*prefab).Get(GetPoint(static_cast<int>(list.size())));
  Money* money = bundle.GetComponent<Money>();
  if (money == nullptr) {
    engine().log().LogError(fmt::format("Money pile \"{0}\": its bundle template \"{1}\" has no "
                                        "Money component",
                                        gameObject().name(), prefab->name),
                            &gameObject());
    bundle.SetActive(false);
    Record();
    return;
  }
  money->stack = Handle<MoneyStack>(this);
  list.emplace_back(money);
  Record();
}

void MoneyStack::Remove(Money& money) {
  const auto found = std::find_if(
      list.begin(), list.end(), [&money](const Handle<Money>& entry) { return entry.Is(&money); });
  // A bundle that is not on the list, such as one already removed, changes nothing. After a
  // removal the others keep their places until an adding routine ends and calls Sort.
  if (found == list.end()) return;
  list.erase(found);
  Record();
}

void MoneyStack::Sort() {
  for (std::size_t n = 0; n < list.size(); ++n) {
    if (Money* money = list[n].get()) money->transform().setPosition(GetPoint(static_cast<int>(n)));
  }
}

glm::vec3 MoneyStack::GetPoint(int at) const {
  if (axes.x < 1 || axes.y < 1 || at < 0) return glm::vec3(0.0f);
  // With axes of 2 by 3 a layer has 6 cells, so cell 10 is in layer 1 with remainder 4: column 4 /
  // 3 = 1 and row 4 % 3 = 1.
  const int perLayer = axes.x * axes.y;
  const int layer = at / perLayer;
  if (layer >= kLayers) return glm::vec3(0.0f);
  const int column = at % perLayer / axes.y;
  const int row = at % perLayer % axes.y;
  // Taking off half the grid's extent centres x and z on the pile, while y counts up from its
  // base. Cell 10 at the default scale gives x 0.0125 and y 0.075.
  const glm::vec3 cell{
      scale.x * (static_cast<float>(column) + 0.5f) - scale.x * static_cast<float>(axes.x) * 0.5f,
      scale.y * (static_cast<float>(layer) + 0.5f),
      scale.z * (static_cast<float>(row) + 0.5f) - scale.z * static_cast<float>(axes.y) * 0.5f};
  return transform().position() + offset + cell;
}

void MoneyStack::Record() {
  if (!restored_) return;
  InterstitialSaves* store = Saves();
  const SaveInstance* id = saveInstance.get();
  if (store == nullptr || id == nullptr) return;
  store->SetMoney(id->id, StoredCount());
}

}  // namespace sushi
