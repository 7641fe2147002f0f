/*
 * Runs customers in a live restaurant scene and checks how they walk, look and handle food. The
 * base fixture launches the scene with one two-seat counter at the origin; tests create customers
 * from the template, step simulated frames and read back position, animator flags and scales. The
 * derived fixture also puts food in a customer's `product`, so the grab and consume steps can be
 * called by hand or left to the eat animation.
 */
#include <gtest/gtest.h>

#include <set>

#include "restaurant/restaurant_scene.h"

namespace sushi::testing {
namespace {

class CustomerTest : public RestaurantScene {
 protected:
  CustomerTest() {
    // BuildLand builds its counters from this list, so it must be filled before Launch. Two seats
    // at spacing 1 lie at x = -0.5 and 0.5, z = -1.2.
    counters = {{"Counter A", {0.0f, 0.0f, 0.0f}, 7, 2, 2.0f}};
    Launch();
    StepFrames(1);
  }

  // A customer from the template at `at`, after its first frame.
  Customer& Make(glm::vec3 at) {
    GameObject& object = run->Instantiate(customerTemplate, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    StepFrames(1);
    return *object.GetComponent<Customer>();
  }
};

TEST_F(CustomerTest, ArrivesWithinItsStoppingDistanceMeasuredIn3D) {
  struct Case {
    glm::vec3 offset;
    bool arrives;
  };
  // The offsets are purely vertical: measured on the ground plane, the 0.6 case would be at
  // distance 0 and would wrongly count as an arrival.
  const Case cases[] = {{{0, 0, 0}, true}, {{0, 0.4f, 0}, true}, {{0, 0.6f, 0}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset.y);
    Customer& customer = Make({3.0f, 0.0f, -6.0f});
    customer.agent->stoppingDistance = 0.5f;
    // At speed 0 the agent cannot close the gap, so the offset alone decides the outcome.
    customer.agent->speed = 0.0f;
    int calls = 0;
    customer.Go(customer.transform().position() + c.offset, [&calls] { ++calls; });
    EXPECT_TRUE(customer.animator->GetBool("Movement"));
    StepFrames(3);
    EXPECT_EQ(calls, c.arrives ? 1 : 0);
    EXPECT_EQ(customer.move, !c.arrives);
    EXPECT_EQ(customer.animator->GetBool("Movement"), !c.arrives);
    // The callback refers to this pass's `calls`, so a customer still under way must not outlive
    // the pass.
    run->Destroy(customer.gameObject());
  }
}

TEST_F(CustomerTest, ASecondGoReplacesTheDestinationAndTheCallback) {
  Customer& customer = Make({3.0f, 0.0f, -6.0f});
  int first = 0;
  int second = 0;
  customer.Go({3.0f, 0.0f, -10.0f}, [&first] { ++first; });
  // Still on the way to the first target, 4 units off, when the second Go comes.
  StepSeconds(0.5);
  customer.Go({6.0f, 0.0f, -6.0f}, [&second] { ++second; });
  StepSeconds(4.0);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_LT(glm::length(customer.transform().position() - glm::vec3(6.0f, 0.0f, -6.0f)),
            figure.stoppingDistance);
}

TEST_F(CustomerTest, WalksAroundACounterNeverThroughIt) {
  // From the north side of the table to a seat on its south side.
  Customer& customer = Make({0.0f, 0.0f, 3.0f});
  // The straight line to seat 0 at (-0.5, -1.2) enters the table's north edge, z = 0.5, at about x
  // = -0.3, so arriving takes a detour. Checking after every frame catches a crossing that the end
  // position would not show.
  bool arrived = false;
  customer.Go(SeatPoint("Counter A", 0), [&arrived] { arrived = true; });
  for (int frame = 0; frame < 600 && !arrived; ++frame) {
    StepFrames(1);
    const glm::vec3 p = customer.transform().position();
    ASSERT_FALSE(std::abs(p.x) < 1.0f && std::abs(p.z) < 0.5f)
        << "inside the table at " << p.x << ", " << p.z;
  }
  EXPECT_TRUE(arrived);
}

TEST_F(CustomerTest, ChopsticksAreHiddenByScaleNotSwitchedOff) {
  Customer& customer = Make({3.0f, 0.0f, -6.0f});
  ASSERT_FALSE(customer.chopsticks.empty());
  GameObject& sticks = *customer.chopsticks[0];
  EXPECT_TRUE(sticks.activeInHierarchy());
  EXPECT_EQ(sticks.transform().localScale(), glm::vec3(0.0f));
  customer.setChopsticks(true);
  EXPECT_EQ(sticks.transform().localScale(), glm::vec3(1.0f));
  customer.setChopsticks(false);
  EXPECT_TRUE(sticks.activeInHierarchy());
  EXPECT_EQ(sticks.transform().localScale(), glm::vec3(0.0f));
}

TEST_F(CustomerTest, CustomersDoNotAllLookAlike) {
  std::set<std::vector<float>> looks;
  for (int i = 0; i < 12; ++i) {
    Customer& customer = Make({static_cast<float>(i) - 6.0f, 0.0f, -6.0f});
    std::vector<float> look;
    for (const MeshRenderer* part : customer.gameObject().GetComponentsInChildren<MeshRenderer>()) {
      // Folds a part's colour into one number. Different colours can share a sum, (1, 0, 0) and
      // (0, 0.5, 0) both give 1, but that can only lower the count of distinct looks.
      look.push_back(part->color.r + 2.0f * part->color.g + 4.0f * part->color.b);
    }
    looks.insert(look);
  }
  EXPECT_GE(looks.size(), 4u);
}

class CustomerTriggerTest : public CustomerTest {
 protected:
  CustomerTriggerTest() {
    customer = &Make({3.0f, 0.0f, -6.0f});
    trigger = customer->gameObject().GetComponentInChildren<CustomerTrigger>();
    food = &run->Instantiate(nigiriModel, {3.0f, 1.0f, -5.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // Half size, as a counter serves it, so that Grab's jump to 1 can be seen.
    food->transform().setLocalScale(glm::vec3(0.5f));
    customer->product = Handle<GameObject>(*food);
  }
  float Scale() const { return food->transform().localScale().x; }

  Customer* customer = nullptr;
  CustomerTrigger* trigger = nullptr;
  // A plain pointer that dangles once the food is destroyed; tests that outlast the food watch a
  // Handle instead.
  GameObject* food = nullptr;
};

TEST_F(CustomerTriggerTest, GrabPopsTheFoodIntoTheHand) {
  ASSERT_NE(trigger, nullptr);
  trigger->Grab();
  EXPECT_EQ(food->transform().parent(), &trigger->point->transform());
  EXPECT_EQ(food->transform().localPosition(), glm::vec3(0.0f));
  EXPECT_EQ(Scale(), 1.0f);
  // A second grab 0.1 s in starts the pop over from 1: 0.8 at 0.15 s, 1 at 0.3 s.
  StepSeconds(0.1);
  EXPECT_LT(Scale(), 1.0f);
  trigger->Grab();
  EXPECT_EQ(Scale(), 1.0f);
  StepSeconds(0.15);
  // Had the first pop gone on, it would be 0.25 s in by now and already growing back.
  EXPECT_NEAR(Scale(), 0.8f, 1e-4f);
  StepSeconds(0.15);
  EXPECT_NEAR(Scale(), 1.0f, 1e-4f);
}

TEST_F(CustomerTriggerTest, ConsumeShrinksTheFoodFromWhereItIsAndDestroysIt) {
  trigger->Grab();
  StepSeconds(0.1);
  const float at = Scale();
  Handle<GameObject> eaten(*food);
  trigger->Consume();
  StepSeconds(0.1);
  // From the pop's scale, not from 1, and no pop back up.
  EXPECT_LT(Scale(), at);
  EXPECT_GT(Scale(), 0.0f);
  // Brings the time since Consume to 0.25 s, and the extra frame lets the destruction go through.
  StepSeconds(0.15);
  StepFrames(1);
  EXPECT_FALSE(eaten);
}

TEST_F(CustomerTriggerTest, TheEatAnimationGrabsAndThenConsumesTheFood) {
  Handle<GameObject> eaten(*food);
  customer->animator->SetTrigger("Eat");
  const double start = Now();
  // The time limit ends the loop if the animation never grabs; the check below then fails instead
  // of the test hanging.
  while (food->transform().parent() != &trigger->point->transform() &&
         Now() < start + figure.eatSeconds) {
    StepFrames(1);
  }
  EXPECT_NEAR(Now() - start, figure.grabAt * figure.eatSeconds, 0.05);
  StepSeconds((figure.consumeAt - figure.grabAt) * figure.eatSeconds + 0.25 + 0.05);
  EXPECT_FALSE(eaten);
  EXPECT_LE(Now() - start, figure.eatSeconds + 0.1);
}

}  // namespace
}  // namespace sushi::testing
