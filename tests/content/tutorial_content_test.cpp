/*
 * Checks the level's "tutorial" section first as data, then as it plays in the land scene. The
 * scene tests put their JSON and stored progress in place, launch a run, step the game clock to
 * just before and just after a moment, and look at the arrow, hint box, banner and camera by
 * object name. Progress lives in the store as one "tutorial_goal" key per step, so a test starts
 * in the middle of the tutorial by setting keys. Both the JSON and the keys must be set before the
 * launch that is to use them.
 */
#include "content/scenes/tutorial_content.h"

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "actors/player.h"
#include "content/scenes/game_content.h"
#include "content/scenes/land_scene.h"
#include "content/scenes/scene_hub.h"
#include "core/game_manager.h"
#include "economy/money_manager.h"
#include "platform/camera/camera.h"
#include "platform/camera/camera_rig.h"
#include "platform/camera/follow_camera.h"
#include "platform/engine.h"
#include "platform/scenes.h"
#include "platform/store/memory_store.h"
#include "platform/ui/ui_text.h"
#include "shipped_level.h"
#include "tutorial/money_goal.h"
#include "tutorial/tutorial_bob.h"
#include "tutorial/tutorial_manager.h"
#include "tutorial/tutorial_trigger.h"

namespace sushi {
namespace {

using Json = nlohmann::json;

// The second step gives nothing but a target, so it shows the defaults of the other fields: focus
// on, cost 0 and no text.
TEST(TutorialData, StepsAndHintsAreReadWithTheirDefaults) {
  Json json = testing::ShippedLevelJson();
  json["tutorial"] = Json::parse(R"({
    "steps": [{"target": "Counter", "text": "Buy it", "cost": 300, "focus": false},
              {"target": "Plant Back Left"}],
    "hints": [{"on": "Plant Front Right", "target": "Plant Back Right", "text": "Look"}]
  })");
  LevelData level;
  std::string error;
  ASSERT_TRUE(testing::ParseLevel(json, level, error)) << error;
  const TutorialSettings& tutorial = level.tutorial;
  // A fatal check, because the lines below index into the list and would read past its end if a
  // step were lost. The hints get the same guard.
  ASSERT_EQ(tutorial.steps.size(), 2u);
  EXPECT_EQ(tutorial.steps[0].target, "Counter");
  EXPECT_EQ(tutorial.steps[0].text, "Buy it");
  EXPECT_EQ(tutorial.steps[0].cost, 300);
  EXPECT_FALSE(tutorial.steps[0].focus);
  EXPECT_TRUE(tutorial.steps[1].focus);
  EXPECT_EQ(tutorial.steps[1].cost, 0);
  EXPECT_EQ(tutorial.steps[1].text, "");
  ASSERT_EQ(tutorial.hints.size(), 1u);
  EXPECT_EQ(tutorial.hints[0].on, "Plant Front Right");
  EXPECT_EQ(tutorial.hints[0].step.target, "Plant Back Right");
  EXPECT_EQ(tutorial.hints[0].step.text, "Look");
  // The section above names no arrow shapes, so what is found here can only come from the
  // defaults.
  EXPECT_FALSE(tutorial.guideArrow.empty()) << "the default arrows";
  EXPECT_FALSE(tutorial.playerArrow.empty());
}

// A target must name an entry that has a place in the land scene, which rules out water entries
// and floors. An entry that sets off a hint may have one role only: it can be neither the target
// of a step nor the trigger of a second hint. Indices in the paths count from 0. Where a case
// gives just the path, the wording after it is left open.
TEST(TutorialData, BrokenStepsNameThePlaceAndTheProblem) {
  const std::vector<testing::BrokenSection> cases = {
      {R"({"steps": [{"target": "Nowhere"}]})",
       "$.tutorial.steps[0].target: no layout entry named \"Nowhere\""},
      {R"({"steps": [{"target": "Counter"}, {"target": "Dive Start"}]})",
       "$.tutorial.steps[1].target: \"Dive Start\" stands in the water scene"},
      {R"({"steps": [{"target": "Restaurant Floor"}]})",
       "$.tutorial.steps[0].target: \"Restaurant Floor\" is a floor entry, which stands nowhere"},
      {R"({"steps": [{"text": "Buy it"}]})", "$.tutorial.steps[0].target: missing"},
      {R"({"steps": [{"target": "Counter", "cost": -5}]})", "$.tutorial.steps[0].cost"},
      {R"({"steps": [{"target": "Counter", "costs": 5}]})",
       "$.tutorial.steps[0].costs: unknown field"},
      {R"({"steps": {"target": "Counter"}})", "$.tutorial.steps: expected an array"},
      {R"({"hints": [{"target": "Counter"}]})", "$.tutorial.hints[0].on: missing"},
      {R"({"hints": [{"on": "Counter", "target": "Gone"}]})",
       "$.tutorial.hints[0].target: no layout entry named \"Gone\""},
      {R"({"hints": [{"on": "Gone", "target": "Counter"}]})",
       "$.tutorial.hints[0].on: no layout entry named \"Gone\""},
      {R"({"guideArrow": [{"mesh": "pyramid"}]})", "$.tutorial.guideArrow[0].mesh"},
      {R"({"steps": [{"target": "Counter"}], "hints": [{"on": "Counter", "target": "Counter"}]})",
       "$.tutorial.hints[0].on: \"Counter\" is the target of step 0"},
      {R"({"hints": [{"on": "Counter", "target": "Counter"},
                     {"on": "Counter", "target": "Restaurant Start"}]})",
       "$.tutorial.hints[1].on: \"Counter\" already has hint 0"},
  };
  testing::ExpectSectionProblems("tutorial", cases);
}

// The real land scene of the shipped level with a tutorial of three steps on its obstacles (which
// only mark places, so the tests report the targets by hand), on a store that outlives each run.
class LandTutorial : public testing::ChangedLevelTest {
 protected:
  // The three steps differ on purpose: the second has a cost, which brings up the banner between
  // steps, and the third has an empty text, which keeps the hint box hidden. The hint hangs on a
  // plant that no step targets, as the parser demands.
  LandTutorial() {
    json = testing::ShippedLevelJson();
    json["tutorial"] = Json::parse(R"({
      "steps": [{"target": "Counter", "text": "Buy the counter"},
                {"target": "Plant Back Left", "cost": 800, "text": "Now the plant"},
                {"target": "Plant Back Right", "text": ""}],
      "hints": [{"on": "Plant Front Right", "target": "Counter", "text": "Back to the counter"}]
    })");
  }

  // A new run; the first frame has run when it returns.
  void Launch() { LaunchLand(json); }
  // Steps until the game clock reaches `time`, the frame at that time included.
  void StepUntil(double time) {
    while (engine->clock().NextFrameTime(Engine::kFixedStep) <= time + 1e-9) engine->Step();
  }
  // Skips objects already queued for destruction, so a name that was just replaced finds the
  // object that stays.
  GameObject& Object(const std::string& name) const {
    for (const auto& object : engine->objects()) {
      if (object->name() == name && !object->IsDestroyQueued()) return *object;
    }
    // The return type is a reference, so a miss records a failure and hands back the first object;
    // the test then fails with the missing name in its output instead of stopping on a null.
    ADD_FAILURE() << "no object " << name;
    return *engine->objects().front();
  }
  // Hidden things here are scaled to exactly zero and not deactivated, so they can still be found
  // by name and compared without a tolerance.
  static bool IsShown(const GameObject& object) {
    return object.transform().localScale() != glm::vec3(0.0f);
  }
  bool ArrowShown() const { return IsShown(Object(kGuideArrowName)); }
  bool HintShown() const { return IsShown(Object(kHintBoxName)); }
  bool BannerShown() const { return IsShown(Object(kBannerName)); }
  const std::string& Text(const char* name) const {
    return Object(name).GetComponent<UiText>()->text;
  }
  glm::vec3 ArrowAt() const { return Object(kGuideArrowName).transform().position(); }
  // Stands in for completing the entry in play by running its trigger directly. The entry must
  // carry a TutorialTrigger, as step targets and hint entries do.
  void Report(const std::string& target) {
    Object(target).GetComponent<TutorialTrigger>()->Execute(false);
  }

  // Derived fixtures may replace it in their constructors; Launch reads it, so a later edit does
  // not reach a run that is already going.
  Json json;
};

// The two waits bracket the half second: at about 0.4 s nothing may show yet, at about 0.55 s the
// step must be up.
TEST_F(LandTutorial, ANewGameShowsTheFirstStepHalfASecondIn) {
  Launch();
  EXPECT_FALSE(ArrowShown());
  EXPECT_FALSE(BannerShown()) << "the banner starts hidden";
  StepSeconds(0.4);
  EXPECT_FALSE(ArrowShown());
  StepSeconds(0.15);
  ASSERT_TRUE(ArrowShown());
  EXPECT_EQ(ArrowAt(), glm::vec3(-1, 0, 6.5)) << "on the counter's place";
  EXPECT_TRUE(HintShown());
  EXPECT_EQ(Text(kHintTextName), "Buy the counter");
  // From the player at (0, 0, -1) the counter at (-1, 0, 6.5) lies 1 to the left and 7.5 ahead.
  // atan(1 / 7.5) is about 7.6 degrees, and a turn to the left reads as 360 - 7.6 = 352.4.
  const GameObject& guide = Object(kPlayerGuideName);
  EXPECT_TRUE(IsShown(guide));
  EXPECT_EQ(guide.transform().parent(), &Object(kPlayerName).transform());
  // The player at (0, 0, -1) looks at the counter ahead and a little to the left.
  EXPECT_NEAR(guide.transform().eulerAngles().y, 360.0f - 7.6f, 0.5f);
}

TEST_F(LandTutorial, ReportingTheTargetStartsTheBannerAndTheMoneyShowsTheNextStep) {
  Launch();
  StepSeconds(0.6);
  Report("Counter");
  EXPECT_FALSE(ArrowShown());
  ASSERT_TRUE(BannerShown());
  // 800 for the next step, 500 in hand.
  EXPECT_EQ(Text(kBannerTextName), "Earn $300");
  // 500 + 200 leaves 100 of the 800 to earn. The banner text is checked with no step in between,
  // so it has to follow the balance within the call.
  GameManager::Singleton->money->Add(200);
  EXPECT_EQ(Text(kBannerTextName), "Earn $100");
  // The balance is now exactly 800, which is enough: the banner goes and the first step is stored
  // as finished, again without a frame passing.
  GameManager::Singleton->money->Add(100);
  EXPECT_FALSE(BannerShown());
  EXPECT_EQ(store.GetInt("tutorial_goal0"), 1);
  // The next step waits half a second as well, counted from the moment the money was reached.
  StepSeconds(0.4);
  EXPECT_FALSE(ArrowShown());
  StepSeconds(0.15);
  ASSERT_TRUE(ArrowShown());
  EXPECT_EQ(ArrowAt(), glm::vec3(-4.9f, 0, 9));
  EXPECT_EQ(Text(kHintTextName), "Now the plant");
}

TEST_F(LandTutorial, ARestartResumesAtTheFirstUnfinishedStep) {
  // With keys 0 and 1 set, the first unfinished step is number 2, on "Plant Back Right". Its text
  // is empty, so the arrow shows without the hint box.
  store.SetInt("tutorial_goal0", 1);
  store.SetInt("tutorial_goal1", 1);
  Launch();
  StepSeconds(0.6);
  ASSERT_TRUE(ArrowShown());
  EXPECT_EQ(ArrowAt(), glm::vec3(4.9f, 0, 9));
  EXPECT_FALSE(HintShown()) << "a step without text";
}

TEST_F(LandTutorial, AHintTriggerPointsAtItsTargetTwoSecondsAfterItsEntryIsCompleted) {
  // All three steps are marked finished, so an arrow seen later can only come from the hint.
  store.SetInt("tutorial_goal0", 1);
  store.SetInt("tutorial_goal1", 1);
  store.SetInt("tutorial_goal2", 1);
  Launch();
  StepSeconds(1.0);
  EXPECT_FALSE(ArrowShown()) << "every step done";
  const TutorialTrigger* hint = Object("Plant Front Right").GetComponent<TutorialTrigger>();
  ASSERT_NE(hint, nullptr);
  EXPECT_TRUE(hint->hasContent);
  Report("Plant Front Right");
  // 1.9 s is just short of the two-second delay and the further 0.2 s passes it. The hint may
  // point at the counter even though that step is long done.
  StepSeconds(1.9);
  EXPECT_FALSE(ArrowShown());
  StepSeconds(0.2);
  ASSERT_TRUE(ArrowShown());
  EXPECT_EQ(ArrowAt(), glm::vec3(-1, 0, 6.5));
  EXPECT_EQ(Text(kHintTextName), "Back to the counter");
}

TEST_F(LandTutorial, TheGuideArrowBobsOverItsTarget) {
  Launch();
  StepSeconds(0.6);
  const GameObject& model = Object("Guide Arrow Model");
  ASSERT_NE(model.GetComponent<TutorialBob>(), nullptr);
  // Both start far outside the possible heights, so the first frame replaces them.
  float lowest = 1e9f;
  float highest = -1e9f;
  // The loop has to run long enough for the model to reach both ends of its swing, or the two
  // limits below would not be met. Only the child model moves; the root keeps the target's
  // position.
  for (int frame = 0; frame < 90; ++frame) {
    engine->Step();
    lowest = std::min(lowest, model.transform().localPosition().y);
    highest = std::max(highest, model.transform().localPosition().y);
  }
  EXPECT_NEAR(lowest, 0.0f, 0.02f);
  EXPECT_NEAR(highest, 0.25f, 0.02f);
  EXPECT_EQ(ArrowAt(), glm::vec3(-1, 0, 6.5)) << "the root stays on the target";
}

// The shipped tutorial on a new game: step 0 shows at 0.5 s and flies the camera to the first
// field to buy, where the view holds for 2 s, then turns back to the player; each turn is the
// rig's blend (0.75 s in the shipped level).
class ShippedTutorialFlight : public LandTutorial {
 protected:
  // The base constructor has already put the three-step tutorial into `json`; this replaces the
  // whole document, so the shipped steps are played.
  ShippedTutorialFlight() { json = testing::ShippedLevelJson(); }

  Player& ThePlayer() const { return *engine->FindObjectOfType<Player>(); }
  const CameraRig& Rig() const { return *engine->FindObjectOfType<CameraRig>(); }
  // The position of the camera that draws the picture. It matches one of the views below only when
  // no blend is under way.
  glm::vec3 CameraAt() const { return Camera::Main(*engine)->transform().position(); }
  // Where the view on the player puts the camera, and where the view on a spot does.
  glm::vec3 PlayerView() const { return ThePlayer().cam->transform().position(); }
  // The spot view's offset as fitted to the window (a portrait one backs it off).
  glm::vec3 SpotView(glm::vec3 spot) const {
    // The offset is read from the live view instead of the level, because it depends on the
    // window's shape.
    return spot + Object(kSpotViewName).GetComponent<FollowCamera>()->FittedOffset();
  }
  // Reads the parsed level and the running scene, so it can be used only after Launch.
  glm::vec3 FirstTarget() const {
    return Object(level.tutorial.steps[0].target).transform().position();
  }
};

TEST_F(ShippedTutorialFlight, ANewGameFliesToTheFirstFieldAndBackToThePlayer) {
  Launch();
  ASSERT_TRUE(level.tutorial.steps.at(0).focus);
  // With a blend of 0.75 s the flight leaves at 0.5 s, is halfway at 0.875 s and arrives at 1.25
  // s. It turns back at 2.5 s, two seconds after it started and not after it arrived, and is home
  // at 3.25 s. The checks at the ends add 0.05 s of margin.
  const float blend = level.cameraRig.blendSeconds;
  StepUntil(0.49);
  EXPECT_EQ(Rig().activeView(), "Player");
  EXPECT_LT(glm::length(CameraAt() - PlayerView()), 1e-3f) << "the game opens on the player";
  StepUntil(0.5);  // 0.5 s: step 0 shows, the flight starts
  EXPECT_TRUE(ArrowShown());
  EXPECT_EQ(Rig().activeView(), "Spot");
  EXPECT_EQ(Object(kCameraSpotName).transform().position(), FirstTarget());
  // Halfway through, the camera must be more than one unit from both ends; a cut would have put it
  // on one of them.
  StepUntil(0.5 + blend / 2);
  EXPECT_GT(glm::length(CameraAt() - PlayerView()), 1.0f) << "on its way, not a cut";
  EXPECT_GT(glm::length(CameraAt() - SpotView(FirstTarget())), 1.0f);
  StepUntil(0.5 + blend + 0.05);
  EXPECT_LT(glm::length(CameraAt() - SpotView(FirstTarget())), 1e-3f) << "looking at the field";
  StepUntil(2.45);
  EXPECT_LT(glm::length(CameraAt() - SpotView(FirstTarget())), 1e-3f) << "and holding there";
  StepUntil(2.55);  // 2.5 s: the flight turns back
  EXPECT_EQ(Rig().activeView(), "Player");
  EXPECT_TRUE(Rig().IsBlending());
  StepUntil(2.5 + blend + 0.05);
  EXPECT_LT(glm::length(CameraAt() - PlayerView()), 1e-3f) << "back on the player";
  EXPECT_TRUE(ArrowShown()) << "the step stays shown";
}

TEST_F(ShippedTutorialFlight, ThePlayerWalksDuringTheFlightAndTheViewComesBackToWhereItStands) {
  Launch();
  StepUntil(0.5);
  const glm::vec3 start = ThePlayer().transform().position();
  // The flight takes nothing from the player: the stick walks it while the view holds.
  engine->input().SetStickOverride(true, {1.0f, 0.0f});
  // The stick is held from 0.5 s to 1.5 s. The camera arrives at 1.25 s, so the checks that follow
  // find it resting on the field.
  StepUntil(1.5);
  engine->input().SetStickOverride(true, {0.0f, 0.0f});
  const glm::vec3 walked = ThePlayer().transform().position();
  EXPECT_TRUE(ThePlayer().control());
  EXPECT_GT(walked.x - start.x, 1.0f) << "the stick walked the player to the right";
  EXPECT_EQ(Rig().activeView(), "Spot");
  EXPECT_LT(glm::length(CameraAt() - SpotView(FirstTarget())), 1e-3f)
      << "the view stays on the field while the player walks";
  EXPECT_TRUE(ArrowShown());
  // Just past 2.5 + 0.75 = 3.25 s, when the blend back is over.
  StepUntil(3.3);
  EXPECT_EQ(Rig().activeView(), "Player");
  EXPECT_LT(glm::length(CameraAt() - PlayerView()), 1e-3f);
  // The check before this one ties the camera to the player's view; this one ties that view to the
  // place the player walked to, with a wider tolerance.
  EXPECT_LT(glm::length(PlayerView() - ThePlayer().cam->DesiredPosition()), 0.05f)
      << "on the player where it now stands";
}

// What the tests of the shipped game that are not about the tutorial start from.
TEST_F(ShippedTutorialFlight, ASavePastTheTutorialKeepsTheCameraOnThePlayer) {
  // The count comes from the JSON, so the test keeps covering every step when the shipped tutorial
  // grows or shrinks.
  for (std::size_t step = 0; step < json["tutorial"]["steps"].size(); ++step) {
    store.SetInt(MoneyGoal::GoalKey(static_cast<int>(step)), 1);
  }
  Launch();
  // A flight, had one started, would still be on its way back at 3 s, between 2.5 s and 3.25 s.
  // "Player" would already be the active view by then, so it is the distance check that would
  // notice it.
  StepUntil(3.0);
  EXPECT_FALSE(ArrowShown());
  EXPECT_EQ(Rig().activeView(), "Player");
  EXPECT_LT(glm::length(CameraAt() - PlayerView()), 1e-3f);
}

}  // namespace
}  // namespace sushi
