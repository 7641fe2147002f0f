/*
 * Builds the sound switch and keeps three things in step: the audio's mute state, the saved number
 * and the word on the button. The audio holds the truth; the component keeps no flag of its own,
 * and both the save and the word are read back from the audio after a change.
 */
#include "content/looks/mute_button.h"

#include "content/looks/ui_builder.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/store/store.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"

namespace sushi {

namespace {

// Dark like the other boxes on the play field; under the upgrades button, clear of the money.
const glm::vec4 kMuteBoxColor{0.12f, 0.09f, 0.08f, 0.55f};
constexpr glm::vec2 kMutePosition{-130.0f, -300.0f};
constexpr glm::vec2 kMuteSize{170.0f, 130.0f};

}  // namespace

void MuteButton::Start() {
  // Only a stored 1 mutes. Without a store the audio stays as it is, and Show still brings the
  // word in line with it.
  if (engine().hasStore()) engine().audio().SetMuted(engine().store().GetInt(kSaveKey) == 1);
  Show();
}

void MuteButton::Toggle() {
  Audio& audio = engine().audio();
  audio.SetMuted(!audio.IsMuted());
  if (engine().hasStore()) engine().store().SetInt(kSaveKey, audio.IsMuted() ? 1 : 0);
  Show();
}

void MuteButton::Show() {
  if (UiText* words = state.get()) words->text = engine().audio().IsMuted() ? kOffText : kOnText;
}

MuteButton& BuildMuteButton(GameObject& canvas) {
  UiRect& box = ui::Rect(canvas, "Mute Button", {1.0f, 1.0f}, kMutePosition, kMuteSize);
  ui::Image(box, kMuteBoxColor);
  ui::Text(ui::Rect(box.gameObject(), "Mute Title", {0.5f, 0.5f}, {0, 25}, {160, 50}), "Sound", 34,
           ui::kWhiteInk);
  UiText& state =
      ui::Text(ui::Rect(box.gameObject(), "Mute State", {0.5f, 0.5f}, {0, -25}, {160, 56}),
               MuteButton::kOnText, 44, ui::kWhiteInk);
  MuteButton& button = box.gameObject().AddComponent<MuteButton>();
  button.state = Handle<UiText>(state);
  Handle<MuteButton> self(button);
  // The handler keeps a handle and looks it up at each press, so a press that comes after the
  // component is gone does nothing.
  ui::Button(box, kMuteControl).onClick.Subscribe([self] {
    if (MuteButton* mute = self.get()) mute->Toggle();
  });
  return button;
}

}  // namespace sushi
