// The effects as a player sees them on a phone, upright and turned: the "+N" and the sparkle of a
// bundle picked up, the burst of a field bought, and the balance caught partway through its roll.

#include <gtest/gtest.h>

#include <string>

#include "actors/player.h"
#include "content/looks/money_panel.h"
#include "content/looks/player_templates.h"
#include "content/looks/upgrades_panel.h"
#include "content/scenes/scene_effects.h"
#include "core/game_manager.h"
#include "economy/money.h"
#include "economy/money_manager.h"
#include "economy/money_stack.h"
#include "economy/payment_field.h"
#include "effects/particle_bursts.h"
#include "effects/rising_numbers.h"
#include "effects/rolling_number.h"
#include "platform/camera/camera.h"
#include "platform/engine.h"
#include "platform/mesh_renderer.h"
#include "platform/nav/nav_agent.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"
#include "screen_run.h"
#include "shipped_game.h"
#include "support/finished_tutorial.h"
#include "upgrades/upgrade_manager.h"

namespace sushi {
namespace {

using testing::kFadedIn;
using testing::Picture;

// The name under which the purchase test and the payment test below both look up the field in the
// scene.
constexpr const char* kFirstField = "Second Counter Field";

// The "+N" green of the shipped numbers, the sparkle's pale gold and the burst's deeper gold.
bool IsEarnGreen(glm::vec3 c) {
  // The upper bound on red does the sorting: white ink and both golds have red above 0.85, so none
  // of their pixels can count as this green.
  return c.g > 0.85f && c.r > 0.45f && c.r < 0.8f && c.b < 0.55f;
}
bool IsSparkleGold(glm::vec3 c) {
  // This range overlaps the burst's: a pixel of (0.9, 0.85, 0.4) passes both tests, so the two
  // can't tell one effect from the other within the same picture.
  return c.r > 0.85f && c.g > 0.8f && c.b > 0.3f && c.b < 0.7f;
}
bool IsBurstGold(glm::vec3 c) {
  return c.r > 0.85f && c.g > 0.6f && c.g < 0.92f && c.b < 0.45f;
}
bool IsPayOrange(glm::vec3 c) {
  // Green stops at 0.65, which keeps the sparkle's gold out, as that needs more than 0.8.
  return c.r > 0.9f && c.g > 0.4f && c.g < 0.65f && c.b > 0.25f && c.b < 0.5f;
}
bool IsWhiteInk(glm::vec3 c) {
  return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f;
}

// The shipped "Game" scene past the tutorial, in a window of a phone held upright unless a test
// turns it.
class EffectsScreen : protected testing::ShippedGame, public testing::ScreenRun {
 protected:
  EffectsScreen() {
    // Stored before the game starts, so that the scene finds the tutorial already done when it
    // comes up.
    testing::StoreTheTutorialFinished(store, level);
    StartGame(engine, "Game");
  }

  glm::ivec2 OnScreen(const Picture& picture, glm::vec3 world) {
    const glm::vec3 p = Camera::Main(engine)->WorldToScreenPoint(
        world, glm::vec2(static_cast<float>(picture.width), static_cast<float>(picture.height)));
    return {static_cast<int>(p.x), static_cast<int>(p.y)};
  }
  // Dereferences what it finds without a check, so it may be called only once frames have run and
  // the scene stands.
  RisingNumbers& Numbers() { return *Find(kRisingNumbersName)->GetComponent<RisingNumbers>(); }

  // A bundle on the first counter's pile at frame `placeAt`, and the player put onto it at frame
  // `pickAt`; the picture `after` frames after that. Gives where the bundle lay.
  glm::vec3 PickUpABundle(Picture& picture, int after) {
    // The bundle lies on the pile for 20 frames before the player arrives, so placing it and
    // picking it up are separate events.
    constexpr int kPlaceAt = kFadedIn - 20;
    constexpr int kPickAt = kFadedIn;
    // Stays at the origin if there is no pile, or an empty one, at the pick-up frame.
    glm::vec3 bundle{0.0f};
    int frame = 0;
    picture = Shoot(kPickAt + after, [&](Engine& e) {
      // Counted before the early return, so the number keeps step with the frames even while the
      // pile does not exist yet.
      ++frame;
      GameObject* pile = Find("Counter Money");
      if (pile == nullptr) return;
      MoneyStack& money = *pile->GetComponent<MoneyStack>();
      if (frame == kPlaceAt) money.Add(1, std::nullopt, true);
      if (frame == kPickAt && !money.list.empty()) {
        // Read before the player is moved, while the bundle is still at the front of the pile's
        // list.
        bundle = money.list.front()->transform().position();
        Player& player = *GameManager::Singleton->player;
        // Beside the bundle, so that the body hides neither it nor the number.
        const glm::vec3 at = bundle + glm::vec3(0.8f, 0.0f, 0.0f);
        // The nav agent and the transform are both set to the same point, so that the two agree on
        // where the player stands.
        player.agent->Warp(at);
        player.transform().setPosition(at);
      }
      (void)e;
    });
    return bundle;
  }
};

TEST_F(EffectsScreen, ABundlePickedUpSparklesAndItsPlusRisesOverIt) {
  Picture picture;
  const glm::vec3 bundle = PickUpABundle(picture, 8);
  ASSERT_FALSE(picture.IsEmpty());
  // With exactly one number showing, the last label and "Rising Number 0" below can be taken for
  // the same number.
  ASSERT_EQ(Numbers().Showing(), 1);
  EXPECT_EQ(Numbers().LastLabel()->text, "+5");
  const UiRect::Rect number = RectOf("Rising Number 0");
  const glm::ivec2 lay = OnScreen(picture, bundle);
  EXPECT_NEAR(number.center().x, lay.x, 40) << "over the bundle";
  EXPECT_LT(number.center().y, lay.y) << "risen above it";
  // A share of the label's whole rectangle: one of 100 by 40 pixels would need more than 320 green
  // ones.
  EXPECT_GT(picture.ShareIn(number.min, number.max, IsEarnGreen), 0.08f) << "\"+5\" is drawn";
  EXPECT_GT(picture.CountNear(lay, 40, IsSparkleGold), 15) << "the sparkle is drawn";
}

TEST_F(EffectsScreen, InLandscapeTheNumberAndTheSparkleReadToo) {
  // Has to be set before the shot is taken, since the picture takes its size from the window.
  windowSize = {960, 540};
  Picture picture;
  const glm::vec3 bundle = PickUpABundle(picture, 8);
  ASSERT_FALSE(picture.IsEmpty());
  const UiRect::Rect number = RectOf("Rising Number 0");
  EXPECT_GT(number.size().y, 20.0f) << "large enough to read";
  EXPECT_GT(picture.ShareIn(number.min, number.max, IsEarnGreen), 0.04f)
      << "thinner, as all the UI";
  EXPECT_GT(picture.CountNear(OnScreen(picture, bundle), 40, IsSparkleGold), 15);
}

TEST_F(EffectsScreen, AFieldBoughtBurstsAsItsBuildsRise) {
  constexpr int kBuyAt = kFadedIn;
  int frame = 0;
  const Picture picture = Shoot(kBuyAt + 9, [&](Engine&) {
    // The count goes up on every call and matches once, so the field is bought a single time, with
    // 9 more frames for the burst to spread.
    if (++frame != kBuyAt) return;
    if (GameObject* field = Find(kFirstField)) field->GetComponent<PaymentField>()->Purchase(false);
  });
  ASSERT_FALSE(picture.IsEmpty());
  const ParticleBursts& bursts = *Find(kBurstsName)->GetComponent<ParticleBursts>();
  ASSERT_EQ(bursts.Playing(), 1);
  // Relies on the bought field still being found under its name after the purchase.
  const glm::ivec2 field = OnScreen(picture, Find(kFirstField)->transform().position());
  EXPECT_GT(picture.CountNear(field, 120, IsBurstGold), 150) << "the burst is drawn";
}

TEST_F(EffectsScreen, APaymentIntoAFieldShowsWhatItTookBelowThePriceOverThePayer) {
  // Walks down onto the field and stands there while the money flows.
  const Picture picture = Shoot(200, [this](Engine& e) {
    GameObject* player = Find(kPlayerName);
    GameObject* field = Find(kFirstField);
    // Frames in which the scene has no player or field yet pass without steering.
    if (player == nullptr || field == nullptr) return;
    const glm::vec3 to = field->transform().position() - player->transform().position();
    // Only the distance along the floor counts. Within 0.15 the stick is let go, which also keeps
    // a zero vector from being normalized; farther off, an offset of (3, 4) gives a stick of (0.6,
    // 0.8).
    const bool there = glm::length(glm::vec2(to.x, to.z)) < 0.15f;
    e.input().SetStickOverride(true,
                               there ? glm::vec2(0.0f) : glm::normalize(glm::vec2(to.x, to.z)));
  });
  ASSERT_FALSE(picture.IsEmpty());
  // The payment runs over many frames, so several numbers may be up at once and the exact count is
  // left open.
  ASSERT_GT(Numbers().Showing(), 0);
  const UiText& number = *Numbers().LastLabel();
  // Searching backwards from position 0 can match only at the start, so this asks whether the text
  // begins with the minus.
  EXPECT_EQ(number.text.rfind(RisingNumbers::kMinus, 0), 0u) << number.text;
  const UiRect::Rect rect = number.gameObject().GetComponent<UiRect>()->ScreenRect();
  EXPECT_GT(picture.ShareIn(rect.min, rect.max, IsPayOrange), 0.06f) << "\"−N\" is drawn";
}

TEST_F(EffectsScreen, ACardBoughtShowsItsPriceOnTheCard) {
  // Written after the game is started but before the shot runs its frames, so the balance is there
  // when the purchase comes.
  store.SetInt("money", 900);
  constexpr int kOpenAt = kFadedIn - 30;
  constexpr int kBuyAt = kFadedIn;
  int frame = 0;
  const Picture picture = Shoot(kBuyAt + 8, [&](Engine& e) {
    ++frame;
    // Opened 30 frames ahead of the purchase, so that the card is already on screen when its price
    // rises from it.
    if (frame == kOpenAt) GameManager::Singleton->OpenUpgrades();
    if (frame == kBuyAt) {
      e.FindObjectOfType<UpgradeManager>()->Purchase(UpgradeManager::Kind::Capacity);
    }
  });
  ASSERT_FALSE(picture.IsEmpty());
  ASSERT_EQ(Numbers().Showing(), 1);
  const UiText& number = *Numbers().LastLabel();
  EXPECT_EQ(number.text.rfind(RisingNumbers::kMinus, 0), 0u) << number.text;
  const UiRect::Rect rect = number.gameObject().GetComponent<UiRect>()->ScreenRect();
  const UiRect::Rect card = RectOf(std::string("Capacity") + kCardSuffix);
  // Only the number's centre must lie on the card; its edges may reach past it.
  EXPECT_TRUE(card.Contains(rect.center())) << "on the card";
  EXPECT_GT(picture.ShareIn(rect.min, rect.max, IsPayOrange), 0.06f) << "drawn over the panel";
}

TEST_F(EffectsScreen, TheBalanceShowsANumberBetweenOldAndNewPartwayThroughItsRoll) {
  constexpr int kEarnAt = kFadedIn;
  int frame = 0;
  const Picture picture = Shoot(kEarnAt + 10, [&](Engine&) {
    // The balance starts at 500, so adding 300 makes the 800 expected below.
    if (++frame == kEarnAt) GameManager::Singleton->money->Add(300);
  });
  ASSERT_FALSE(picture.IsEmpty());
  const MoneyManager& balance = *GameManager::Singleton->money;
  // The balance and the store hold the full sum at once; only the text lags behind, 10 frames into
  // its roll.
  EXPECT_EQ(balance.money, 800);
  EXPECT_EQ(store.GetInt("money"), 800) << "stored exact";
  const std::string& shown = balance.moneyText->text;
  // Both bounds are strict, so the text must read 501 to 799: a roll not yet begun or already
  // finished fails.
  EXPECT_GT(std::stoi(shown), 500) << shown;
  EXPECT_LT(std::stoi(shown), 800) << shown;
  const UiRect::Rect digits = RectOf(kMoneyTextName);
  EXPECT_GT(picture.ShareIn(digits.min, digits.max, IsWhiteInk), 0.03f) << "the digits are drawn";
}

}  // namespace
}  // namespace sushi
