#include "fishing/fisher.h"

#include <algorithm>

#include "actors/player.h"
#include "core/instance.h"
#include "core/tools.h"
#include "fishing/fish.h"
#include "fishing/tentacle.h"
#include "fishing/underwater.h"
#include "platform/engine.h"

namespace sushi {

namespace {

// Fish this far away or farther are never caught, whatever the reach.
constexpr float kFarAway = 99.0f;
constexpr double kReturnDelaySeconds = 1.0;

}  // namespace

bool Fisher::state() const {
  const Player* player = unit.get();
  const Instance* instance = Instance::Singleton.get();
  return player != nullptr && player->control() && instance != nullptr && !instance->IsFull(0);
}

// The dive level is the index into the table: with entries 1, 2, 3 a level of 5 is held at index 2
// and gives 3. Without a game instance the level counts as 0.
int Fisher::TentacleCount() const {
  if (tentaclesNumber.empty()) return 0;
  const Instance* instance = Instance::Singleton.get();
  const int level = instance != nullptr ? instance->catcher().upgrades.diveLevel : 0;
  // A level beyond the table keeps the last entry rather than reading past it.
  const int last = static_cast<int>(tentaclesNumber.size()) - 1;
  return tentaclesNumber[static_cast<std::size_t>(std::clamp(level, 0, last))];
}

void Fisher::Remove(const Fish& fish) {
  const auto found = std::find_if(fishInScene.begin(), fishInScene.end(),
                                  [&fish](const Handle<Fish>& entry) { return entry.Is(&fish); });
  if (found != fishInScene.end()) fishInScene.erase(found);
}

void Fisher::Check(const std::vector<const FishObject*>& list) {
  const Instance* instance = Instance::Singleton.get();
  const int capacity = instance != nullptr ? instance->catcher().capacity() : 0;
  if (static_cast<int>(list.size()) < capacity) return;
  Surface();
}

void Fisher::Surface() {
  // Update may ask on each frame and Check on each change of the hold; the flag lets only the
  // first request start the return.
  if (isSurfacing_) return;
  isSurfacing_ = true;
  Player* player = unit.get();
  if (player == nullptr) return;
  // Taken away at once, which makes state() false and stops new catches during the delay.
  player->setControl(false);
  // The player may be gone when the delay ends, so the callback holds a handle.
  Handle<Player> diver = unit;
  StartRoutine(Tools::WaitAndInvokeCoroutine(
      [diver] {
        if (Player* p = diver.get()) p->Return();
      },
      kReturnDelaySeconds));
}

// Lifecycle ----------------------------------------------------------------------------------

void Fisher::OnEnable() {
  // Start calls this again, so an existing subscription must not be doubled.
  if (holdSubscription_ != 0) return;
  Instance* instance = Instance::Singleton.get();
  if (instance == nullptr) return;
  holdSource_ = Handle<Instance>(instance);
  holdSubscription_ = instance->OnFishListChange.Subscribe(
      [this](const std::vector<const FishObject*>& list) { Check(list); });
}

void Fisher::OnDisable() {
  if (Instance* instance = holdSource_.get(); instance != nullptr && holdSubscription_ != 0) {
    instance->OnFishListChange.Unsubscribe(holdSubscription_);
  }
  // Cleared so that the next enable subscribes afresh to whichever instance exists then.
  holdSource_.reset();
  holdSubscription_ = 0;
}

void Fisher::Start() {
  OnEnable();  // the game instance may have come after the fisher woke
  CreateTentacles();
  // A hold that is full as the dive begins never changes down here, so it is heard once now.
  if (const Instance* instance = Instance::Singleton.get()) Check(instance->FishList());
}

void Fisher::CreateTentacles() {
  Player* player = unit.get();
  if (player == nullptr || tentacle == nullptr) return;
  // Read once, on the first frame: a later upgrade adds no tentacles to this fisher.
  const int count = TentacleCount();
  for (int i = 0; i < count; ++i) {
    GameObject& arm = engine().Instantiate(*tentacle, &player->gameObject());
    Tentacle* created = arm.GetComponent<Tentacle>();
    if (created == nullptr) continue;
    created->fisher = Handle<Fisher>(this);
    tentacles.emplace_back(*created);
  }
}

void Fisher::Update() {
  // An empty sea would keep the player down with a hold that never fills.
  if (const Underwater* field = underwater.get();
      field != nullptr && field->availableFish.empty()) {
    Surface();
  }
  CatchCycle();
}

// The catch cycle ----------------------------------------------------------------------------

void Fisher::CatchCycle() {
  const double now = engine().clock().sceneTime();
  // A cycle blocked by state() leaves the anchor alone, so fishing resumes at once when the block
  // ends after the cooldown.
  if (now - cooldownAnchor < cooldown || !state()) return;
  TakeSnapshot();
  // Not null here, since state() has just required an instance.
  const Instance* instance = Instance::Singleton.get();
  for (std::size_t i = 0; i < tentacles.size(); ++i) {
    Tentacle* arm = tentacles[i].get();
    if (arm == nullptr || arm->current() != nullptr) continue;
    Fish* closest = ClosestFish();
    // The tentacles share one snapshot and one reach, so when nothing is found for this one the
    // rest need not ask.
    if (closest == nullptr) break;
    // The first tentacle may take the fish that fills the hold; the others stop short of it.
    if (i != 0 && instance->IsFull(1)) break;
    arm->Catch(*closest);
  }
  // Set even when nothing was caught, which limits the scan and sort to one per cooldown.
  cooldownAnchor = engine().clock().sceneTime();
}

void Fisher::TakeSnapshot() {
  const glm::vec3 here = transform().position();
  order_.clear();
  for (std::size_t i = 0; i < fishInScene.size(); ++i) {
    const Fish* fish = fishInScene[i].get();
    if (fish == nullptr) continue;
    const glm::vec3 offset = fish->transform().position() - here;
    // The squared distance sorts the same way and saves the root: an offset of (3, 0, 4) is stored
    // as 25. The index leads back to the fish after sorting.
    order_.emplace_back(glm::dot(offset, offset), i);
  }
  // Sorting by (distance, index) gives the stable order without a stable sort's buffer.
  std::sort(order_.begin(), order_.end());
  // Holds plain pointers, so it is rebuilt at the start of each cycle and dead entries are left
  // out.
  snapshot_.clear();
  for (const auto& entry : order_) snapshot_.push_back(fishInScene[entry.second].get());
}

Fish* Fisher::ClosestFish() const {
  const glm::vec3 here = transform().position();
  float bestDistance = kFarAway;
  Fish* best = nullptr;
  for (Fish* fish : snapshot_) {
    const float d = glm::distance(fish->transform().position(), here);
    // The strict comparison lets the earlier snapshot entry win a tie.
    if (d < bestDistance) {
      bestDistance = d;
      best = fish;
    }
  }
  // Tests only the nearest fish: if it is disabled or out of reach the answer is null, and no
  // farther fish is tried.
  if (best == nullptr || !best->enabled() || bestDistance > distance) return nullptr;
  return best;
}

}  // namespace sushi
