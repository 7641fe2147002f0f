#pragma once

#include <glm/glm.hpp>

#include "platform/handle.h"

namespace sushi {

class Camera;
class Engine;
class GameObject;
class Transform;

// Puts a screen-canvas element over the world point `offset` above `followed`, as the main
// camera shows it. The camera is looked up while `cam` is empty: it may come after the element
// (a scene switch, a camera made later). Does nothing without either.
void FollowOnScreen(Engine& engine, Transform& element, const GameObject& followed,
                    const glm::vec3& offset, Handle<Camera>& cam);

}  // namespace sushi
