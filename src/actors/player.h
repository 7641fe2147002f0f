#pragma once

#include <glm/glm.hpp>
#include <string_view>
#include <vector>

#include "actors/unit.h"
#include "core/fish_object.h"
#include "platform/callback_list.h"
#include "platform/handle.h"
#include "platform/prefab.h"

namespace sushi {

class FollowCamera;
class Instance;
class Movement;
class NavAgent;
class Purchaser;

// The one actor of the game, in the land scene (`land` true) and in the underwater scene. It wires
// its companions on creation, places itself when the scene starts (at the saved land position, or
// with the jump out of the water after a dive), saves its land position once a second, keeps the
// backpack in step with the fish hold, and offers the small motions the dive and the return use:
// the outfit, the rope, the camera follow and playing a state on every upper animation layer.
class Player : public Unit {
 public:
  // Persistent store keys of the last land position.
  static constexpr const char* kPositionX = "position_x";
  static constexpr const char* kPositionY = "position_y";
  static constexpr const char* kPositionZ = "position_z";

  // Designer values.
  bool land = false;
  Handle<FollowCamera> cam;
  Handle<Movement> movement;
  Handle<Purchaser> purchaser;
  Handle<NavAgent> agent;
  // Its right and forward axes are the world directions of stick-right and stick-up.
  Handle<GameObject> direction;
  // Outfit pieces shown (scale 1) while the player jumps into and out of the water.
  std::vector<Handle<GameObject>> uniform;
  const Prefab* waterSplash = nullptr;
  // Lowered when the player is pulled out of the water; its local y scale is its length.
  Handle<GameObject> rope;
  float defRopeHeight = 0.0f;

  // Set by the dive: no more position saving in this scene.
  bool disableSaves = false;
  // Set by the return: a second return is ignored.
  bool returning = false;

  // The dive: saves the land position, takes control, jumps forward into the water and sinks,
  // and has the game instance switch to "Water" 1 s later.
  void Dive() override;
  // The return from underwater: takes control, lowers the rope on the next frame, pulls the
  // player up and has the game instance switch to "Game". A second call is ignored.
  void Return();

  // Shows the catch on the backpack against the hold capacity.
  void UpdateBackpack(const std::vector<const FishObject*>& list);
  // Shows (true) or hides the outfit, over `duration` seconds when `tween`, else at once.
  void Uniform(bool state, bool tween, float duration);
  // Pulls the rope in (false) or lowers it to its length with a little spring (true).
  void Rope(bool value);
  // The rope's local scale with the given length.
  glm::vec3 rs(float height) const;
  // Has the camera follow the player (true) or stay where it is (false).
  void CameraFollow(bool value);
  // Plays `animation` on every layer above the base layer.
  void PlayInAllLayers(std::string_view animation);
  // On land: the position stored by the last save, if there is one.
  void LoadPosition();
  // On land, until the dive: stores the current position.
  void SavePosition();

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

 private:
  void WireCompanions();
  void StartFresh();
  void StartFromWater(glm::vec3 water, glm::vec3 landPoint);
  void JumpAshore(glm::vec3 water, glm::vec3 landPoint);
  void FollowTheHold();
  void Sink();
  Routine PullUp();

  Handle<Instance> holdSource_;
  CallbackList<const std::vector<const FishObject*>&>::Id holdSubscription_ = 0;
};

}  // namespace sushi
