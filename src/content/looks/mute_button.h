#pragma once

#include "platform/component.h"
#include "platform/handle.h"

namespace sushi {

class GameObject;
class UiText;

// The sound's switch in the top-right corner: a press mutes the game or lets it be heard again,
// and the choice is kept in the save, so a player who muted the game finds it muted next time.
class MuteButton : public Component {
 public:
  static constexpr const char* kSaveKey = "sound_muted";
  static constexpr const char* kOnText = "on";
  static constexpr const char* kOffText = "off";

  // The word under "Sound" that tells its state.
  Handle<UiText> state;

  void Start() override;
  void Toggle();

 private:
  void Show();
};

// Builds the button on `canvas`, below the upgrades button.
MuteButton& BuildMuteButton(GameObject& canvas);

inline constexpr const char* kMuteControl = "Mute";

}  // namespace sushi
