#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"

namespace sushi {

class Animator;
class Camera;
class GameObject;

// Drives the main camera from named views chosen by an animation controller: when the rig's
// animator enters a state named like a view ("Player", "Spot"), the camera blends from wherever
// it is to that view, and then stays on it. A state no view is named after leaves the camera on
// the view it had. The first view is taken at once, without a blend.
//
// A view is a pose relative to the rig, or the live world pose of another object: typically a
// FollowCamera that tracks the player, or one that tracks a spot object moved about by whoever
// wants to show the player a place.
class CameraRig : public Component {
 public:
  struct View {
    std::string name;
    // When set, the view is this object's world pose (a FollowCamera on it is brought up to
    // date first); otherwise `position` and `eulerAngles`, relative to the rig.
    Handle<GameObject> source;
    glm::vec3 position{0.0f};
    glm::vec3 eulerAngles{0.0f};
    // The camera's field of view on this view; none keeps the camera's own.
    std::optional<float> fieldOfView;
  };

  std::vector<View> views;
  // Empty: the animator on the rig's own object.
  Handle<Animator> animator;
  int layer = 0;
  // Empty: the scene's main camera.
  Handle<Camera> camera;
  // From one view to the next, eased in and out.
  float blendSeconds = 0.75f;

  void AddView(View view) { views.push_back(std::move(view)); }
  // The name of the view the camera shows or is blending to; empty before the first one.
  const std::string& activeView() const { return activeView_; }
  bool IsBlending() const { return isBlending_; }

  void LateUpdate() override;

 private:
  struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 0.0f;
  };

  Animator* ResolveAnimator();
  Camera* ResolveCamera();
  const View* FindView(std::string_view name) const;
  void WatchState(const Animator& watched, Camera& driven);
  Pose ViewPose(const View& view, float keptFieldOfView) const;
  static Pose PoseOf(const Camera& driven);
  static void Apply(const Pose& pose, Camera& driven);

  Handle<Animator> ownAnimator_;
  Handle<Camera> mainCamera_;
  std::string activeView_;
  std::string seenState_;
  Pose blendStart_;
  float blendElapsedSeconds_ = 0.0f;
  bool isBlending_ = false;
};

}  // namespace sushi
