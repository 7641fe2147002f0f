/*
 * Runs a restaurant scene and checks the flow of customers: when they are sent, to which counter,
 * how they walk, sit, eat, pay and leave, and who is seated again after a dive. A test sets the
 * scene's counters, cooldown and fields first and then calls Launch, which builds the scene from
 * them. After that it steps time and reads the outcome from the event lines, the counters' places
 * and the saved customer list. That list holds one counter number per customer, which is what a
 * return from a dive seats them from.
 */
#include <gtest/gtest.h>

#include "restaurant/restaurant_scene.h"

namespace sushi::testing {
namespace {

class CustomerManagerTest : public RestaurantScene {
 protected:
  // Counter A has number 7 and two seats, Counter B number 3 and one seat; both serve in 2 s. A
  // full restaurant is therefore recorded as 7, 7, 3.
  CustomerManagerTest() {
    counters = {{"Counter A", {-4.0f, 0.0f, 0.0f}, 7, 2, 2.0f},
                {"Counter B", {4.0f, 0.0f, 0.0f}, 3, 1, 2.0f}};
  }

  // The counters customers were sent to, in sending order.
  std::vector<std::string> Sent() const {
    std::vector<std::string> names;
    for (const std::string& line : events) {
      // The line must begin with the event's name. The prefix is 14 characters long with its
      // space, so substr(14) leaves just the fields.
      if (line.rfind("customer.sent ", 0) != 0) continue;
      names.push_back(GameEvents::Fields::parse(line.substr(14))["counter"]);
    }
    return names;
  }
  std::vector<int> Recorded() const { return Saves().CustomersIn(); }
  // Counts the places that hold a customer, which is not the same as the taken flag that marks a
  // place as given away.
  int Seated(std::string_view counter) const {
    int n = 0;
    for (const Service::Place& seat : Counter(counter).places) n += seat.customer ? 1 : 0;
    return n;
  }
};

TEST_F(CustomerManagerTest, SendsOneCustomerPerCooldownFillingTheFirstCounterFirst) {
  cooldown = 1.0f;
  Launch();
  std::vector<double> times;
  std::size_t seen = 0;
  // Stepping one frame at a time dates each sending to the frame it appeared in, close enough for
  // the bounds below.
  while (Now() < 6.0) {
    StepFrames(1);
    if (Sent().size() != seen) {
      seen = Sent().size();
      times.push_back(Now());
    }
  }
  EXPECT_EQ(Sent(), (std::vector<std::string>{"Counter A", "Counter A", "Counter B"}));
  ASSERT_EQ(times.size(), 3u);
  for (std::size_t i = 0; i < times.size(); ++i) {
    EXPECT_GT(times[i], 1.0 * static_cast<double>(i + 1));
    // The attempts are due at 1, 2 and 3 s, and each may show up at most two and a half fixed
    // steps late; delays that added up would break the later bounds.
    EXPECT_LT(times[i], 1.0 * static_cast<double>(i + 1) + 2.5 * Engine::kFixedStep);
  }
  EXPECT_EQ(Customers().size(), 3u);
  EXPECT_EQ(Recorded(), (std::vector<int>{7, 7, 3}));
  for (const Service::Place& seat : Counter("Counter A").places) EXPECT_TRUE(seat.taken);
  // Every seat taken: the attempts go on, one a second, and create nobody.
  EXPECT_GE(Flow().anchor, 5.0);
}

TEST_F(CustomerManagerTest, ACounterSwitchedOffIsSkipped) {
  cooldown = 1.0f;
  // Set before Launch, since the scene is built from this description.
  counters[0].active = false;
  Launch();
  StepSeconds(3.5);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"Counter B"}));
}

TEST_F(CustomerManagerTest, CustomersWalkInFromTheSpawnLineSitAndWalkBackOut) {
  cooldown = 1.0f;
  counters.resize(1);
  counters[0].seats = 1;
  counters[0].serviceDuration = 0.5f;
  Launch();
  // Just past the first attempt at 1 s, so exactly one customer exists and has hardly moved from
  // where it appeared.
  StepSeconds(1.1);
  ASSERT_EQ(Customers().size(), 1u);
  Customer& customer = *Customers()[0];
  const glm::vec3 spawned = customer.transform().position();
  EXPECT_GE(spawned.x, -5.0f);
  EXPECT_LE(spawned.x, 5.0f);
  EXPECT_NEAR(spawned.z, 20.0f, 0.5f);
  Supply("Counter A", nigiri);
  // The handle turns false when the customer is destroyed, so the loop goes through it; the plain
  // reference must not be used after that.
  Handle<Customer> guest(customer);
  glm::vec3 last = spawned;
  for (int frame = 0; frame < 60 * 40 && guest; ++frame) {
    // The position is taken before the step because the customer may be gone after it. The limit
    // of 2400 frames ends the loop if the customer never leaves.
    last = guest->transform().position();
    StepFrames(1);
  }
  EXPECT_FALSE(guest);
  EXPECT_EQ(Count("customer.paid"), 1);
  EXPECT_EQ(Count("customer.left"), 1);
  // A walker may stop short of its goal by the stopping distance, so the exit line is widened by
  // that much.
  EXPECT_GE(last.x, -5.0f - figure.stoppingDistance);
  EXPECT_LE(last.x, 5.0f + figure.stoppingDistance);
  EXPECT_NEAR(last.z, 20.0f, figure.stoppingDistance + 0.05f);
  // The seat is free again once the guest leaves, so a new customer may already have been sent
  // there and recorded.
  EXPECT_TRUE(Recorded().empty() || Recorded() == std::vector<int>{7});
}

TEST_F(CustomerManagerTest, RecordedCustomersAreSeatedAgainWhereSeatsAllow) {
  struct Case {
    std::vector<int> stored;
    std::vector<int> seated;  // Counter A, Counter B
    std::vector<int> afterwards;
  };
  // The record comes back in counter order, so 3, 7, 7 turns into 7, 7, 3. A third 7 finds both
  // seats at Counter A filled and is dropped, and 9 belongs to no counter and is dropped too.
  const Case cases[] = {
      {{7, 7, 3}, {2, 1}, {7, 7, 3}},
      {{3, 7, 7}, {2, 1}, {7, 7, 3}},
      {{7, 7, 7}, {2, 0}, {7, 7}},
      {{9, 3}, {0, 1}, {3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.stored));
    Launch();
    // Written over the save of a running scene, so the dive and return is what reads it back.
    Saves().SetCustomers(c.stored);
    DiveAndReturn();
    StepFrames(1);
    EXPECT_EQ(Seated("Counter A"), c.seated[0]);
    EXPECT_EQ(Seated("Counter B"), c.seated[1]);
    EXPECT_EQ(Recorded(), c.afterwards);
    // Customers who are seated again are put in their places at once and do not walk in from the
    // door.
    for (Customer* customer : Customers()) EXPECT_FALSE(customer->move);
  }
}

TEST_F(CustomerManagerTest, CustomersSeatedAtADiveAreSeatedAgainAndNoMealIsLost) {
  Launch();
  Customer& eating = SeatOne("Counter A");
  SeatOne("Counter A");
  Supply("Counter A", nigiri);
  StepFrames(1);
  ASSERT_NE(eating.product.get(), nullptr);
  // A customer still walking in counts as seated.
  Flow().Send(Counter("Counter B"), Counter("Counter B").GetPlace(), false);
  EXPECT_EQ(Recorded(), (std::vector<int>{7, 7, 3}));

  // Mid-meal: the product has left the stack but not been paid.
  StepSeconds(0.5);
  DiveAndReturn();
  StepFrames(2);
  EXPECT_EQ(Seated("Counter A"), 2);
  EXPECT_EQ(Seated("Counter B"), 1);
  EXPECT_EQ(Customers().size(), 3u);
  // The meal's product is back and one of the re-seated customers eats it, and pays.
  EXPECT_EQ(Count("customer.served"), 2);
  // Longer than the 2 s service, so the second meal is finished and paid for, and only once.
  StepSeconds(2.5);
  EXPECT_EQ(Count("customer.paid"), 1);
  StepSeconds(1.0);
  EXPECT_EQ(Bundles("Counter A"), nigiri.cost);
  EXPECT_TRUE(StackOf("Counter A").IsEmpty());
  EXPECT_TRUE(Saves().Get(107)->empty());

  // A second dive now gives back neither the product nor the bundles twice.
  DiveAndReturn();
  StepSeconds(1.0);
  EXPECT_EQ(Bundles("Counter A"), nigiri.cost);
  EXPECT_TRUE(StackOf("Counter A").IsEmpty());
  EXPECT_EQ(Count("customer.paid"), 1);
}

TEST_F(CustomerManagerTest, CustomersWalkingAwayAtADiveAreNotBroughtBack) {
  Launch();
  // With no service time the customer eats, pays and turns to leave within the two frames stepped
  // below.
  Counter("Counter A").serviceDuration = 0.0f;
  SeatOne("Counter A");
  Supply("Counter A", nigiri);
  StepFrames(2);
  EXPECT_EQ(Count("customer.left"), 1);
  // A customer is struck off the record on leaving the counter, not on reaching the exit, so a
  // dive during the walk out brings nobody back.
  EXPECT_TRUE(Recorded().empty());
  DiveAndReturn();
  StepFrames(2);
  EXPECT_TRUE(Customers().empty());
}

TEST_F(CustomerManagerTest, ACounterRevealedByAPurchaseReceivesCustomers) {
  cooldown = 1.0f;
  counters.resize(1);
  counters[0].active = false;
  fields = {{"Field A", {0.0f, 0.0f, -12.0f}, 10, 50, {0}}};
  Launch();
  StepSeconds(2.5);
  EXPECT_TRUE(Sent().empty());
  // Bought just before an attempt: the counter rises out of the floor for 0.2 s and gets its
  // first customer at the attempt after that, who reaches the seat and sits down.
  while (Now() - Flow().anchor < 0.95) StepFrames(1);
  run->FindObjectOfType<PaymentField>()->Purchase(false);
  StepSeconds(0.1);
  EXPECT_TRUE(Sent().empty());
  StepSeconds(1.0);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"Counter A"}));
  // Time enough for both seats to be given out and for both customers to walk in and sit down.
  StepSeconds(20.0);
  EXPECT_EQ(Seated("Counter A"), 2);
}

TEST_F(CustomerManagerTest, ARevealedCountersCustomersAreSeatedAgainAfterADive) {
  counters.resize(1);
  counters[0].active = false;
  fields = {{"Field A", {0.0f, 0.0f, -12.0f}, 10, 50, {0}}};
  Launch();
  run->FindObjectOfType<PaymentField>()->Purchase(false);
  // The counter needs 0.2 s to rise, so it is ready by the time customers are seated at it.
  StepSeconds(0.5);
  SeatOne("Counter A");
  SeatOne("Counter A");
  // The purchase is restored in the field's own first frame, after or before the flow's.
  DiveAndReturn();
  StepFrames(2);
  EXPECT_TRUE(Counter("Counter A").gameObject().activeInHierarchy());
  EXPECT_EQ(Seated("Counter A"), 2);
  EXPECT_EQ(Recorded(), (std::vector<int>{7, 7}));
}

TEST_F(CustomerManagerTest, HandsItselfToTheHubAndSaysWhenItHasNoTemplate) {
  hasCustomerTemplate = false;
  cooldown = 1.0f;
  Launch();
  EXPECT_TRUE(GameManager::Singleton->customerManager.Is(&Flow()));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("\"customers\" has no customer template"), std::string::npos);
  // Two attempts come due in this time. They must create nobody and must not leave a seat marked
  // as taken for a customer who does not exist.
  StepSeconds(2.5);
  EXPECT_TRUE(Customers().empty());
  EXPECT_FALSE(Counter("Counter A").places[1].taken);
}

}  // namespace
}  // namespace sushi::testing
