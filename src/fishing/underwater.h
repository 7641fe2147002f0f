#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/prefab.h"

namespace sushi {

class Fisher;
class GameObject;

// The underwater field of a dive, built at once when the "Water" scene is created: a rectangle
// centred on the origin, sized by the catcher's dive progress, with the sea floor at its depth,
// scenery scattered over the floor, fish of the dive level's unlocked kinds and four walls on its
// edges. Every catch spawns a replacement, so the number of fish stays the same all dive long.
//
// With no kind to spawn (the dive level's group and the unlocked kinds do not meet, or the level
// has no group), the field stays without fish and says so in the debug log; the fisher then
// sends the player back, as with a full hold.
class Underwater : public Component {
 public:
  // The four walls around the field.
  struct Boundaries {
    Handle<GameObject> north;
    Handle<GameObject> east;
    Handle<GameObject> south;
    Handle<GameObject> west;

    // Puts the walls on the edges of a field of that size, at the floor's height.
    void Apply(glm::vec3 field) const;
  };
  // The fish templates of one dive level; a template listed twice is spawned twice as often.
  struct FishGroup {
    std::vector<const Prefab*> fish;
  };

  // Designer values.
  Handle<Fisher> fisher;
  Handle<GameObject> ground;
  // The field at dive progress 0 and 1: x width, y floor height, z length.
  glm::vec3 fieldMin{50.0f, -30.0f, 50.0f};
  glm::vec3 fieldMax{150.0f, -5.0f, 150.0f};
  // Entry i is used at dive level i.
  std::vector<FishGroup> fish;
  glm::ivec2 _fishNumber{50, 300};
  std::vector<const Prefab*> corrals;
  glm::ivec2 _corralNumber{100, 350};
  Boundaries boundaries;

  // The fish templates this dive may spawn: the dive level's group, unlocked kinds only, in the
  // group's order. Filled on creation.
  std::vector<const Prefab*> availableFish;

  // Per component: min + (max - min) * t.
  static glm::vec3 Progress(glm::vec3 min, glm::vec3 max, float t);
  // x + (y - x) * t in single precision, truncated toward zero.
  static std::int32_t Progress(glm::ivec2 pair, float t);

  glm::vec3 field() const { return Progress(fieldMin, fieldMax, dive()); }
  int fishNumber() const { return Progress(_fishNumber, dive()); }
  int corralNumber() const { return Progress(_corralNumber, dive()); }

  // A random point of the field at height `offset`.
  glm::vec3 GetPoint(float offset);
  // Spawns one fish of a random available kind at a random point, swimming at height 0, and hands
  // it to the fisher. Nothing without an available kind.
  void SpawnFish();

  void Awake() override;

 private:
  static float dive();
  void ChooseFish();
  void ApplyBoundaries();
  // Places the scenery pieces, each flagged static: none of them moves again.
  void Scatter(glm::vec3 size);
  void ReportField(glm::vec3 size) const;
  glm::quat Heading();
};

}  // namespace sushi
