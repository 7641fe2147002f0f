/*
 * Follows meals at a counter, from choosing a seat to the payment and the customer's leaving. Most
 * tests seat customers directly with SeatOne, put products on the stack with Supply, step
 * simulated time, and read the result from the seat, the animator flags and the recorded events.
 * Seats are handed out from the highest index down, so a lone customer at this two-seat counter
 * sits in `places[1]`. The last test uses a bare engine, because it needs a counter without its
 * parts.
 */
#include <gtest/gtest.h>

#include "restaurant/restaurant_scene.h"

namespace sushi::testing {
namespace {

class ServiceTest : public RestaurantScene {
 protected:
  ServiceTest() {
    // With the counter at x = -4, its seats are at x = -4.5 and -3.5 and its money pile at x =
    // -2.2.
    counters = {{"Counter A", {-4.0f, 0.0f, 0.0f}, 7, 2, 2.0f}};
    Launch();
    StepFrames(1);
  }
};

TEST_F(ServiceTest, GetPlaceGivesTheLastSeatNotTaken) {
  Service& counter = Counter("Counter A");
  // Adds a third, default place to the two built ones; nobody is seated here, so its position does
  // not matter.
  counter.places.resize(3);
  struct Case {
    std::vector<bool> taken;
    int expected;  // -1: none
  };
  // In {true, false, true} the last place is taken, so the free one before it, index 1, is the
  // answer.
  const Case cases[] = {
      {{false, false, false}, 2}, {{false, false, true}, 1}, {{true, false, true}, 1},
      {{false, true, true}, 0},   {{true, true, true}, -1},
  };
  for (const Case& c : cases) {
    for (std::size_t i = 0; i < 3; ++i) counter.places[i].taken = c.taken[i];
    Service::Place* got = counter.GetPlace();
    if (c.expected < 0) {
      EXPECT_EQ(got, nullptr);
    } else {
      EXPECT_EQ(got, &counter.places[static_cast<std::size_t>(c.expected)]);
    }
  }
  counter.places.clear();
  EXPECT_EQ(counter.GetPlace(), nullptr);
}

TEST_F(ServiceTest, MealRunsFromSittingDownToPayingAndLeaving) {
  Customer& customer = SeatOne("Counter A");
  Service& counter = Counter("Counter A");
  // A reference into the vector, valid as long as `places` is not resized during the meal.
  Service::Place& seat = counter.places[1];
  Animator& body = *customer.animator;
  // Seated at once, waiting at an empty stack with the agent off and no chopsticks yet.
  EXPECT_TRUE(seat.taken);
  EXPECT_EQ(seat.customer.get(), &customer);
  EXPECT_EQ(customer.service.get(), &counter);
  EXPECT_TRUE(body.GetBool("Sit"));
  EXPECT_FALSE(body.GetBool("Movement"));
  EXPECT_FALSE(customer.agent->enabled());
  EXPECT_LT(glm::length(customer.transform().position() - SeatPoint("Counter A", 1)), 1e-4f);
  EXPECT_EQ(customer.chopsticks[0]->transform().localScale(), glm::vec3(0.0f));
  // Longer than the 2 s serviceDuration, which shows that the meal's clock does not start at
  // sitting down.
  StepSeconds(3.0);
  EXPECT_TRUE(body.GetBool("Sit"));
  EXPECT_EQ(customer.product.get(), nullptr);

  // t = 0: a product arrives and the meal starts in the same frame's routine turn.
  Supply("Counter A", nigiri);
  StepFrames(1);
  const double served = Now();
  EXPECT_TRUE(StackOf("Counter A").IsEmpty());
  ASSERT_NE(customer.product.get(), nullptr);
  GameObject& food = *customer.product;
  GameObject& pivot = *StackOf("Counter A").pivot;
  EXPECT_EQ(food.transform().parent(), &pivot.transform());
  EXPECT_LT(
      glm::length(food.transform().position() - (pivot.transform().position() + seat.eatOffset)),
      1e-4f);
  EXPECT_EQ(food.transform().localScale(), glm::vec3(0.5f));
  EXPECT_EQ(customer.chopsticks[0]->transform().localScale(), glm::vec3(1.0f));
  // Count matches the start of an event line, so giving the fields too pins down the counter and
  // the product.
  EXPECT_EQ(Count("customer.served {\"counter\":\"Counter A\",\"product\":\"Salmon Nigiri\"}"), 1);

  // t = 2 s (serviceDuration): the cost in bundles flies onto the pile, the seat is freed and
  // the customer walks off with its agent on.
  while (Now() < served + 2.0 - 1e-9) {
    EXPECT_EQ(Count("customer.paid"), 0);
    StepFrames(1);
  }
  EXPECT_EQ(Count("customer.paid {\"counter\":\"Counter A\",\"amount\":4}"), 1);
  EXPECT_EQ(Count("customer.left {\"counter\":\"Counter A\"}"), 1);
  EXPECT_FALSE(seat.taken);
  EXPECT_EQ(seat.customer.get(), nullptr);
  EXPECT_FALSE(body.GetBool("Sit"));
  EXPECT_TRUE(body.GetBool("Movement"));
  EXPECT_TRUE(customer.agent->enabled());
  EXPECT_TRUE(customer.move);
  EXPECT_EQ(customer.chopsticks[0]->transform().localScale(), glm::vec3(0.0f));
  // The pile accounts for the 4 bundles at once, while `list` is checked a second later, after
  // their flight.
  EXPECT_EQ(PileOf("Counter A").StoredCount(), 4);
  StepSeconds(1.0);
  EXPECT_EQ(Bundles("Counter A"), 4);
}

TEST_F(ServiceTest, OneProductServesOneOfTwoWaitingCustomers) {
  Customer& first = SeatOne("Counter A");
  Customer& second = SeatOne("Counter A");
  StepSeconds(0.5);
  Supply("Counter A", nigiri);
  StepFrames(1);
  // Either customer may get the product; the test does not depend on which.
  EXPECT_EQ((first.product ? 1 : 0) + (second.product ? 1 : 0), 1);
  EXPECT_EQ(Count("customer.served"), 1);
  Customer& waiting = first.product ? second : first;
  // Outlasts the 2 s meal, so the other customer's payment and departure must not serve this one
  // either.
  StepSeconds(3.0);
  // The other keeps waiting, seated, until the next product.
  EXPECT_TRUE(waiting.animator->GetBool("Sit"));
  EXPECT_EQ(waiting.product.get(), nullptr);
  Supply("Counter A", nigiri);
  StepFrames(1);
  EXPECT_NE(waiting.product.get(), nullptr);
}

TEST_F(ServiceTest, ZeroDurationPaysAndLeavesOnTheNextFrame) {
  Counter("Counter A").serviceDuration = 0.0f;
  Customer& customer = SeatOne("Counter A");
  Supply("Counter A", nigiri);
  StepFrames(1);
  EXPECT_NE(customer.product.get(), nullptr);
  // Even at zero duration, serving and paying fall in separate frames.
  EXPECT_EQ(Count("customer.paid"), 0);
  StepFrames(1);
  EXPECT_EQ(Count("customer.paid"), 1);
  EXPECT_TRUE(customer.move);
}

TEST_F(ServiceTest, PaysTheProductsCostInBundlesWorthStackCashEach) {
  struct Case {
    int cost;
  };
  for (const Case c : {Case{0}, Case{1}, Case{4}}) {
    SCOPED_TRACE(c.cost);
    // Supply passes on the address of `kind`, which lives for one pass, so the meal must end
    // within it.
    ProductObject kind{"Dish", {}, &nigiriModel, c.cost};
    Customer& customer = SeatOne("Counter A");
    Supply("Counter A", kind);
    // The 2 s meal, then 1 s for the bundles to land.
    StepSeconds(2.0 + 1.0);
    EXPECT_EQ(Bundles("Counter A"), c.cost);
    EXPECT_TRUE(customer.move);
    EXPECT_FALSE(Counter("Counter A").places[1].taken);

    // The player collects them: each bundle adds stackCash.
    const int before = Balance().money;
    WalkTo(PileOf("Counter A").transform().position());
    StepSeconds(2.0);
    EXPECT_EQ(Bundles("Counter A"), 0);
    EXPECT_EQ(Balance().money - before, c.cost * Balance().stackCash);
    // Away from the pile, or the player could collect the next pass's bundles before they are
    // counted.
    WalkTo({0.0f, 0.0f, -8.0f});
  }
}

TEST_F(ServiceTest, AForeignSeatServesNothing) {
  Service& counter = Counter("Counter A");
  Customer& customer = SeatOne("Counter A");
  Customer* seated = counter.places[1].customer.get();
  Service::Place stranger;
  // `stranger` is not an element of `counter.places`. The customer already has a real seat, so the
  // call must leave both that seat and this place as they were.
  counter.Serve(customer, stranger);
  Supply("Counter A", nigiri);
  StepFrames(1);
  EXPECT_EQ(stranger.customer.get(), nullptr);
  EXPECT_EQ(counter.places[1].customer.get(), seated);
  EXPECT_EQ(Count("customer.served"), 1);
}

TEST(ServiceSetup, ACounterWithoutItsPartsSaysWhatIsMissing) {
  Engine engine;
  engine.log().SetEchoToStderr(false);
  std::vector<std::string> lines;
  // Set before the Service is added, so that messages from its creation or its first step are both
  // caught.
  engine.log().SetListener(
      [&lines](DebugLog::Kind, std::string_view text) { lines.emplace_back(text); });
  engine.CreateObject("Counter Z").AddComponent<Service>();
  engine.Step();
  // Stops here on a wrong count, as the lines are indexed below.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[0].find("\"Counter Z\" has no save id"), std::string::npos);
  EXPECT_NE(lines[1].find("no product stack"), std::string::npos);
  EXPECT_NE(lines[2].find("no money pile"), std::string::npos);
}

}  // namespace
}  // namespace sushi::testing
