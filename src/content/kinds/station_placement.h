#pragma once

#include <string>

#include <glm/glm.hpp>

#include "content/level/layout.h"
#include "platform/engine.h"
#include "platform/game_object.h"

namespace sushi {

// What the kitchen's station kinds share when they place their objects.

// Trigger volumes reach this high above the floor, so that the player's body is inside them.
inline constexpr float kStationVolumeHeight = 1.0f;

// The entry's root object at its position (lifted by `lift`), turned by its heading.
GameObject& PlacedRoot(const LayoutBuild& build, const LayoutEntry& entry, float lift = 0.0f);

// A footprint the player walks around, `size` tall, centred at `centre` of `object`.
void AddFootprint(GameObject& object, glm::vec3 centre, glm::vec3 size);

// The station a reference names: the root object built for that entry.
template <class T>
T* FindStation(Engine& engine, const std::string& name) {
  if (name.empty()) return nullptr;
  for (const auto& object : engine.objects()) {
    if (object->name() != name || object->transform().parent() != nullptr) continue;
    if (T* found = object->GetComponent<T>()) return found;
  }
  return nullptr;
}

}  // namespace sushi
