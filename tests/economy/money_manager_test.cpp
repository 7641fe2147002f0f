/*
 * Tests the player's balance: what it starts with, how changes are bounded, stored and shown on
 * the label, and how notes fly to deliver cash. Each test launches the land scene, which reads the
 * balance from the key-value store, then steps the engine in fixed frames of 1/60 s so that tween
 * and flight times can be checked exactly. Stored values therefore have to be set before the
 * launch. Flying notes come from a pool and are parked at a fixed point between flights.
 */
#include "economy/money_manager.h"

#include <gtest/gtest.h>

#include <limits>

#include "economy/economy_scene.h"

namespace sushi {
namespace {

using testing::EconomyScene;

class MoneyBalance : public EconomyScene {
 protected:
  float LabelScale() const { return Balance().moneyText->transform().localScale().x; }
  const std::string& Label() const { return Balance().moneyText->text; }
};

TEST_F(MoneyBalance, ANewGameShowsAndStoresFiveHundred) {
  Launch();
  EXPECT_EQ(Balance().money, 500);
  EXPECT_EQ(Label(), "500");
  // The default of -1 tells a balance that was written at launch from a key that is absent.
  EXPECT_EQ(store.GetInt("money", -1), 500);
  EXPECT_EQ(GameManager::Singleton->money.get(), &Balance()) << "the hub holds the balance";
}

TEST_F(MoneyBalance, AStoredBalanceIsWhatTheGameStartsWith) {
  store.SetInt("money", 900);
  Launch();
  EXPECT_EQ(Label(), "900");
  EXPECT_EQ(store.GetInt("money"), 900);
}

TEST_F(MoneyBalance, AddKeepsTheBalanceWithinItsBoundsAndStoresIt) {
  struct Case {
    int start;
    int amount;
    bool cheats;
    int expected;
  };
  const Case cases[] = {
      {500, -600, false, 0},      // a spend beyond the balance leaves nothing
      {99989, 20, false, 99999},  // the excess over 99999 is lost
      {500, 250, false, 750},     //
      {500, -100, true, 500},     // cheats: nothing costs money
      {500, 100, true, 500},      // ... and nothing earns it
      // A hand-edited save may hold any int as the balance.
      {std::numeric_limits<int>::max(), 1, false, 99999},
      {std::numeric_limits<int>::lowest(), -1, false, 0},
  };
  for (const Case& c : cases) {
    // The starting balance goes in before the launch because it is read there; the cheats flag
    // belongs to the scene's balance object and so is set after it.
    store.SetInt("money", c.start);
    Launch();
    Balance().cheats = c.cheats;
    Balance().Add(c.amount);
    EXPECT_EQ(Balance().money, c.expected) << c.start << " + " << c.amount;
    EXPECT_EQ(Label(), std::to_string(c.expected));
    EXPECT_EQ(store.GetInt("money", -1), c.expected);
  }
}

// A pulse takes 0.1 s up to 1.1 and 0.1 s back. The second change falls inside it, at 0.05 s; had
// it restarted or queued a pulse, the label would not be at rest from 0.2 s on.
TEST_F(MoneyBalance, TwoQuickChangesPulseTheLabelOnce) {
  Launch();
  StepSeconds(0.5);  // the first frame's pulse is over
  EXPECT_FALSE(Balance().sizeTween);
  Balance().Add(10);  // 0 s
  StepSeconds(0.05);
  Balance().Add(10);  // 0.05 s: no second pulse
  EXPECT_EQ(Label(), "520");
  StepSeconds(0.05);  // 0.1 s: at the top
  EXPECT_NEAR(LabelScale(), 1.1f, 1e-4f);
  StepSeconds(0.05);  // 0.15 s: on the way back
  EXPECT_LT(LabelScale(), 1.1f);
  EXPECT_GT(LabelScale(), 1.0f);
  StepSeconds(0.05);  // 0.2 s: rested
  EXPECT_EQ(LabelScale(), 1.0f);
  EXPECT_FALSE(Balance().sizeTween);
  StepSeconds(0.2);
  EXPECT_EQ(LabelScale(), 1.0f) << "no pulse followed";
}

TEST_F(MoneyBalance, FlightsReuseTheOldestParkedNoteAtTheTemplatesScale) {
  Launch();
  int landed = 0;
  for (int i = 0; i < 3; ++i) {
    // The arguments are the landing callback, the start, the end, the parent to fly with and the
    // flight time in seconds. No note is parked while these three fly, so the pool grows to three.
    Balance().Transfer([&landed] { ++landed; }, {0, 0, 0}, {2, 0, 0}, nullptr, 0.4f);
  }
  ASSERT_EQ(Balance().moneyPool.size(), 3u);
  EXPECT_EQ(Balance().InFlight(), 3u);
  StepSeconds(0.2);
  GameObject& first = *Balance().moneyPool[0];
  EXPECT_GT(first.transform().position().y, 0.5f) << "in its arc";
  StepSeconds(0.2);
  EXPECT_EQ(landed, 3);
  EXPECT_EQ(first.transform().position(), Balance().bounds) << "parked";
  // A landed note stays at 0.5, which differs from the template's 0.8, so the next flight has to
  // reset the scale.
  EXPECT_EQ(first.transform().localScale(), glm::vec3(0.5f));

  Balance().Transfer(nullptr, {1, 0, 1}, {2, 0, 2}, nullptr, 0.4f);
  EXPECT_EQ(Balance().moneyPool.size(), 3u);
  EXPECT_EQ(first.transform().localScale(), glm::vec3(0.8f)) << "the template's own scale";
  EXPECT_EQ(first.transform().position(), glm::vec3(1, 0, 1));
  StepSeconds(0.4);
  EXPECT_EQ(first.transform().position(), Balance().bounds) << "parked, calling nothing";
  EXPECT_EQ(landed, 3);
}

TEST_F(MoneyBalance, ANoteIntoAWalkingParentLandsAboveWhereTheParentIsNow) {
  Launch();
  GameObject& parent = ThePlayer().gameObject();
  const glm::vec3 start = parent.transform().position();
  Balance().Transfer(nullptr, start + glm::vec3(3, 0, 0), start + glm::vec3(0, 1, 0), &parent,
                     0.35f);
  GameObject& flying = *Balance().moneyPool[0];
  Stick({0, 1});
  StepFrames(20);  // 0.33 s, the parent has walked on
  const glm::vec3 now = parent.transform().position();
  EXPECT_GT(now.z, start.z + 0.3f);
  // Both ends of the flight share the parent's starting z, so a note left behind in world space
  // would stay near start.z while the parent has walked at least 0.3 past it.
  EXPECT_NEAR(flying.transform().position().z, now.z, 1e-3f) << "it follows the parent";
  StepFrames(1);  // 0.35 s: landed and parked, no longer the parent's child
  EXPECT_EQ(flying.transform().parent(), nullptr);
  EXPECT_EQ(flying.transform().position(), Balance().bounds);
  Balance().Transfer(nullptr, {0, 0, 0}, {1, 0, 0}, nullptr, 0.35f);
  EXPECT_EQ(Balance().moneyPool.size(), 1u) << "reused by the next flight";
}

TEST_F(MoneyBalance, CashInTheAirIsAddedWhenItLandsOrWhenTheSceneEndsFirst) {
  Launch();
  // The last argument is the cash the note carries, credited on landing even without a callback.
  Balance().Transfer(nullptr, {0, 0, 0}, {0, 1, 0}, nullptr, 0.35f, 5);
  StepSeconds(0.2);
  EXPECT_EQ(Balance().money, 500) << "not before it lands";
  StepSeconds(0.15);
  EXPECT_EQ(Balance().money, 505);

  Balance().Transfer(nullptr, {0, 0, 0}, {0, 1, 0}, nullptr, 0.35f, 5);
  StepSeconds(0.1);
  DiveAndReturn();  // the note never lands
  // The flight was 0.1 s into its 0.35 s, so its 5 were credited as the scene ended: 505 + 5 =
  // 510.
  EXPECT_EQ(store.GetInt("money"), 510);
  EXPECT_EQ(Balance().money, 510) << "the new scene's balance";
}

TEST_F(MoneyBalance, CashInTheAirBeyondAnIntIsCountedWithoutWrapping) {
  // Bundles of the most cash an int holds: together in the air they are worth more than an int.
  constexpr int kMost = std::numeric_limits<int>::max();
  Launch();
  Balance().Transfer(nullptr, {0, 0, 0}, {0, 1, 0}, nullptr, 0.35f, kMost);
  Balance().Transfer(nullptr, {0, 0, 0}, {0, 1, 0}, nullptr, 0.35f, kMost);
  Balance().Transfer(nullptr, {0, 0, 0}, {0, 1, 0}, nullptr, 0.35f, kMost);
  StepSeconds(0.35);
  EXPECT_EQ(Balance().money, 99999) << "each landing is held within the balance's bounds";
  // Empties the balance, so that the final 99999 can come from nothing but the two notes in the
  // air. Their sum is 4294967294, which would wrap to -2 in a 32-bit int and leave the balance at
  // 0.
  Balance().Add(-99999);
  Balance().Transfer(nullptr, {0, 0, 0}, {0, 1, 0}, nullptr, 0.35f, kMost);
  Balance().Transfer(nullptr, {0, 0, 0}, {0, 1, 0}, nullptr, 0.35f, kMost);
  StepSeconds(0.1);
  DiveAndReturn();  // neither lands
  EXPECT_EQ(store.GetInt("money"), 99999);
}

}  // namespace
}  // namespace sushi
