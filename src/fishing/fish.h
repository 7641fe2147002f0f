#pragma once

#include <glm/glm.hpp>

#include "core/fish_object.h"
#include "platform/component.h"
#include "platform/handle.h"

namespace sushi {

class NavAgent;

// A fish swimming underwater: it wanders around the point where it first stood, picking a new
// destination near it every few seconds, until a tentacle catches it (which switches it off).
class Fish : public Component {
 public:
  // Designer values, set on the template.
  const FishObject* _item = nullptr;
  Handle<NavAgent> agent;

  // The centre of its wandering: where it stood on its first frame.
  glm::vec3 startPosition{0.0f};
  // Game-clock time of the next destination; 0 picks one on the first frame.
  double wonderTime = 0.0;

  // The fish's definition, added to the hold when it is caught.
  const FishObject* item() const { return _item; }

  void Start() override;
  void Update() override;
};

}  // namespace sushi
