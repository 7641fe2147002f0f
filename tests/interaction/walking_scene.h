#pragma once

#include <string>

#include "interaction/interactive.h"
#include "logistics/station_scene.h"

namespace sushi::testing {

// The station scene with the player walking on the stick, and zones to stand in.
class WalkingScene : public StationScene {
 protected:
  WalkingScene() {
    player->capacity = 6;
    StepSeconds(0.2);  // past the start grace of trigger volumes
  }

  // A zone at `at` with a trigger box of `size` and a floor marking to pulse.
  Interactive& MakeZone(const std::string& name, glm::vec3 at, glm::vec3 size = {3, 1, 3}) {
    GameObject& object = engine.CreateObject(name);
    object.transform().setPosition(at);
    object.AddComponent<TriggerVolume>(TriggerVolume::Box{{0, 0.5f, 0}, size});
    Interactive& zone = object.AddComponent<Interactive>();
    zone.pivot = Handle<GameObject>(engine.CreateObject(name + " Marking", &object));
    return zone;
  }

  // Walks with the stick held for `seconds`.
  void Walk(glm::vec2 stick, double seconds) {
    Stick(stick);
    StepSeconds(seconds);
  }
  // Lets go of the stick and steps until the player has stopped walking.
  void Stop() {
    Stick({0, 0});
    for (int i = 0; i < 120 && player->move; ++i) engine.Step();
    ASSERT_FALSE(player->move);
  }
  // Puts the player into `zone` from outside it and stops there: the zone is taken on the frame
  // after the last one of the call.
  void StandIn(const Interactive& zone) {
    const glm::vec3 at = zone.transform().position();
    player->transform().setPosition({at.x, 0, at.z - 6});
    engine.Step();
    player->transform().setPosition({at.x, 0, at.z - 0.3f});
    engine.Step();
    Walk({0, 1}, 0.1);
    Stop();
  }
};

}  // namespace sushi::testing
