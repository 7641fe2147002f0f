#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "actors/unit.h"
#include "content/looks/money_panel.h"
#include "content/looks/player_templates.h"
#include "content/scenes/game_content.h"
#include "content/scenes/tutorial_content.h"
#include "economy/price_notice.h"
#include "interaction/interact_notice.h"
#include "logistics/carrier.h"
#include "platform/camera/camera.h"
#include "platform/engine.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"
#include "screen_run.h"
#include "shipped_game.h"
#include "support/finished_tutorial.h"
#include "upgrades/card.h"
#include "upgrades/upgrade_manager.h"

namespace sushi {
namespace {

using testing::Picture;

bool IsPriceGreen(glm::vec3 c) {
  return c.g > 0.55f && c.g > c.r + 0.2f && c.g > c.b + 0.2f;
}
bool IsDimmedPrice(glm::vec3 c) {
  return c.r > 0.6f && c.r < 0.8f && std::abs(c.r - c.g) < 0.08f && std::abs(c.g - c.b) < 0.08f;
}
bool IsRed(glm::vec3 c) {
  return c.r > 0.7f && c.g < 0.4f && c.b < 0.4f;
}
bool IsReasonInk(glm::vec3 c) {
  return c.r > 0.5f && c.g < 0.25f && c.b < 0.25f;
}
bool IsCardFlash(glm::vec3 c) {
  return c.r > 0.9f && c.g > 0.4f && c.g < 0.75f && c.b > 0.35f && c.b < 0.7f;
}

// How many pixels of `rect` pass `test`.
int CountIn(const Picture& picture, const UiRect::Rect& rect, bool (*test)(glm::vec3)) {
  int count = 0;
  for (int y = std::max(0, static_cast<int>(rect.min.y));
       y < std::min(picture.height, static_cast<int>(rect.max.y)); ++y) {
    for (int x = std::max(0, static_cast<int>(rect.min.x));
         x < std::min(picture.width, static_cast<int>(rect.max.x)); ++x) {
      count += test(picture.At(x, y)) ? 1 : 0;
    }
  }
  return count;
}
int Area(const UiRect::Rect& rect) {
  return static_cast<int>(rect.size().x) * static_cast<int>(rect.size().y);
}

// The shipped "Game" scene in a new game with a small balance: capacity's first level is within
// reach, speed's sixth is not. The panel opens at frame 30.
class CardScreen : protected testing::ShippedGame, public testing::ScreenRun {
 protected:
  CardScreen() {
    store.SetInt("money", 120);
    store.SetInt("speed_level", 5);
    store.SetInt("capacity_level", 0);
    StartGame(engine, "Game");
  }
  // "Need $N": what the speed card's next level costs beyond the balance of 120.
  std::string SpeedShortfall() {
    const UpgradeManager* upgrades = engine.FindObjectOfType<UpgradeManager>();
    return upgrades != nullptr ? "Need $" + std::to_string(upgrades->speed.get()->cost() - 120)
                               : "no upgrades panel";
  }
  Picture ShootPanel(int frames, int pressAt = -1) {
    return Shoot(frames, [pressAt](Engine& e) {
      if (e.clock().frameCount() == 30) ClickControl(e, kOpenUpgradesControl);
      if (e.clock().frameCount() == pressAt) ClickControl(e, "UpgradeSpeed");
    });
  }
};

TEST_F(CardScreen, APriceThePlayerCanPayIsGreenAndOneOutOfReachIsDimmed) {
  const Picture picture = ShootPanel(90);
  ASSERT_FALSE(picture.IsEmpty());
  const UiRect::Rect speed = RectOf("Speed Price");
  const UiRect::Rect capacity = RectOf("Capacity Price");
  EXPECT_GT(CountIn(picture, capacity, IsPriceGreen), Area(capacity) / 2) << "affordable";
  EXPECT_EQ(CountIn(picture, speed, IsPriceGreen), 0) << "out of reach";
  EXPECT_GT(CountIn(picture, speed, IsDimmedPrice), Area(speed) / 2);
}

TEST_F(CardScreen, ARefusedPressFlashesTheCardRedAndSaysWhatIsMissing) {
  // The press in the last step (the first frame steps twice): the shot at the height of the flash.
  const Picture picture = ShootPanel(90, 88);
  ASSERT_FALSE(picture.IsEmpty());
  // The balance holds 120: the reason names what the speed card's next level costs beyond it.
  EXPECT_EQ(Find("Speed Reason")->GetComponent<UiText>()->text, SpeedShortfall());
  EXPECT_GT(CountIn(picture, RectOf("Speed Reason"), IsReasonInk), 40) << "readable on the flash";
  const UiRect::Rect card = RectOf("Speed Card");
  EXPECT_GT(CountIn(picture, card, IsCardFlash), Area(card) / 4) << "the card's paper flashes";
  EXPECT_LT(CountIn(picture, RectOf("Capacity Card"), IsCardFlash), Area(card) / 50)
      << "only the pressed card";
}

TEST_F(CardScreen, AfterTheFlashTheCardRestsAndTheReasonStaysAWhile) {
  // Half a second after the press.
  const Picture picture = ShootPanel(120, 88);
  ASSERT_FALSE(picture.IsEmpty());
  EXPECT_EQ(Find("Speed Reason")->GetComponent<UiText>()->text, SpeedShortfall());
  EXPECT_GT(CountIn(picture, RectOf("Speed Reason"), IsReasonInk), 40);
  EXPECT_LT(CountIn(picture, RectOf("Speed Card"), IsCardFlash), Area(RectOf("Speed Card")) / 50)
      << "the flash is over";
  const UiRect::Rect speed = RectOf("Speed Card");
  const UiRect::Rect capacity = RectOf("Capacity Card");
  EXPECT_EQ(speed.center().x, capacity.center().x) << "back in line after the shake";
}

// The open panel covers what lies under it: a new game's hint box stands under its lower part.
TEST_F(CardScreen, TheOpenPanelShowsNothingOfWhatLiesUnderIt) {
  const Picture picture = ShootPanel(90);
  ASSERT_FALSE(picture.IsEmpty());
  const UiRect::Rect panel = RectOf(kUpgradesPanelName);
  const UiRect::Rect hint = RectOf(kHintBoxName);
  const UiRect::Rect close = RectOf("Close");
  // The panel's own paper beside the close button, across the hint box's rows.
  UiRect::Rect strip;
  strip.min = glm::vec2(panel.min.x + 2.0f, std::max(panel.min.y, hint.min.y));
  strip.max = glm::vec2(close.min.x - 2.0f, std::min(panel.max.y - 2.0f, hint.max.y));
  ASSERT_GT(Area(strip), 0) << "the hint box no longer lies under the panel";
  const glm::vec3 paper =
      picture.At(static_cast<int>(strip.min.x) + 1, static_cast<int>(panel.min.y) + 4);
  int other = 0;
  for (int y = static_cast<int>(strip.min.y); y < static_cast<int>(strip.max.y); ++y) {
    for (int x = static_cast<int>(strip.min.x); x < static_cast<int>(strip.max.x); ++x) {
      const glm::vec3 step = glm::abs(picture.At(x, y) - paper);
      other += std::max({step.r, step.g, step.b}) > 2.5f / 255.0f ? 1 : 0;
    }
  }
  EXPECT_EQ(other, 0) << "the scene shows through the panel";
}

// Past the tutorial, the player walks onto the dive zone with a tray in hand.
class HandsFullScreen : protected testing::ShippedGame, public testing::ScreenRun {
 protected:
  HandsFullScreen() {
    testing::StoreTheTutorialFinished(store, level);
    StartGame(engine, "Game");
  }

  // Steers onto the dive zone with a tray in hand and lets go there.
  void WalkOntoTheDiveZoneWithFullHands(Engine& e) {
    GameObject* player = Find(kPlayerName);
    GameObject* zone = Find("DiveZone");
    if (player == nullptr || zone == nullptr) return;
    Carrier* carrier = player->GetComponent<Unit>()->carrier.get();
    if (carrier != nullptr && carrier->IsEmpty()) carrier->Add(&level.kinds.products.front());
    const glm::vec3 to = zone->transform().position() - player->transform().position();
    const bool there = glm::length(glm::vec2(to.x, to.z)) < 0.15f;
    e.input().SetStickOverride(true,
                               there ? glm::vec2(0.0f) : glm::normalize(glm::vec2(to.x, to.z)));
  }
  bool IsNoticeShown() {
    GameObject* notice = Find("Interact Notice");
    return notice != nullptr && notice->GetComponent<InteractNotice>()->IsShown();
  }
};

TEST_F(HandsFullScreen, ADiveWithATrayInHandSaysHandsFullAndFlashesRedAsItComesUp) {
  // Walked there without a window until the player stands still on the zone and the notice comes
  // up, then shot in the next frame, inside the flash.
  bool wasShown = false;
  bool cameUp = false;
  for (int frame = 0; frame < 900 && !cameUp; ++frame) {
    WalkOntoTheDiveZoneWithFullHands(engine);
    engine.Step();
    const bool shown = IsNoticeShown();
    cameUp = shown && !wasShown && engine.input().stickOverride() == glm::vec2(0.0f);
    wasShown = shown;
  }
  ASSERT_TRUE(cameUp) << "the zone never refused";
  const Picture picture = Shoot(2);
  ASSERT_FALSE(picture.IsEmpty());
  ASSERT_TRUE(IsNoticeShown());
  GameObject* notice = Find("Interact Notice");
  EXPECT_EQ(notice->GetComponent<InteractNotice>()->label->text, "Hands full");
  const UiRect::Rect box = notice->GetComponent<UiRect>()->ScreenRect();
  EXPECT_GT(CountIn(picture, box, IsRed), 0);
}

// A new game, back on the player after the first step's flight: the view holds the station the
// first step names and those a new player works at first, in portrait as in landscape; the back
// counter stands clear of the money panel.
struct Framing {
  const char* name;
  glm::ivec2 window;
};

class FramingScreen : protected testing::ShippedGame,
                      public testing::ScreenRun,
                      public ::testing::WithParamInterface<Framing> {
 protected:
  FramingScreen() { StartGame(engine, "Game"); }

  glm::vec2 OnScreen(const std::string& name, const Picture& picture) {
    const glm::vec3 p = Camera::Main(engine)->WorldToScreenPoint(
        Find(name)->transform().position(),
        glm::vec2(static_cast<float>(picture.width), static_cast<float>(picture.height)));
    // Window pixels from the top, as the UI rectangles give them.
    return {p.x, static_cast<float>(picture.height) - p.y};
  }
};

TEST_P(FramingScreen, TheViewHoldsTheStationsTheTutorialNames) {
  windowSize = GetParam().window;
  const Picture picture = Shoot(240);
  ASSERT_FALSE(picture.IsEmpty());
  // The first step's target, and the kitchen a new player works in before the second step: the
  // salmon table at the left wall, the trash beside it, the counter at the back.
  std::vector<std::string> names = {level.tutorial.steps.front().target};
  for (const char* station : {"SalmonTable", "Trash", "Counter"}) names.emplace_back(station);
  const UiRect::Rect money = RectOf(kMoneyPanelName);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    ASSERT_NE(Find(name), nullptr);
    const glm::vec2 at = OnScreen(name, picture);
    EXPECT_GT(at.x, 0.0f);
    EXPECT_LT(at.x, static_cast<float>(picture.width));
    EXPECT_GT(at.y, 0.0f);
    EXPECT_LT(at.y, static_cast<float>(picture.height));
    const bool underTheMoney =
        at.x >= money.min.x && at.x <= money.max.x && at.y >= money.min.y && at.y <= money.max.y;
    EXPECT_FALSE(underTheMoney) << "at " << at.x << ", " << at.y;
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, FramingScreen,
                         ::testing::Values(Framing{"Portrait", {540, 960}},
                                           Framing{"Landscape", {960, 540}}),
                         [](const ::testing::TestParamInfo<Framing>& c) {
                           return std::string(c.param.name);
                         });

// A new game: the player walks onto the first field and stands there paying.
class PayingScreen : protected testing::ShippedGame, public testing::ScreenRun {
 protected:
  PayingScreen() { StartGame(engine, "Game"); }

  void WalkOntoTheFirstField(Engine& e) {
    GameObject* player = Find(kPlayerName);
    GameObject* field = Find(level.tutorial.steps.front().target);
    if (player == nullptr || field == nullptr) return;
    const glm::vec3 to = field->transform().position() - player->transform().position();
    const bool there = glm::length(glm::vec2(to.x, to.z)) < 0.15f;
    e.input().SetStickOverride(true,
                               there ? glm::vec2(0.0f) : glm::normalize(glm::vec2(to.x, to.z)));
  }
};

bool IsPriceGold(glm::vec3 c) {
  return c.r > 0.85f && c.g > 0.65f && c.g < 0.95f && c.b < 0.5f;
}

TEST_F(PayingScreen, ThePriceStillOwedStandsOverThePlayersHeadWhilePaying) {
  // The first step's flight ends by 2.75 s; the walk takes about a second, then the stream runs.
  const Picture picture = Shoot(300, [this](Engine& e) {
    if (e.clock().frameCount() > 170) WalkOntoTheFirstField(e);
  });
  ASSERT_FALSE(picture.IsEmpty());
  GameObject* notice = Find("Price Notice");
  ASSERT_NE(notice, nullptr);
  ASSERT_TRUE(notice->GetComponent<PriceNotice>()->IsShown()) << "not paying";
  const std::string text = notice->GetComponent<PriceNotice>()->label->text;
  EXPECT_EQ(text.rfind("$", 0), 0u) << text;
  const int owed = std::stoi(text.substr(1));
  EXPECT_GT(owed, 0);
  EXPECT_LT(owed, 150) << "some of the price is paid";

  const UiRect::Rect box = notice->GetComponent<UiRect>()->ScreenRect();
  const glm::vec2 screen(static_cast<float>(picture.width), static_cast<float>(picture.height));
  const glm::vec3 head = Camera::Main(engine)->WorldToScreenPoint(
      Find(kPlayerName)->transform().position() + glm::vec3(0.0f, 1.8f, 0.0f), screen);
  EXPECT_LT(box.max.y, screen.y - head.y) << "clear of the player's head";
  EXPECT_NEAR(box.center().x, head.x, box.size().x * 0.5f);
  EXPECT_GT(CountIn(picture, box, IsPriceGold), 60) << "the price is drawn";
}

}  // namespace
}  // namespace sushi
