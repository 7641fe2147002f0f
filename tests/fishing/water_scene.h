#pragma once

#include <memory>
#include <string>
#include <vector>

#include "actors/player_scene.h"
#include "fishing/fish.h"
#include "fishing/fisher.h"
#include "fishing/tentacle.h"
#include "fishing/tentacle_arm.h"
#include "fishing/underwater.h"
#include "platform/nav/nav_agent.h"

namespace sushi::testing {

// The underwater player of PlayerScene (hold capacity 5) with a fisher on it, a field and its
// walls and floor, and two fish kinds that stay where they are put (no wandering, no agent):
// "Salmon" and "Tuna", both unlocked. By default the field spawns nothing: tests put fish where
// they need them, or set the counts and call BuildField themselves.
class WaterScene : public PlayerScene {
 protected:
  explicit WaterScene(int tentacleCount = 1) : PlayerScene(false) {
    instance->availableFish = {&salmon, &tuna};
    instance->_catcher.upgrades.diveMax = 3;
    GameObject& catcherObject = engine.CreateObject("fisher", &player->gameObject());
    fisher = &catcherObject.AddComponent<Fisher>();
    fisher->unit = Handle<Player>(*player);
    fisher->tentacle = &tentacle;
    fisher->tentaclesNumber = {tentacleCount, tentacleCount, tentacleCount, tentacleCount};
  }

  // Builds the field in a scope of its own, as the scene builder does after the fisher.
  void BuildField(std::vector<Underwater::FishGroup> groups = {}) {
    Engine::BuildScope scope(engine);
    field = &engine.CreateObject("field").AddComponent<Underwater>();
    field->fisher = Handle<Fisher>(*fisher);
    field->ground = Handle<GameObject>(engine.CreateObject("ground"));
    field->boundaries.north = Handle<GameObject>(engine.CreateObject("north"));
    field->boundaries.east = Handle<GameObject>(engine.CreateObject("east"));
    field->boundaries.south = Handle<GameObject>(engine.CreateObject("south"));
    field->boundaries.west = Handle<GameObject>(engine.CreateObject("west"));
    field->corrals = {&coral};
    field->_fishNumber = fishNumber;
    field->_corralNumber = corralNumber;
    field->fish = groups.empty() ? std::vector<Underwater::FishGroup>(4, {{&salmon, &tuna}})
                                 : std::move(groups);
  }

  // A fish of `kind` at `at`, catchable from now on.
  Fish& PutFish(glm::vec3 at, const Prefab& kind) {
    GameObject& object = engine.Instantiate(kind, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    Fish& fish = *object.GetComponent<Fish>();
    fisher->fishInScene.emplace_back(fish);
    return fish;
  }

  Tentacle& TentacleAt(std::size_t index) const { return *fisher->tentacles.at(index).get(); }
  std::size_t HoldCount() const { return instance->FishList().size(); }
  int CountNamed(const std::string& name) const {
    int count = 0;
    for (const auto& object : engine.objects()) {
      count += object->name() == name && !object->IsDestroyQueued() ? 1 : 0;
    }
    return count;
  }

  static Prefab FishTemplate(const std::string& name, const FishObject& kind, bool withAgent) {
    return {name, [&kind, withAgent](GameObject& root) {
              Fish& fish = root.AddComponent<Fish>();
              fish._item = &kind;
              if (withAgent) fish.agent = Handle<NavAgent>(root.AddComponent<NavAgent>());
            }};
  }

  FishObject salmonKind{"Salmon"};
  FishObject tunaKind{"Tuna"};
  Prefab salmon = FishTemplate("salmon", salmonKind, false);
  Prefab tuna = FishTemplate("tuna", tunaKind, false);
  Prefab coral{"coral", [](GameObject&) {}};
  Prefab tentacle{"tentacle", [](GameObject& root) { BuildTentacle(root, TentacleLook{}); }};
  glm::ivec2 fishNumber{0, 0};
  glm::ivec2 corralNumber{0, 0};
  Fisher* fisher = nullptr;
  Underwater* field = nullptr;
};

}  // namespace sushi::testing
