/*
 * Tests the floor patches the player pays into: how the payment stream is timed and capped, what a
 * purchase sets off, and what is restored from the store. The fixture lays out the fields before
 * the launch, starts a stream by switching the pay state on, and derives the payments from changes
 * of the balance. Partial payments live under "purchase1_payment" and a finished purchase under
 * "purchase1", where 1 is the field's save id. Tests that launch repeatedly either clear the store
 * between cases or keep it to act as a restart.
 */
#include "economy/payment_field.h"

#include <gtest/gtest.h>

#include <limits>

#include <nlohmann/json.hpp>

#include "economy/economy_scene.h"
#include "platform/camera/camera.h"

namespace sushi {
namespace {

using testing::EconomyScene;

// One field "A" of cost 150 at (0, 0, 3), save id 1, unless a test lays out its own.
class PaymentFieldTest : public EconomyScene {
 protected:
  // The layout is read when the scene is built, so a test that changes it has to do so before its
  // launch.
  PaymentFieldTest() { fields = {{"A", {0, 0, 3}, 150, 1}}; }

  struct Payment {
    double secondsIntoStream = 0.0;
    int amount = 0;
  };

  // Records every change of the balance as a payment, timed from `streamStart`.
  void RecordPayments() {
    // The event carries the new balance, so a payment is the drop since the last one heard: 500
    // then 498 gives 2. Notices that leave the balance unchanged are skipped. The subscription
    // belongs to the current scene's balance and has to be made again after a relaunch.
    Balance().onMoneyChange.Subscribe([this](int balance) {
      if (balance != lastBalance) payments.push_back({Now() - streamStart, lastBalance - balance});
      lastBalance = balance;
    });
    // Without this the first difference would be taken from 0 or from an earlier launch's balance.
    lastBalance = Balance().money;
  }
  void StartStream(PaymentField& field) {
    // Taken before the stream starts, so that the first payment, one frame later, is timed at 1/60
    // s.
    streamStart = Now();
    field.setPayState(true);
  }
  int Paid() const {
    int total = 0;
    for (const Payment& p : payments) total += p.amount;
    return total;
  }
  std::string Owed(const PaymentField& field) const { return field.costText->text; }
  float Alpha(const PaymentField& field) const { return field.group->alpha(); }
  // The first build is the object the scene makes for the field; a revealed money pile comes after
  // it.
  GameObject& BuildOf(const std::string& name) const { return *Field(name).builds.front().get(); }

  std::vector<Payment> payments;
  int lastBalance = 0;
  double streamStart = 0.0;
};

TEST_F(PaymentFieldTest, TheStreamQuickensAlongItsCurvesUntilThePriceIsPaid) {
  store.SetInt("money", 900);
  Launch();
  PaymentField& field = Field("A");
  EXPECT_TRUE(field.state()) << "no tree parents: available on its first frame";
  EXPECT_EQ(Owed(field), "$150");
  RecordPayments();
  StartStream(field);
  StepSeconds(3.5);

  ASSERT_GE(payments.size(), 3u);
  // 1/60 s: the first payment is due on the first frame of the stream.
  EXPECT_NEAR(payments[0].secondsIntoStream, 1.0 / 60.0, 1e-9);
  EXPECT_EQ(payments[0].amount, 2);
  // About 0.2 s later, 2 again; then 3, 4, 5 and so on.
  EXPECT_NEAR(payments[1].secondsIntoStream - payments[0].secondsIntoStream, 0.2, 1.0 / 60.0);
  EXPECT_EQ(payments[1].amount, 2);
  EXPECT_EQ(payments[2].amount, 3);
  // The loop leaves out the last payment, which is just the remainder and may be smaller than the
  // one before. Payment 0 is skipped as it has no predecessor.
  for (std::size_t n = 1; n + 1 < payments.size(); ++n) {
    EXPECT_GE(payments[n].amount, payments[n - 1].amount) << "payment " << n;
    // The interval is read off the curve at the moment of asking.
    const double at = payments[n].secondsIntoStream;
    const double gap = at - payments[n - 1].secondsIntoStream;
    const double frame = 1.0 / 60.0;
    // The interval shrinks from 0.2 s at the start to 0.1 s at 3 s. Around 1.2 s it is 0.16 s, or
    // 9.6 frames, so the payment comes on the tenth frame. The two checks say that the gap exceeds
    // the interval now and did not exceed it one frame earlier.
    EXPECT_GT(gap, 0.2 - 0.1 * at / 3.0) << "never before it is due";
    EXPECT_LE(gap - frame, 0.2 - 0.1 * (at - frame) / 3.0 + 1e-9) << "on the first frame it is due";
  }
  ASSERT_EQ(payments.size(), 19u);
  EXPECT_EQ(payments.back().amount, 8) << "the rest owed";
  EXPECT_NEAR(payments.back().secondsIntoStream, 2.8, 0.1);
  EXPECT_EQ(Paid(), 150);
  EXPECT_TRUE(field.purchased());
  EXPECT_FALSE(field.payState());
  EXPECT_EQ(Balance().money, 750);
  EXPECT_EQ(store.GetInt("money"), 750);
  EXPECT_EQ(store.GetInt("purchase1"), 1);
  // The purchase replaces the partial payment, whose key is removed.
  EXPECT_FALSE(store.HasKey("purchase1_payment"));
}

TEST_F(PaymentFieldTest, EachPaymentIsCappedByTheBalanceAndByWhatIsOwed) {
  struct Case {
    const char* name;
    int balance;
    int alreadyPaid;
    std::vector<int> expected;  // the payments taken
    bool purchased;
    std::size_t notes;  // flying notes sent
  };
  const Case cases[] = {
      // 15 due, 100 owed: the balance gives 10, then nothing, and the stream stops.
      {"dry balance", 10, 50, {10}, false, 1},
      // 15 due, 3 owed: takes 3 and is bought, without a note for that payment.
      {"nearly paid", 900, 147, {3}, true, 0},
      // A hand-edited save: what is owed is more than an int holds, and is held at the top.
      {"a save owing beyond an int", 10, std::numeric_limits<int>::lowest(), {10}, false, 1},
  };
  for (const Case& c : cases) {
    // Clears the purchase and partial payment left by the previous case, which would otherwise be
    // restored at launch.
    store.DeleteAll();
    store.SetInt("money", c.balance);
    store.SetInt("purchase1_payment", c.alreadyPaid);
    Launch();
    PaymentField& field = Field("A");
    // Both ends of the amount curve are 15, so the amount due is constant and the caps alone
    // decide what is taken: min(15, 10, 100) = 10 for the dry balance and min(15, 900, 3) = 3 for
    // the nearly paid field.
    field.process._amount = {15, 15};
    payments.clear();
    RecordPayments();
    StartStream(field);
    StepFrames(1);
    // Counted one frame into the stream, while a note sent with the first payment is still in the
    // air.
    EXPECT_EQ(Balance().InFlight(), c.notes) << c.name;
    StepSeconds(1.0);
    std::vector<int> taken;
    for (const Payment& p : payments) taken.push_back(p.amount);
    EXPECT_EQ(taken, c.expected) << c.name;
    EXPECT_EQ(field.purchased(), c.purchased) << c.name;
    EXPECT_FALSE(field.payState()) << c.name << ": the stream is over";
    EXPECT_GE(Balance().money, 0);
  }
}

TEST_F(PaymentFieldTest, StoredPaymentsShowOnTheFirstFrame) {
  struct Case {
    int cost;
    int stored;  // -1: none
    std::string owed;
    float fill;
    bool purchased;
  };
  const Case cases[] = {
      {150, 40, "$110", 40.0f / 150.0f, false},
      {150, -1, "$150", 0.0f, false},
      {150, 150, "$0", 1.0f, true},  // bought at once, with the rise
      {150, 170, "$0", 1.0f, true},
      {0, -1, "$0", 1.0f, true},  // free
  };
  for (const Case& c : cases) {
    store.DeleteAll();
    // A stored value of -1 leaves the key absent, which differs from a stored 0.
    if (c.stored >= 0) store.SetInt("purchase1_payment", c.stored);
    fields[0].cost = c.cost;
    Launch();
    const PaymentField& field = Field("A");
    EXPECT_EQ(Owed(field), c.owed) << c.cost << "/" << c.stored;
    EXPECT_FLOAT_EQ(field.fillImage->fillAmount(), c.fill);
    EXPECT_EQ(field.purchased(), c.purchased);
    // The key outlasts the launch just for a partly paid field: a purchase removes it, and a field
    // without payments does not create it.
    EXPECT_EQ(store.HasKey("purchase1_payment"), !c.purchased && c.stored >= 0);
    EXPECT_EQ(store.GetInt("money"), 500) << "a restored payment costs nothing again";
    if (c.purchased) {
      EXPECT_LT(BuildOf("A").transform().position().y, 0.0f) << "rising";
      StepSeconds(0.2);
      // The scene places the build 0.5 beyond the field in z, hence 3.5 for a field at 3.
      EXPECT_EQ(BuildOf("A").transform().position(), glm::vec3(0, 0, 3.5f));
    }
  }
}

TEST_F(PaymentFieldTest, APurchaseRaisesTheBuildsShrinksTheFieldAndUnlocksItsFish) {
  fields[0].fish = &salmon;
  // The first payment of a stream is 2, so this price is met on a single frame.
  fields[0].cost = 2;
  Launch();
  RecordEvents();
  PaymentField& field = Field("A");
  std::vector<bool> heard;
  int shown = 0;
  field.onPurchase.Subscribe([&heard](bool isAuto) { heard.push_back(isAuto); });
  field.onBuildsShown.Subscribe([&shown] { ++shown; });
  GameObject& build = BuildOf("A");
  GameObject& sign = *field.preObjects.front().get();
  EXPECT_FALSE(build.activeSelf()) << "builds stay off until bought";
  EXPECT_TRUE(sign.activeSelf());

  StartStream(field);
  StepFrames(1);  // pays 2: bought
  EXPECT_TRUE(field.purchased());
  EXPECT_TRUE(build.activeSelf());
  EXPECT_FALSE(sign.activeSelf());
  // The flag tells whether the purchase was automatic; one paid for by the stream reports false.
  EXPECT_EQ(heard, std::vector<bool>{false});
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(Instance::Singleton->availableFish, std::vector<const Prefab*>{&salmon});
  ASSERT_EQ(sentEvents.size(), 1u);
  EXPECT_EQ(sentEvents[0].first, "field.purchased");
  EXPECT_EQ(sentEvents[0].second, (nlohmann::ordered_json{{"id", 1}, {"auto", false}}));

  StepFrames(1);
  EXPECT_LT(build.transform().position().y, 0.0f) << "rises out of the floor";
  StepSeconds(0.2);
  EXPECT_EQ(build.transform().position(), glm::vec3(0, 0, 3.5f));
  EXPECT_GT(field.transform().localScale().x, 0.0f);
  // The shrinking outlasts the rise: the field still has some size 0.2 s on and is gone by 0.5 s.
  StepSeconds(0.3);
  EXPECT_EQ(field.transform().localScale(), glm::vec3(0.0f)) << "shrunk away";

  // A second purchase is ignored, so subscribers are not told again.
  field.Purchase(false);
  EXPECT_EQ(heard.size(), 1u) << "bought once";
}

TEST_F(PaymentFieldTest, ARestoredPurchaseShowsItsBuildsAtOnceAndHidesTheDisplay) {
  store.SetInt("purchase1", 1);
  // A partial payment left beside a finished purchase is stale: the purchase wins and the launch
  // removes the key.
  store.SetInt("purchase1_payment", 30);
  fields[0].fish = &salmon;
  Launch();
  const PaymentField& field = Field("A");
  EXPECT_TRUE(field.purchased());
  EXPECT_FALSE(field.state());
  EXPECT_EQ(BuildOf("A").transform().position(), glm::vec3(0, 0, 3.5f)) << "no rise";
  EXPECT_TRUE(BuildOf("A").activeSelf());
  // A restored field keeps its full scale and is hidden through its group's alpha, unlike a fresh
  // purchase, which shrinks it.
  EXPECT_EQ(field.transform().localScale(), glm::vec3(1.0f));
  EXPECT_EQ(Alpha(field), 0.0f);
  EXPECT_FALSE(store.HasKey("purchase1_payment"));
  EXPECT_EQ(Instance::Singleton->availableFish, std::vector<const Prefab*>{&salmon});

  // Coming back restores the purchase a second time, and the fish must not be added to the list
  // again.
  DiveAndReturn();
  EXPECT_EQ(Instance::Singleton->availableFish, std::vector<const Prefab*>{&salmon})
      << "not listed twice";
}

TEST_F(PaymentFieldTest, AFieldWaitsHiddenForItsTreeParents) {
  // B's last entry, {0}, is the index of A in this list, making A its tree parent. A costs 2, so
  // one payment buys it.
  fields = {{"A", {0, 0, 3}, 2, 1}, {"B", {4, 0, 3}, 150, 2, {2, 2}, {0}}};
  std::vector<std::string> available;
  Launch();
  PaymentField& parent = Field("A");
  PaymentField& child = Field("B");
  EXPECT_FALSE(child.state());
  EXPECT_EQ(Alpha(child), 0.0f);
  EXPECT_EQ(Alpha(parent), 1.0f);
  child.setPayState(true);
  EXPECT_FALSE(child.payState()) << "ignored while waiting";
  StepSeconds(0.5);
  EXPECT_EQ(Balance().money, 500);

  // Installed after the launch, when A is already available, so the list collects B's announcement
  // alone.
  run->events().SetSink(
      [&available](std::string_view name, GameEvents::Fields values) {
        if (name == "field.available") available.push_back(values.dump());
      },
      nullptr);
  StartStream(parent);
  StepFrames(2);  // bought in the first, shown in that frame or the next
  EXPECT_TRUE(parent.purchased());
  EXPECT_TRUE(child.state());
  EXPECT_EQ(Alpha(child), 1.0f);
  EXPECT_EQ(available, std::vector<std::string>{R"({"id":2})"});
  StartStream(child);
  EXPECT_TRUE(child.payState());
}

TEST_F(PaymentFieldTest, PaymentsAndPurchasesSurviveARestart) {
  fields = {{"A", {0, 0, 3}, 150, 1}, {"B", {4, 0, 3}, 20, 2}};
  Launch();
  RecordPayments();
  StartStream(Field("A"));
  StepSeconds(1.0);
  // Stops A partway, so that the two streams do not draw on the balance together and A is left
  // with a partial payment to restore.
  Field("A").setPayState(false);
  StartStream(Field("B"));
  StepSeconds(2.0);
  ASSERT_TRUE(Field("B").purchased());
  const int paidIntoA = Field("A").paidCash();
  ASSERT_GT(paidIntoA, 0);
  ASSERT_LT(paidIntoA, 150);
  const int balance = Balance().money;
  EXPECT_EQ(balance, 500 - paidIntoA - 20);

  // The store is not cleared here, so the new run has to rebuild both fields and the balance from
  // what the first run saved.
  Launch();  // the game is started again on the same store
  EXPECT_EQ(Balance().money, balance);
  EXPECT_EQ(Field("A").paidCash(), paidIntoA);
  EXPECT_EQ(Owed(Field("A")), "$" + std::to_string(150 - paidIntoA));
  EXPECT_FALSE(Field("A").purchased());
  EXPECT_TRUE(Field("B").purchased());
  EXPECT_TRUE(BuildOf("B").activeSelf());

  payments.clear();
  // The relaunch made a new balance, so the recorder subscribes to it afresh.
  RecordPayments();
  StartStream(Field("A"));
  // Enough for any remainder, since the full price of 150 takes about 2.8 s.
  StepSeconds(4.0);
  EXPECT_TRUE(Field("A").purchased());
  EXPECT_EQ(Paid(), 150 - paidIntoA) << "only the rest is owed";

  Launch();
  EXPECT_TRUE(Field("A").purchased());
  // Paying in two parts across a restart costs the same as paying at once: 500 - 150 - 20 = 330.
  EXPECT_EQ(Balance().money, 500 - 150 - 20);
}

// The payer stands on the field's centre and hides what lies behind it: the notes land on the part
// of the patch between the centre and the camera, where the player sees them arrive.
TEST_F(PaymentFieldTest, NotesLandOnThePartOfThePatchTheCameraSees) {
  struct Case {
    const char* name;
    glm::vec3 cameraAngles;
    glm::vec2 landingFromCentre;  // x and z; the patch is two by two
  };
  const Case cases[] = {
      {"looking along +z", {50, 0, 0}, {0.0f, -0.6f}},
      {"turned to look along +x", {50, 90, 0}, {-0.6f, 0.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store.DeleteAll();
    store.SetInt("money", 500);
    Launch();
    // A yaw of 90 degrees turns the view from +z to +x, so the side facing the camera moves from
    // -z to -x. The patch reaches 1 from its centre, which keeps a landing point at 0.6 inside it.
    run->CreateObject("camera").AddComponent<Camera>().transform().setEulerAngles(c.cameraAngles);
    PaymentField& field = Field("A");
    StartStream(field);
    StepFrames(1);
    ASSERT_EQ(Balance().InFlight(), 1u);
    // Stops just short of the landing, because a landed note is parked away from the field and its
    // landing point could no longer be read.
    StepSeconds(0.38);  // the note's flight takes 0.4 s
    const glm::vec3 centre = field.transform().position();
    float nearest = 1e9f;
    glm::vec2 landing{0.0f};
    // A later payment has sent another note by now, so the pool holds more than one. The note
    // nearest the centre on the ground is the first, almost down; height is left out because notes
    // fly in an arc.
    for (const Handle<GameObject>& flying : Balance().moneyPool) {
      const glm::vec3 at = flying->transform().position();
      const glm::vec2 from(at.x - centre.x, at.z - centre.z);
      if (glm::length(from) < nearest) {
        nearest = glm::length(from);
        landing = from;
      }
    }
    EXPECT_NEAR(landing.x, c.landingFromCentre.x, 0.1f);
    EXPECT_NEAR(landing.y, c.landingFromCentre.y, 0.1f);
  }
}

}  // namespace
}  // namespace sushi
