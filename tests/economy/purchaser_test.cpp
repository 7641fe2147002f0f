/*
 * Checks that money flows into a payment field while the player stands still on it, and at no
 * other time. Each test launches a scene from the list of fields, steers the player with the stick
 * or WalkTo, lets time run, then reads the purchaser's list, the field's paid amount and the
 * balance. Being listed depends on where the player is, while paying also depends on having
 * stopped. Changes to the fields or the store come before Launch, since the scene starts from
 * them.
 */
#include "economy/purchaser.h"

#include <string>

#include <gtest/gtest.h>

#include "economy/economy_scene.h"
#include "economy/price_notice.h"
#include "platform/ui/ui_group.h"
#include "platform/ui/ui_text.h"

namespace sushi {
namespace {

using testing::EconomyScene;

// Fields "A" (cost 150) at (0, 0, 3) and "B" (cost 100) at (6, 0, 3), two by two each.
class PurchaserTest : public EconomyScene {
 protected:
  PurchaserTest() { fields = {{"A", {0, 0, 3}, 150, 1}, {"B", {6, 0, 3}, 100, 2}}; }

  // Goes through the player, so it is used only after Launch.
  Purchaser& Buyer() const { return *ThePlayer().purchaser; }
  // Keeps the order of the purchaser's list, so comparisons also check which field was entered
  // first.
  std::vector<std::string> Listed() const {
    std::vector<std::string> names;
    for (const Handle<PaymentField>& field : Buyer().purchaseList) {
      names.push_back(field->gameObject().name());
    }
    return names;
  }
};

TEST_F(PurchaserTest, StoppingOnAFieldPaysAndWalkingStopsIt) {
  Launch();
  PaymentField& field = Field("A");
  EXPECT_EQ(Buyer().unit.get(), &ThePlayer()) << "handed over by the player";
  Stick({0, 1});
  StepSeconds(1.0);  // walking onto the field pays nothing
  EXPECT_EQ(Listed(), std::vector<std::string>{"A"});
  EXPECT_FALSE(field.payState());
  WalkTo({0, 0, 3});
  EXPECT_TRUE(Buyer().state());
  EXPECT_TRUE(field.payState());
  StepSeconds(1.5);
  EXPECT_GT(field.paidCash(), 10);

  Stick({1, 0});
  StepFrames(10);  // walking again
  EXPECT_FALSE(field.payState());
  EXPECT_FALSE(Buyer().state());
  // Read once paying has stopped, so that the next five frames must leave it unchanged. It is also
  // the base for the +2 below, which shows that the earlier payment is kept.
  const int paidWhileWalking = field.paidCash();
  StepFrames(5);
  EXPECT_EQ(field.paidCash(), paidWhileWalking);

  StandStill();  // still on the field: a new stream, from the slowest pace
  StepSeconds(0.1);
  ASSERT_TRUE(field.payState());
  EXPECT_EQ(field.paidCash(), paidWhileWalking + 2);
}

TEST_F(PurchaserTest, StoppingOutsideEveryFieldStopsNothing) {
  Launch();
  WalkTo({-2, 0, -2});
  EXPECT_FALSE(Buyer().state());
  EXPECT_TRUE(Listed().empty());
  StepSeconds(0.5);
  EXPECT_EQ(Balance().money, 500);
}

// The fields are two wide with centres one apart, so x 0.5 lies on both. Going to A's centre first
// puts A at the front of the list, and B gets nothing while A is there.
TEST_F(PurchaserTest, OnlyTheFirstFieldEnteredIsAskedToTakeMoney) {
  fields = {{"A", {0, 0, 3}, 150, 1, {2, 2}}, {"B", {1, 0, 3}, 150, 2, {2, 2}}};
  Launch();
  WalkTo({0, 0, 3});
  WalkTo({0.5f, 0, 3});
  ASSERT_EQ(Listed(), (std::vector<std::string>{"A", "B"}));
  StepSeconds(0.5);
  EXPECT_GT(Field("A").paidCash(), 0);
  EXPECT_EQ(Field("B").paidCash(), 0);
}

// The last {2} in B's entry is the zero-based place of C in the list, not C's number, which is 3.
TEST_F(PurchaserTest, AnUnavailableFirstFieldMeansNoPaymentAtAll) {
  // "B" waits for "C", far away; "A" overlaps it and is available.
  fields = {{"B", {0, 0, 3}, 150, 2, {2, 2}, {2}},
            {"A", {1, 0, 3}, 150, 1, {2, 2}},
            {"C", {-10, 0, -10}, 150, 3}};
  Launch();
  WalkTo({0, 0, 3});
  WalkTo({0.5f, 0, 3});
  ASSERT_EQ(Listed(), (std::vector<std::string>{"B", "A"}));
  // True although no money moves: the state tells that the player stopped on a listed field, not
  // that the field accepts payment.
  EXPECT_TRUE(Buyer().state());
  StepSeconds(0.5);
  EXPECT_EQ(Balance().money, 500);
}

TEST_F(PurchaserTest, LeavingWhilePayingStopsAtOnceAndKeepsWhatWasPaid) {
  Launch();
  PaymentField& field = Field("A");
  WalkTo({0, 0, 3});
  StepSeconds(1.0);
  // Stepping one frame at a time catches the first frame off the field, so the checks below allow
  // no delay in stopping.
  Stick({0, 1});
  while (!Listed().empty()) run->Step();
  EXPECT_FALSE(field.payState());
  const int paid = field.paidCash();
  EXPECT_GT(paid, 0);
  // The key carries A's number, 1. The partial payment is already stored here, without the field
  // being bought.
  EXPECT_EQ(store.GetInt("purchase1_payment"), paid);
  StandStill();
  StepSeconds(0.5);
  EXPECT_EQ(field.paidCash(), paid);
}

TEST_F(PurchaserTest, ABoughtFieldIsNotListed) {
  store.SetInt("purchase1", 1);
  Launch();
  WalkTo({0, 0, 3});
  EXPECT_TRUE(Listed().empty());
  EXPECT_FALSE(Buyer().state());
}

TEST_F(PurchaserTest, AFieldBoughtUnderThePlayerLeavesTheList) {
  fields = {{"A", {0, 0, 3}, 20, 1}};
  Launch();
  WalkTo({0, 0, 3});
  StepSeconds(1.5);  // bought, then shrunk away under the player
  EXPECT_TRUE(Field("A").purchased());
  EXPECT_TRUE(Listed().empty());
  // 500 at the start less the cost of 20: standing on after the purchase takes nothing more.
  EXPECT_EQ(Balance().money, 480);
}

// Standing on a field, the player's body hides its price: the notice over the head shows what is
// still owed while the money flows, and nothing otherwise.
TEST_F(PurchaserTest, WhilePayingThePriceStillOwedStandsOverTheHead) {
  Launch();
  GameObject& object = run->CreateObject("Price Notice");
  object.AddComponent<UiRect>();
  PriceNotice& notice = object.AddComponent<PriceNotice>();
  notice.group = Handle<UiGroup>(object.AddComponent<UiGroup>());
  notice.label = Handle<UiText>(object.AddComponent<UiText>());
  notice.purchaser = Handle<Purchaser>(Buyer());
  PaymentField& field = Field("A");
  Stick({0, 1});
  StepSeconds(1.0);
  EXPECT_FALSE(notice.IsShown()) << "walking over a field pays nothing";
  WalkTo({0, 0, 3});
  StepSeconds(1.0);
  ASSERT_TRUE(field.payState());
  EXPECT_TRUE(notice.IsShown());
  EXPECT_EQ(notice.group->alpha(), 1.0f);
  // Follows the amount still owed, not the full cost: with 40 paid it reads $110.
  EXPECT_EQ(notice.label->text, "$" + std::to_string(150 - field.paidCash()));
  Stick({1, 0});
  StepFrames(10);
  EXPECT_FALSE(notice.IsShown()) << "walking off stops the payments";
  EXPECT_EQ(notice.group->alpha(), 0.0f);
  // Ten frames of walking leave the player still on A, so stopping resumes the payments and 30 s
  // is enough to finish the 150.
  StandStill();
  StepSeconds(30.0);
  EXPECT_TRUE(field.purchased());
  EXPECT_FALSE(notice.IsShown()) << "nothing more is owed";
}

}  // namespace
}  // namespace sushi
