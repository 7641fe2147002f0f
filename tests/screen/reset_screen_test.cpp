#include <gtest/gtest.h>

#include <string>

#include "content/looks/reset_notice.h"
#include "content/scenes/game_content.h"
#include "platform/engine.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"
#include "screen_run.h"
#include "shipped_game.h"

// The reset corner, held in the shipped "Game" scene: what a tester sees while the finger is
// down, after the wipe, and once the message has gone.

namespace sushi {
namespace {

using testing::Picture;

bool IsBox(glm::vec3 c) {
  return c.r < 0.3f && c.g < 0.25f && c.b < 0.25f;
}
bool IsFill(glm::vec3 c) {
  return c.r > 0.75f && c.g < 0.3f && c.b < 0.3f;
}
bool IsInk(glm::vec3 c) {
  return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f;
}

// A saved game with money; the finger goes down on the corner once the fade-in is over, and
// lifts at `liftFrame` (never, when 0).
class ResetScreen : protected testing::ShippedGame, public testing::ScreenRun {
 protected:
  static constexpr int kDownFrame = 80;

  ResetScreen() {
    store.SetInt("money", 900);
    StartGame(engine, "Game");
  }

  Picture ShootHeld(int frames, int liftFrame = 0) {
    int frame = 0;
    return Shoot(frames, [this, &frame, liftFrame](Engine& e) {
      ++frame;
      if (frame == kDownFrame) {
        corner_ = RectOf(kResetControlName).center();
        e.input().PushPointer({PointerEvent::Type::Down, 0, corner_});
      }
      if (frame == liftFrame) e.input().PushPointer({PointerEvent::Type::Up, 0, corner_});
    });
  }

  // The share of the pixels of `rect` that pass `test`.
  static float Share(const Picture& picture, const UiRect::Rect& rect,
                     const std::function<bool(glm::vec3)>& test) {
    return picture.ShareIn(rect.min, rect.max, test);
  }
  static UiRect::Rect Part(const UiRect::Rect& rect, float from, float to) {
    const float width = rect.max.x - rect.min.x;
    return {{rect.min.x + width * from, rect.min.y}, {rect.min.x + width * to, rect.max.y}};
  }
  std::string Label() {
    GameObject* object = Find("Reset Label");
    return object != nullptr ? object->GetComponent<UiText>()->text : "";
  }

  glm::vec2 corner_{0.0f};
};

TEST_F(ResetScreen, HalfWayThroughTheHoldTheBarIsHalfFull) {
  const Picture picture = ShootHeld(kDownFrame + 60);  // held for 1 s of the 2
  ASSERT_FALSE(picture.IsEmpty());
  const UiRect::Rect box = RectOf(kResetNoticeName);
  const UiRect::Rect bar = RectOf("Reset Bar");
  ASSERT_GT(corner_.x, 0.0f);
  EXPECT_GT(Share(picture, Part(box, 0.94f, 0.99f), IsBox), 0.8f) << "no box on the screen";
  EXPECT_GT(picture.CountNear(glm::ivec2(RectOf("Reset Label").center()), 40, IsInk), 200);
  EXPECT_EQ(Label(), ResetNotice::kHoldText);
  EXPECT_GT(Share(picture, Part(bar, 0.05f, 0.45f), IsFill), 0.9f) << "the first half is filled";
  EXPECT_LT(Share(picture, Part(bar, 0.55f, 0.95f), IsFill), 0.02f) << "the second half is not";
  EXPECT_EQ(store.GetInt("money"), 900) << "nothing wiped yet";
}

TEST_F(ResetScreen, ALiftBeforeTheTimeEmptiesTheBarAndWipesNothing) {
  const Picture picture = ShootHeld(kDownFrame + 70, kDownFrame + 60);
  ASSERT_FALSE(picture.IsEmpty());
  EXPECT_LT(Share(picture, Part(RectOf(kResetNoticeName), 0.94f, 0.99f), IsBox), 0.2f);
  EXPECT_LT(Share(picture, RectOf("Reset Bar"), IsFill), 0.02f);
  EXPECT_EQ(store.GetInt("money"), 900);
}

TEST_F(ResetScreen, AfterTheWipeTheNoticeSaysSoForAWhileAndThenGoes) {
  // The hold completes at 2 s; the finger lifts a little later.
  const int done = kDownFrame + 120;
  const Picture message = ShootHeld(done + 30, done + 10);
  ASSERT_FALSE(message.IsEmpty());
  EXPECT_FALSE(store.HasKey("money")) << "the save is wiped";
  const UiRect::Rect box = RectOf(kResetNoticeName);
  EXPECT_GT(Share(message, Part(box, 0.94f, 0.99f), IsBox), 0.8f);
  EXPECT_EQ(Label(), ResetNotice::kWipedText);
  EXPECT_GT(message.CountNear(glm::ivec2(RectOf("Reset Label").center()), 40, IsInk), 200);
  EXPECT_LT(Share(message, RectOf("Reset Bar"), IsFill), 0.02f) << "the bar gives way to the words";

  // Two seconds of message and a short fade later, the scene shows there again.
  const Picture later = Shoot(120);
  ASSERT_FALSE(later.IsEmpty());
  EXPECT_LT(Share(later, Part(box, 0.94f, 0.99f), IsBox), 0.2f);
}

}  // namespace
}  // namespace sushi
