#include <gtest/gtest.h>

#include <string>

#include "content/looks/player_templates.h"
#include "core/instance.h"
#include "interaction/interact_notice.h"
#include "platform/camera/camera.h"
#include "platform/engine.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"
#include "screen_run.h"
#include "shipped_game.h"
#include "support/finished_tutorial.h"

namespace sushi {
namespace {

using testing::Picture;

constexpr const char* kDiveZone = "DiveZone";
constexpr const char* kNoticeName = "Interact Notice";
constexpr int kHoldCapacity = 5;  // at the first capacity level

// The dark box, a little see-through over the warm floor.
bool IsNoticeBox(glm::vec3 c) {
  return c.r < 0.3f && c.g < 0.25f && c.b < 0.25f;
}
bool IsNoticeInk(glm::vec3 c) {
  return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f;
}

// The shipped "Game" scene past the tutorial, with the hold brought back full: the player walks
// onto the dive zone and stands there, and the zone will not start.
class HoldFullScreen : protected testing::ShippedGame, public testing::ScreenRun {
 protected:
  HoldFullScreen() {
    testing::StoreTheTutorialFinished(store, level);
    StartGame(engine, "Game");
  }

  // Fills the hold on the first frame, then steers onto the dive zone and lets go there.
  void WalkOntoTheDiveZoneWithAFullHold(Engine& e) {
    Instance* instance = Instance::Singleton.get();
    GameObject* player = Find(kPlayerName);
    GameObject* zone = Find(kDiveZone);
    if (instance == nullptr || player == nullptr || zone == nullptr) return;
    if (!filled_) {
      for (int i = 0; i < kHoldCapacity; ++i) instance->Add(level.kinds.fish.front());
      filled_ = true;
    }
    const glm::vec3 to = zone->transform().position() - player->transform().position();
    const bool there = glm::length(glm::vec2(to.x, to.z)) < 0.15f;
    e.input().SetStickOverride(true,
                               there ? glm::vec2(0.0f) : glm::normalize(glm::vec2(to.x, to.z)));
  }

  bool filled_ = false;
};

TEST_F(HoldFullScreen, StandingOnTheDiveZoneSaysHoldFullOverThePlayersHead) {
  const Picture picture = Shoot(360, [this](Engine& e) { WalkOntoTheDiveZoneWithAFullHold(e); });
  ASSERT_FALSE(picture.IsEmpty());
  GameObject* notice = Find(kNoticeName);
  ASSERT_NE(notice, nullptr);
  ASSERT_TRUE(notice->GetComponent<InteractNotice>()->IsShown()) << "the zone did not refuse";
  EXPECT_EQ(notice->GetComponent<InteractNotice>()->label->text, "Hold full");

  // On the screen, above the player's head and clear of it.
  const UiRect::Rect box = notice->GetComponent<UiRect>()->ScreenRect();
  const glm::vec2 screen(static_cast<float>(picture.width), static_cast<float>(picture.height));
  EXPECT_GE(box.min.x, 0.0f);
  EXPECT_GE(box.min.y, 0.0f);
  EXPECT_LE(box.max.x, screen.x);
  EXPECT_LE(box.max.y, screen.y);
  const glm::vec3 head = Camera::Main(engine)->WorldToScreenPoint(
      Find(kPlayerName)->transform().position() + glm::vec3(0.0f, 1.8f, 0.0f), screen);
  // Window pixels here count from the top.
  EXPECT_LT(box.max.y, screen.y - head.y) << "the notice covers the player's head";
  EXPECT_NEAR(box.center().x, head.x, box.size().x * 0.5f);

  // Drawn where it is laid out: the dark box with the white words, large enough to read.
  EXPECT_GE(box.size().y, 24.0f);
  const glm::ivec2 centre(box.center());
  const glm::ivec2 reach(box.size() * 0.45f);
  const int area = (2 * reach.x + 1) * (2 * reach.y + 1);
  int dark = 0;
  int ink = 0;
  for (int y = centre.y - reach.y; y <= centre.y + reach.y; ++y) {
    for (int x = centre.x - reach.x; x <= centre.x + reach.x; ++x) {
      dark += IsNoticeBox(picture.At(x, y)) ? 1 : 0;
      ink += IsNoticeInk(picture.At(x, y)) ? 1 : 0;
    }
  }
  EXPECT_GT(dark, area / 2) << "the box is drawn";
  EXPECT_GT(ink, area / 30) << "the words are drawn";
}

}  // namespace
}  // namespace sushi
