#include "tutorial/tutorial_manager.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tutorial/tutorial_scene.h"

namespace sushi {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::TutorialScene;

// Fields A (5, 0, 0), B (0, 0, 5) and C (-5, 0, 0) are steps 0, 1 and 2; every step's cost is 0,
// so each goal is the rest of the next field's price. The player starts with no money.
class TutorialTest : public TutorialScene {
 protected:
  TutorialTest() { store.SetInt("money", 0); }

  float GuideYaw() const { return Object("Player Guide").transform().eulerAngles().y; }
  std::vector<std::string> Shows() const { return EventLines("tutorial.show"); }
};

TEST_F(TutorialTest, ANewGameLeadsFromStepToStepThroughTheMoneyGoals) {
  Launch();
  StepUntil(0.49);
  EXPECT_FALSE(ArrowShown());
  EXPECT_FALSE(HintShown());
  StepUntil(0.5);  // 0.5 s: step 0
  EXPECT_TRUE(ArrowShown());
  EXPECT_TRUE(PlayerGuideShown());
  EXPECT_EQ(ArrowPosition(), glm::vec3(5, 0, 0));
  EXPECT_NEAR(GuideYaw(), 90.0f, 1e-3f) << "the player's arrow turns toward the target";
  EXPECT_TRUE(HintShown());
  EXPECT_EQ(HintText(), "Buy the counter");
  EXPECT_EQ(Spot(), glm::vec3(5, 0, 0)) << "the camera flies there";
  EXPECT_THAT(EventLines("camera.focus"),
              ElementsAre(R"(camera.focus {"position":[5.0,0.0,0.0]})"));

  // Buying the target hides the guides and starts the banner for step 1's field.
  Field("Field A").Purchase(false);
  EXPECT_FALSE(ArrowShown());
  EXPECT_FALSE(PlayerGuideShown());
  EXPECT_FALSE(HintShown());
  EXPECT_TRUE(BannerShown());
  EXPECT_EQ(BannerText(), "Earn $200");
  StepSeconds(1.0);
  EXPECT_FALSE(ArrowShown()) << "nothing more until the money is there";

  // Collecting the money stores the goal and shows step 1 half a second later.
  Balance().Add(200);
  EXPECT_EQ(store.GetInt("tutorial_goal0"), 1);
  EXPECT_FALSE(BannerShown());
  const double reached = Now();
  StepUntil(reached + 0.49);
  EXPECT_FALSE(ArrowShown());
  StepUntil(reached + 0.5);
  EXPECT_TRUE(ArrowShown());
  EXPECT_EQ(ArrowPosition(), glm::vec3(0, 0, 5));
  EXPECT_EQ(HintText(), "Buy the table");
  EXPECT_THAT(Shows(), ElementsAre(R"(tutorial.show {"step":0,"target":"Field A"})",
                                   R"(tutorial.show {"step":1,"target":"Field B"})"));
  EXPECT_EQ(EventLines("tutorial.hide").size(), 1u) << "one hide for the one step taken down";
}

TEST_F(TutorialTest, ARestartResumesAtTheFirstStepWithoutAStoredGoal) {
  struct Case {
    const char* name;
    std::vector<int> stored;
    int firstShown;  // -1: nothing, ever
  };
  const std::vector<Case> cases = {
      {"nothing stored", {}, 0},          {"step 0 done", {0}, 1},
      {"steps 0 and 2 done", {0, 2}, 1},  {"step 1 done", {1}, 0},
      {"every step done", {0, 1, 2}, -1},
  };
  for (const Case& c : cases) {
    store.DeleteAll();
    store.SetInt("money", 0);
    for (int step : c.stored) store.SetInt(MoneyGoal::GoalKey(step), 1);
    Launch();
    StepSeconds(3.0);
    if (c.firstShown < 0) {
      EXPECT_THAT(Shows(), IsEmpty()) << c.name;
      EXPECT_EQ(Tutorial().step, 3) << c.name;
    } else {
      ASSERT_EQ(Shows().size(), 1u) << c.name;
      EXPECT_EQ(Tutorial().step, c.firstShown) << c.name;
      EXPECT_TRUE(ArrowShown()) << c.name;
    }
  }
}

TEST_F(TutorialTest, AStepAlreadyDoneIsSkippedAndTheLastGoalEndsTheSequence) {
  store.SetInt(MoneyGoal::GoalKey(0), 1);
  store.SetInt(MoneyGoal::GoalKey(2), 1);
  Launch();
  StepUntil(0.5);
  EXPECT_EQ(ArrowPosition(), glm::vec3(0, 0, 5));
  Field("Field B").Purchase(false);
  EXPECT_EQ(BannerText(), "Earn $300") << "step 2's field, though step 2 is done";
  Balance().Add(300);
  StepSeconds(2.0);
  EXPECT_FALSE(ArrowShown());
  EXPECT_EQ(Tutorial().step, 3);
  EXPECT_EQ(Shows().size(), 1u);
}

TEST_F(TutorialTest, TheLastStepsGoalRefersToItself) {
  store.SetInt(MoneyGoal::GoalKey(0), 1);
  store.SetInt(MoneyGoal::GoalKey(1), 1);
  Launch();
  StepUntil(0.5);
  Field("Field C").Purchase(false);
  EXPECT_EQ(BannerText(), "Earn $300") << "field C itself, its payments never made";
  Balance().Add(300);
  EXPECT_EQ(store.GetInt(MoneyGoal::GoalKey(2)), 1);
  StepSeconds(1.0);
  EXPECT_EQ(Tutorial().step, 3);
  EXPECT_FALSE(ArrowShown());
}

TEST_F(TutorialTest, AfterARestartDuringAGoalTheBoughtStepShowsAgainWhileTheBannerCounts) {
  Launch();
  StepUntil(0.5);
  Field("Field A").Purchase(false);
  ASSERT_TRUE(BannerShown());

  Launch();  // the restart: field A restores its purchase on the first frame
  EXPECT_TRUE(BannerShown());
  EXPECT_EQ(BannerText(), "Earn $200");
  StepUntil(0.5);
  EXPECT_TRUE(ArrowShown());
  EXPECT_EQ(ArrowPosition(), glm::vec3(5, 0, 0));
  EXPECT_TRUE(BannerShown());
  Balance().Add(200);
  StepSeconds(0.5);
  EXPECT_EQ(ArrowPosition(), glm::vec3(0, 0, 5));
  EXPECT_EQ(Tutorial().step, 1);
}

TEST_F(TutorialTest, AReportWithoutControlTakesEffectAndIsRepeatedOnceControlReturns) {
  Launch();
  StepUntil(0.5);
  ThePlayer().setControl(false);
  Field("Field A").Purchase(false);
  EXPECT_TRUE(BannerShown());
  StepFrames(5);
  EXPECT_EQ(EventLines("goal.set").size(), 1u);
  ThePlayer().setControl(true);
  StepFrames(1);
  // The repeat sets the same goal again.
  EXPECT_THAT(EventLines("goal.set"), ElementsAre(R"(goal.set {"step":0,"missing":200})",
                                                  R"(goal.set {"step":0,"missing":200})"));

  // Once the sequence has moved on, a repeat only marks the step done.
  ThePlayer().setControl(false);
  Balance().Add(200);
  StepSeconds(0.5);
  EXPECT_TRUE(ArrowShown());
  EXPECT_EQ(Tutorial().step, 1);
  EXPECT_THAT(EventLines("camera.focus"), ::testing::SizeIs(1)) << "no flight without control";
  ThePlayer().setControl(true);
  StepFrames(1);
  EXPECT_EQ(Tutorial().step, 1);
  EXPECT_TRUE(ArrowShown());
  EXPECT_EQ(EventLines("goal.set").size(), 2u);
}

TEST_F(TutorialTest, AStepShowsItsTextAndFliesTheCameraOnlyAsItSays) {
  struct Case {
    const char* name;
    std::string text;
    bool focus;
    bool control;
    bool hintShown;
    bool flies;
  };
  const std::vector<Case> cases = {
      {"text and focus", "Buy it", true, true, true, true},
      {"no text", "", true, true, false, true},
      {"no focus", "Buy it", false, true, true, false},
      {"no control as it shows", "Buy it", true, false, true, false},
  };
  for (const Case& c : cases) {
    store.DeleteAll();
    store.SetInt("money", 0);
    steps[0].text = c.text;
    steps[0].focus = c.focus;
    Launch();
    ThePlayer().setControl(c.control);
    StepUntil(0.5);
    EXPECT_TRUE(ArrowShown()) << c.name;
    EXPECT_TRUE(PlayerGuideShown()) << c.name;
    EXPECT_EQ(HintShown(), c.hintShown) << c.name;
    EXPECT_EQ(HintText(), c.text) << c.name;
    EXPECT_EQ(EventLines("camera.focus").size(), c.flies ? 1u : 0u) << c.name;
    EXPECT_EQ(Spot() == glm::vec3(5, 0, 0), c.flies) << c.name;
  }
}

TEST_F(TutorialTest, ThePlayersArrowVanishesWithinOneUnitOfTheTargetWhateverTheHeight) {
  Launch();
  StepUntil(0.5);
  GameObject& guide = Object("Player Guide");
  struct Case {
    glm::vec3 at;
    bool shown;
  };
  // The target stands at (5, 0, 0); the arrow rides the player, which stands at the origin.
  for (const Case& c : {Case{{4.2f, 10.0f, 0.0f}, false}, Case{{5.0f, -3.0f, 0.9f}, false},
                        Case{{3.9f, 0.0f, 0.0f}, true}, Case{{5.0f, 0.0f, -1.2f}, true}}) {
    guide.transform().setLocalPosition(c.at);
    StepFrames(1);
    EXPECT_EQ(PlayerGuideShown(), c.shown) << c.at.x << " " << c.at.y << " " << c.at.z;
  }
  // Once the guides are hidden it stays hidden however far it goes.
  Field("Field A").Purchase(false);
  guide.transform().setLocalPosition({-10.0f, 0.0f, 0.0f});
  StepFrames(2);
  EXPECT_FALSE(PlayerGuideShown());
}

TEST_F(TutorialTest, AReportOfAnotherStepMarksItDoneAndLeavesTheShownStep) {
  Launch();
  StepUntil(0.5);
  Balance().Add(200);
  Field("Field B").Pay(200);  // bought out of order, with its whole price paid
  EXPECT_TRUE(Field("Field B").purchased());
  EXPECT_TRUE(ArrowShown());
  EXPECT_EQ(ArrowPosition(), glm::vec3(5, 0, 0));
  EXPECT_TRUE(Tutorial().executeArray[1]);

  // Step 1's field is paid for, so the goal after step 0 is reached at once and step 1 skipped.
  Field("Field A").Purchase(false);
  EXPECT_TRUE(store.HasKey(MoneyGoal::GoalKey(0)));
  StepSeconds(0.5);
  EXPECT_EQ(Tutorial().step, 2);
  EXPECT_EQ(ArrowPosition(), glm::vec3(-5, 0, 0));
}

// Step 1's target is a zone, which keeps nothing in the save when it fires (as the dive zone,
// whose firing also leaves the scene); step 0 is done. The goal after step 1 is field C's price.
class ZoneStepTest : public TutorialTest {
 protected:
  ZoneStepTest() {
    steps[1] = {"Zone", 0, "Dive for fish", true};
    store.SetInt(MoneyGoal::GoalKey(0), 1);
  }
  void FireZone() { Object("Zone").GetComponent<TutorialTrigger>()->Execute(false); }
};

TEST_F(ZoneStepTest, TheGoalAfterAFiredZoneComesBackWithTheNextSceneAndAfterARestart) {
  struct Case {
    const char* name;
    bool backFromDive;
  };
  for (const Case& c : {Case{"back from the dive", true}, Case{"a restart", false}}) {
    store.DeleteAll();
    store.SetInt("money", 0);
    store.SetInt(MoneyGoal::GoalKey(0), 1);
    backFromDive = false;
    Launch();
    StepUntil(0.5);
    ASSERT_EQ(ArrowPosition(), glm::vec3(0, 0, -5)) << c.name;
    FireZone();
    EXPECT_EQ(BannerText(), "Earn $300") << c.name;
    EXPECT_EQ(store.GetInt("tutorial_zone1"), 1) << c.name;

    backFromDive = c.backFromDive;
    Launch();
    EXPECT_EQ(ThePlayer().control(), !c.backFromDive) << c.name;
    EXPECT_TRUE(BannerShown()) << c.name;
    EXPECT_EQ(BannerText(), "Earn $300") << c.name;
    StepSeconds(2.0);
    EXPECT_TRUE(ThePlayer().control()) << c.name << ": ashore";
    EXPECT_TRUE(BannerShown()) << c.name;
    EXPECT_FALSE(ArrowShown()) << c.name << ": the zone is not asked for again";
    EXPECT_THAT(Shows(), IsEmpty()) << c.name;
    EXPECT_EQ(Tutorial().step, 1) << c.name;

    // The goal reached, step 2 follows, and the next start has nothing of step 1 to repeat.
    Balance().Add(300);
    EXPECT_EQ(store.GetInt(MoneyGoal::GoalKey(1)), 1) << c.name;
    StepSeconds(0.5);
    EXPECT_EQ(ArrowPosition(), glm::vec3(-5, 0, 0)) << c.name;
    Launch();
    StepSeconds(1.0);
    EXPECT_THAT(EventLines("goal.set"), IsEmpty()) << c.name;
    EXPECT_THAT(Shows(), ElementsAre(R"(tutorial.show {"step":2,"target":"Field C"})")) << c.name;
  }
}

TEST_F(ZoneStepTest, OnlyAZonesReportOfAnOpenGoalIsKept) {
  struct Case {
    const char* name;
    int money;
    bool byZone;  // else step 0's field is bought
    bool kept;
  };
  const std::vector<Case> cases = {
      {"a zone, the goal open", 0, true, true},
      {"a zone, the goal reached at once", 300, true, false},
      {"a field, which keeps its own purchase", 0, false, false},
  };
  for (const Case& c : cases) {
    store.DeleteAll();
    store.SetInt("money", c.money);
    if (c.byZone) store.SetInt(MoneyGoal::GoalKey(0), 1);
    // The field's goal, for the zone's step, is kept open too.
    steps[1].cost = c.byZone ? 0 : 500;
    Launch();
    StepUntil(0.5);
    if (c.byZone) {
      FireZone();
    } else {
      Field("Field A").Purchase(false);
    }
    EXPECT_EQ(Banner().active, c.money == 0) << c.name;
    EXPECT_EQ(store.HasKey("tutorial_zone0") || store.HasKey("tutorial_zone1"), c.kept) << c.name;
  }
}

class HintTriggerTest : public TutorialTest {
 protected:
  HintTriggerTest() { hint = {"Field C", "Field B", "Look here", true}; }
};

TEST_F(HintTriggerTest, ARestoredPurchaseNeverPlaysTheHint) {
  store.SetInt(PaymentField::PurchaseKey(3), 1);
  Launch();
  StepSeconds(3.0);
  EXPECT_THAT(Shows(), ElementsAre(R"(tutorial.show {"step":0,"target":"Field A"})"));
}

TEST_F(HintTriggerTest, ThePlayersPurchasePointsAtTheHintsTargetTwoSecondsLaterAndOnce) {
  Launch();
  StepUntil(0.5);
  Field("Field C").Purchase(false);
  EXPECT_FALSE(ArrowShown()) << "the step's guides go at once";
  const double reported = Now();
  StepUntil(reported + 1.99);
  EXPECT_FALSE(ArrowShown());
  StepUntil(reported + 2.0);
  EXPECT_TRUE(ArrowShown());
  EXPECT_EQ(ArrowPosition(), glm::vec3(0, 0, 5));
  EXPECT_EQ(HintText(), "Look here");
  EXPECT_EQ(Spot(), glm::vec3(0, 0, 5));
  EXPECT_EQ(Shows().back(), R"(tutorial.show {"step":-1,"target":"Field B"})");
  // The hint trigger is gone (field C's step trigger is its first now), and field B's step
  // trigger now reports no step.
  const TutorialTrigger* onField = Object("Field C").GetComponent<TutorialTrigger>();
  ASSERT_NE(onField, nullptr);
  EXPECT_FALSE(onField->hasContent);
  EXPECT_EQ(onField->order, 2);
  TutorialTrigger* onTarget = Object("Field B").GetComponent<TutorialTrigger>();
  ASSERT_NE(onTarget, nullptr);
  EXPECT_EQ(onTarget->order, -1);

  // The hint's target reports: the guides go and its trigger with them; no goal starts.
  Field("Field B").Purchase(false);
  EXPECT_FALSE(ArrowShown());
  EXPECT_FALSE(BannerShown());
  StepFrames(1);
  EXPECT_EQ(Object("Field B").GetComponent<TutorialTrigger>(), nullptr);
  StepSeconds(3.0);
  EXPECT_FALSE(ArrowShown());
  EXPECT_EQ(Tutorial().step, 0);
}

}  // namespace
}  // namespace sushi
