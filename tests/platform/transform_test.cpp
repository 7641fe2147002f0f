/*
 * Checks poses and parenting on objects made by the engine fixture, and the rotation functions on
 * their own. The listener tests attach a listener with a tag, change a pose or parent, and read
 * back which tags were reported; destroying an object is followed by an engine step before the
 * listener's record is checked. The other tests pin the conventions that callers depend on: angles
 * in degrees, +Z forward, +Y up, and roll applied before pitch before yaw. Most expected values
 * are small enough to work out by hand.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/engine_fixture.h"

namespace sushi {
namespace {

using testing::EngineTest;

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class Transforms : public EngineTest {};

// Counts what a transform tells it, by tag.
struct CountingListener final : TransformListener {
  void OnTransformChanged(int tag) override { changed.push_back(tag); }
  void OnTransformGone(int tag) override { gone.push_back(tag); }
  std::vector<int> changed;
  std::vector<int> gone;
};

TEST_F(Transforms, EveryWayOfSettingThePoseOrParentTellsTheListener) {
  struct SetCase {
    std::string name;
    std::function<void(Transform&, Transform& other)> set;
  };
  const std::vector<SetCase> cases = {
      {"local position",
       [](Transform& t, Transform&) {
         t.setLocalPosition({1, 2, 3});
       }},
      {"local rotation",
       [](Transform& t, Transform&) {
         // The components are in the order w, x, y, z, so this is a half turn about Y, and the
         // world rotation case below is a half turn about X.
         t.setLocalRotation({0, 0, 1, 0});
       }},
      {"local scale", [](Transform& t, Transform&) { t.setLocalScale(glm::vec3(2)); }},
      {"local euler angles",
       [](Transform& t, Transform&) {
         t.setLocalEulerAngles({0, 30, 0});
       }},
      {"world position",
       [](Transform& t, Transform&) {
         t.setPosition({1, 0, 0});
       }},
      {"world rotation",
       [](Transform& t, Transform&) {
         t.setRotation({0, 1, 0, 0});
       }},
      {"euler angles",
       [](Transform& t, Transform&) {
         t.setEulerAngles({0, 0, 45});
       }},
      {"look at",
       [](Transform& t, Transform&) {
         t.LookAt({5, 0, 5});
       }},
      {"parent, keeping the world pose", [](Transform& t, Transform& o) { t.SetParent(&o); }},
      {"parent, keeping the local pose",
       [](Transform& t, Transform& o) { t.SetParent(&o, false); }},
  };
  for (const SetCase& c : cases) {
    SCOPED_TRACE(c.name);
    CountingListener listener;
    GameObject& object = engine.CreateObject("o");
    GameObject& other = engine.CreateObject("other");
    // Standing away from the origin, `other` makes both parent cases change something. For an
    // object at the origin, keeping the world pose turns its local position into (0, -1, 0), and
    // keeping the local pose moves it to (0, 1, 0) in the world.
    other.transform().setPosition({0, 1, 0});
    object.transform().SetListener(&listener, 7);
    c.set(object.transform(), other.transform());
    // Only the first tag is checked, since the number of reports per call is left open; the ASSERT
    // guards front() against an empty list.
    ASSERT_FALSE(listener.changed.empty());
    EXPECT_EQ(listener.changed.front(), 7);
    // Let go of, it is told nothing more, and nothing when freed.
    object.transform().SetListener(nullptr, -1);
    listener.changed.clear();
    c.set(object.transform(), other.transform());
    EXPECT_TRUE(listener.changed.empty());
    engine.Destroy(object);
    engine.Destroy(other);
    // The next test shows that the same Destroy and Step do tell an attached listener, so an empty
    // `gone` here is the result of detaching it.
    engine.Step();
    EXPECT_TRUE(listener.gone.empty());
  }
}

TEST_F(Transforms, ParentRefusedOrUnchangedTellsNothingAndFreeingTellsTheListener) {
  CountingListener listener;
  GameObject& parent = engine.CreateObject("parent");
  GameObject& child = engine.CreateObject("child", &parent);
  parent.transform().SetListener(&listener, 3);
  // The child already hangs under the parent, so this would close a circle.
  parent.transform().SetParent(&child.transform());  // a loop: refused
  child.transform().setPosition({1, 0, 0});          // the child's own change is not the parent's
  EXPECT_TRUE(listener.changed.empty());
  engine.Destroy(parent);
  engine.Step();
  EXPECT_EQ(listener.gone, std::vector<int>{3});
}

TEST_F(Transforms, PositiveTurnAboutYTakesForwardTowardRight) {
  GameObject& o = engine.CreateObject("o");
  o.transform().setEulerAngles({0, 90, 0});
  ExpectNear(o.transform().forward(), {1, 0, 0});
  ExpectNear(o.transform().right(), {0, 0, -1});
  ExpectNear(o.transform().up(), {0, 1, 0});
}

TEST_F(Transforms, EulerAnglesReadBackInZeroTo360) {
  const std::vector<glm::vec3> cases = {{0, 0, 0},       {10, 20, 30}, {350, 270, 5},
                                        {-30, -45, -60}, {80, 190, 0}, {0, 0, 359}};
  for (glm::vec3 angles : cases) {
    const glm::vec3 back = EulerFromQuat(QuatFromEuler(angles));
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
    // Same rotation: compare the axes, not the numbers.
    const glm::quat a = QuatFromEuler(angles);
    const glm::quat b = QuatFromEuler(back);
    // Two axes settle a rotation, as the third is their cross product, so X needs no check of its
    // own.
    ExpectNear(a * glm::vec3(0, 0, 1), b * glm::vec3(0, 0, 1));
    ExpectNear(a * glm::vec3(0, 1, 0), b * glm::vec3(0, 1, 0));
  }
  // -30 comes back as -30 + 360 = 330.
  EXPECT_NEAR(EulerFromQuat(QuatFromEuler({-30, -45, -60})).x, 330.0f, 1e-3f);
}

TEST_F(Transforms, RotationsAreTheMathsLibrarysToFloatPrecisionAndQuarterTurnsAreExact) {
  for (const glm::vec3 angles : {glm::vec3(10, 20, 30), glm::vec3(-75, 400, 3), glm::vec3(33.3f)}) {
    const glm::vec3 r = glm::radians(angles);
    // A quaternion product applies its rightmost factor first: roll about Z, then pitch about X,
    // then yaw about Y.
    const glm::quat library = glm::normalize(glm::angleAxis(r.y, glm::vec3(0, 1, 0)) *
                                             glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
                                             glm::angleAxis(r.z, glm::vec3(0, 0, 1)));
    // q and -q are the same rotation, so the dot product of two equal rotations may be 1 or -1;
    // abs accepts both.
    EXPECT_NEAR(std::abs(glm::dot(QuatFromEuler(angles), library)), 1.0f, 1e-6f);
  }
  // A turned-around counter faces exactly back: no rounding from the maths library.
  EXPECT_EQ(QuatFromEuler({0, 180, 0}) * glm::vec3(0, 0, 1), glm::vec3(0, 0, -1));
  // Half of 360 degrees is 180, whose cosine is -1 and sine 0. The result is the identity rotation
  // with its sign flipped, and the exact comparison holds the function to that sign.
  EXPECT_EQ(QuatFromEuler({0, 360, 0}), glm::quat(-1, 0, 0, 0));
}

TEST_F(Transforms, EulerOrderIsZThenXThenY) {
  // Rolling first keeps the roll about the final forward axis.
  const glm::quat q = QuatFromEuler({0, 90, 90});
  ExpectNear(q * glm::vec3(0, 0, 1), {1, 0, 0});
  // The roll takes +X to +Y, and the yaw about Y leaves it there. With the yaw first, +X would go
  // to -Z and the roll would leave it at (0, 0, -1).
  ExpectNear(q * glm::vec3(1, 0, 0), {0, 1, 0});
}

TEST_F(Transforms, ChildFollowsParentPoseAndScale) {
  GameObject& parent = engine.CreateObject("parent");
  GameObject& child = engine.CreateObject("child", &parent);
  parent.transform().setPosition({10, 0, 0});
  parent.transform().setEulerAngles({0, 90, 0});
  parent.transform().setLocalScale({2, 2, 2});
  child.transform().setLocalPosition({0, 0, 1});
  // (0, 0, 1) is scaled to (0, 0, 2), turned by the yaw to (2, 0, 0), then moved by 10 to x = 12.
  ExpectNear(child.transform().position(), {12, 0, 0});
  ExpectNear(child.transform().lossyScale(), {2, 2, 2});
  child.transform().setPosition({10, 4, 0});
  // Going back, (10, 4, 0) less the parent's position is (0, 4, 0); the yaw does not affect it,
  // and dividing by the scale of 2 gives (0, 2, 0).
  ExpectNear(child.transform().localPosition(), {0, 2, 0});
}

TEST_F(Transforms, ReparentingKeepsTheWorldPoseOrTheLocalOne) {
  GameObject& parent = engine.CreateObject("parent");
  parent.transform().setPosition({5, 0, 0});
  parent.transform().setEulerAngles({0, 90, 0});
  parent.transform().setLocalScale({2, 2, 2});
  for (bool keepWorld : {true, false}) {
    GameObject& o = engine.CreateObject("o");
    o.transform().setPosition({1, 2, 3});
    o.transform().SetParent(&parent.transform(), keepWorld);
    if (keepWorld) {
      ExpectNear(o.transform().position(), {1, 2, 3});
      // Under a parent scaled by 2, the world scale stays 1 only if the local scale becomes 0.5.
      ExpectNear(o.transform().lossyScale(), {1, 1, 1});
      ExpectNear(o.transform().forward(), {0, 0, 1});
    } else {
      ExpectNear(o.transform().localPosition(), {1, 2, 3});
      // That point is (11, 4, -2): scaled to (2, 4, 6), turned to (6, 4, -2), then moved by 5
      // along X.
      ExpectNear(o.transform().position(), parent.transform().TransformPoint({1, 2, 3}));
    }
  }
}

TEST_F(Transforms, ParentingUnderADescendantIsRefused) {
  GameObject& a = engine.CreateObject("a");
  GameObject& b = engine.CreateObject("b", &a);
  a.transform().SetParent(&b.transform());
  EXPECT_EQ(a.transform().parent(), nullptr);
  EXPECT_EQ(b.transform().parent(), &a.transform());
}

TEST(LookRotation, HeadingOfADirectionIsAtan2OfXAndZ) {
  const glm::quat q = LookRotation({1, 0, 1});
  EXPECT_NEAR(EulerFromQuat(q).y, 45.0f, 1e-3f);
  // A zero vector has no heading, so the identity is expected, exactly and without NaN.
  EXPECT_EQ(LookRotation({0, 0, 0}), glm::quat(1, 0, 0, 0));
  // Straight up is parallel to the up axis, where a cross product of the two is zero and gives no
  // right axis; forward must still end up at +Y.
  ExpectNear(LookRotation({0, 1, 0}) * glm::vec3(0, 0, 1), {0, 1, 0});
}

}  // namespace
}  // namespace sushi
