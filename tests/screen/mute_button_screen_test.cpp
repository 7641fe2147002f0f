#include <gtest/gtest.h>

#include <string>

#include "content/looks/mute_button.h"
#include "platform/engine.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"
#include "screen_run.h"
#include "shipped_game.h"

// The sound's button in the shipped "Game" scene: in the top-right corner under the upgrades
// star, clear of everything else of the heads-up display, and a tap on it says "off".

namespace sushi {
namespace {

using testing::Picture;

bool IsMuteInk(glm::vec3 c) {
  return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f;
}

class MuteButtonScreen : protected testing::ShippedGame, public testing::ScreenRun {
 protected:
  MuteButtonScreen() { StartGame(engine, "Game"); }

  std::string State() {
    GameObject* object = Find("Mute State");
    return object != nullptr ? object->GetComponent<UiText>()->text : "";
  }
};

TEST_F(MuteButtonScreen, TheButtonSitsUnderTheStarAndATapTurnsTheSoundOff) {
  int frame = 0;
  glm::vec2 at{0.0f};
  const Picture heard = Shoot(80);
  ASSERT_FALSE(heard.IsEmpty());
  const UiRect::Rect button = RectOf("Mute Button");
  const UiRect::Rect star = RectOf("Open Upgrades");
  // Below the star (window pixels run down from the top), at the right edge of the screen, in
  // its upper quarter.
  EXPECT_GT(button.min.y, star.max.y - 1.0f);
  EXPECT_GT(button.max.x, heard.width * 0.8f);
  EXPECT_LT(button.max.y, heard.height * 0.25f);
  EXPECT_EQ(State(), MuteButton::kOnText);
  EXPECT_GT(heard.CountNear(glm::ivec2(RectOf("Mute Title").center()), 30, IsMuteInk), 80)
      << "the word Sound";

  const Picture muted = Shoot(10, [&](Engine& e) {
    ++frame;
    at = button.center();
    if (frame == 2) e.input().PushPointer({PointerEvent::Type::Down, 0, at});
    if (frame == 4) e.input().PushPointer({PointerEvent::Type::Up, 0, at});
  });
  ASSERT_FALSE(muted.IsEmpty());
  EXPECT_EQ(State(), MuteButton::kOffText);
  EXPECT_TRUE(engine.audio().IsMuted());
  EXPECT_EQ(store.GetInt(MuteButton::kSaveKey), 1);
  EXPECT_GT(muted.CountNear(glm::ivec2(RectOf("Mute State").center()), 30, IsMuteInk), 60)
      << "the word off";
}

}  // namespace
}  // namespace sushi
