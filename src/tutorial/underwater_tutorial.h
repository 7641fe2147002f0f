#pragma once

#include "platform/component.h"
#include "platform/handle.h"

namespace sushi {

class GameObject;

// The one-time hint of the first dive: the box appears 1 s into the underwater scene and the
// store remembers it under "underwater_tutorial", so later dives keep it hidden. What the box says
// and how it closes are the box's own.
class UnderwaterTutorial : public Component {
 public:
  static constexpr const char* kShownKey = "underwater_tutorial";

  // Designer value: shown with local scale 1, hidden with 0.
  Handle<GameObject> tutorialBox;

  void Awake() override;
  void Start() override;

 private:
  Routine ShowLater();
};

}  // namespace sushi
