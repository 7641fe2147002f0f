#include <gmock/gmock.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/random.h"
#include "platform/trigger/trigger_volume.h"
#include "support/engine_fixture.h"

namespace sushi {
namespace {

using ::testing::ElementsAre;
using testing::EngineTest;

// Writes the trigger calls it gets into a shared journal as "<tag> enter <other object>" and
// "<tag> leave <other object>", then runs the test's reaction, if any.
class TriggerLog : public Component {
 public:
  TriggerLog(std::vector<std::string>& journal, std::string tag)
      : journal_(journal), tag_(std::move(tag)) {}

  void OnTriggerEnter(TriggerVolume& other) override {
    journal_.push_back(tag_ + " enter " + other.gameObject().name());
    if (onEnter) onEnter(other);
  }
  void OnTriggerExit(TriggerVolume& other) override {
    journal_.push_back(tag_ + " leave " + other.gameObject().name());
  }

  std::function<void(TriggerVolume&)> onEnter;

 private:
  std::vector<std::string>& journal_;
  std::string tag_;
};

class TriggerVolumes : public EngineTest {
 protected:
  GameObject& MakeSphere(const std::string& name, glm::vec3 position, float radius = 0.5f,
                         GameObject* parent = nullptr) {
    GameObject& object = engine.CreateObject(name, parent);
    object.transform().setPosition(position);
    object.AddComponent<TriggerVolume>(TriggerVolume::Sphere{.radius = radius});
    object.AddComponent<TriggerLog>(journal, name);
    return object;
  }
  GameObject& MakeBox(const std::string& name, glm::vec3 position, glm::vec3 size) {
    GameObject& object = engine.CreateObject(name);
    object.transform().setPosition(position);
    object.AddComponent<TriggerVolume>(TriggerVolume::Box{.size = size});
    object.AddComponent<TriggerLog>(journal, name);
    return object;
  }
  // The journal since the last call.
  std::vector<std::string> Reports() {
    std::vector<std::string> out;
    out.swap(journal);
    return out;
  }

  std::vector<std::string> journal;
};

TEST_F(TriggerVolumes, EnterAndLeaveReachEveryComponentOfBothObjectsOncePerChange) {
  MakeBox("zone", {0, 0, 0}, {2, 1, 2});
  GameObject& player = MakeSphere("player", {10, 0, 0});
  player.AddComponent<TriggerLog>(journal, "player#2");
  StepFrames(2);
  EXPECT_THAT(Reports(), ElementsAre());

  player.transform().setPosition({1.2f, 0, 0});
  StepFrames(3);
  EXPECT_THAT(Reports(),
              ElementsAre("zone enter player", "player enter zone", "player#2 enter zone"));

  // Moving about inside changes nothing.
  player.transform().setPosition({-0.5f, 0, 0.5f});
  StepFrames(2);
  EXPECT_THAT(Reports(), ElementsAre());

  player.transform().setPosition({1.6f, 0, 0});
  StepFrames(3);
  EXPECT_THAT(Reports(),
              ElementsAre("zone leave player", "player leave zone", "player#2 leave zone"));
}

TEST_F(TriggerVolumes, ReportsComeAfterStartAndBeforeUpdate) {
  struct Phases : Component {
    std::vector<std::string>* order = nullptr;
    void Start() override { order->push_back("Start"); }
    void Update() override { order->push_back("Update"); }
    void OnTriggerEnter(TriggerVolume&) override { order->push_back("enter"); }
    void OnTriggerExit(TriggerVolume&) override { order->push_back("leave"); }
  };
  std::vector<std::string> order;
  MakeSphere("zone", {0, 0, 0});
  GameObject& player = engine.CreateObject("player");
  player.AddComponent<TriggerVolume>();
  player.AddComponent<Phases>().order = &order;
  engine.Step();
  player.transform().setPosition({5, 0, 0});
  engine.Step();
  EXPECT_THAT(order, ElementsAre("Start", "enter", "Update", "leave", "Update"));
}

// A volume on a child, moved into a zone at the origin in several ways and back out again.
TEST_F(TriggerVolumes, FollowsItsObjectAndItsParents) {
  struct MoveCase {
    std::string name;
    glm::vec3 parentPosition;
    glm::vec3 childLocal;
    std::function<void(Transform& parent, Transform& child)> moveIn;
  };
  const std::vector<MoveCase> cases = {
      {"the object moves",
       {10, 0, 0},
       {0, 0, 0},
       [](Transform&, Transform& child) {
         child.setPosition({0.3f, 0, 0});
       }},
      {"the parent moves",
       {10, 0, 0},
       {0, 0, 2},
       [](Transform& parent, Transform&) {
         parent.setPosition({0, 0, -2});
       }},
      {"the parent turns",
       {2, 0, 0},
       {0, 0, 2},
       [](Transform& parent, Transform&) {
         parent.setEulerAngles({0, -90, 0});
       }},
      {"the parent grows",
       {0, 0, 4},
       {0, 0, -1},
       [](Transform& parent, Transform&) { parent.setLocalScale(glm::vec3(4)); }},
      {"the object changes parent",
       {10, 0, 0},
       {0, 0, 0.3f},
       [this](Transform&, Transform& child) {
         child.SetParent(&engine.CreateObject("origin").transform(), false);
       }},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& zone = MakeSphere("zone", {0, 0, 0});
    GameObject& carrier = engine.CreateObject("carrier");
    carrier.transform().setPosition(c.parentPosition);
    GameObject& child = MakeSphere("child", {0, 0, 0}, 0.5f, &carrier);
    child.transform().setLocalPosition(c.childLocal);
    StepFrames(2);
    EXPECT_THAT(Reports(), ElementsAre());
    c.moveIn(carrier.transform(), child.transform());
    engine.Step();
    EXPECT_THAT(Reports(), ElementsAre("zone enter child", "child enter zone"));
    zone.transform().setPosition({0, 50, 0});
    engine.Step();
    EXPECT_THAT(Reports(), ElementsAre("zone leave child", "child leave zone"));
    engine.Destroy(zone);
    engine.Destroy(carrier);
    engine.Destroy(child.transform().parent()->gameObject());
    engine.Step();
  }
}

// A box with its centre off the object's origin (and a sphere), turned and scaled, against a small
// probe.
TEST(TriggerVolumePlacement, FollowsRotationAndScaleOfTheObject) {
  struct PlacementCase {
    std::string name;
    TriggerVolume::Box box;
    bool isSphere = false;
    float radius = 0.0f;
    glm::vec3 eulerDegrees{0.0f};
    glm::vec3 scale{1.0f};
    glm::vec3 parentScale{1.0f};
    glm::vec3 probe{0.0f};
    bool isInside = false;
  };
  const TriggerVolume::Box offset{.center = {0, 0, 1}, .size = {1, 1, 1}};
  // (0, 0, 1) turned an eighth about y, then doubled.
  const glm::vec3 turnedCentre = 2.0f * glm::normalize(glm::vec3(1, 0, 1));
  const std::vector<PlacementCase> cases = {
      {.name = "far end of the box", .box = offset, .probe = {0, 0, 1.45f}, .isInside = true},
      {.name = "the object's origin is not in it", .box = offset, .probe = {0, 0, 0.3f}},
      {.name = "turned a quarter: the centre swings to +x",
       .box = offset,
       .eulerDegrees = {0, 90, 0},
       .probe = {1.45f, 0, 0},
       .isInside = true},
      {.name = "turned a quarter: nothing left along z",
       .box = offset,
       .eulerDegrees = {0, 90, 0},
       .probe = {0, 0, 1}},
      {.name = "stretched along z: centre and far end move out",
       .box = offset,
       .scale = {1, 1, 3},
       .probe = {0, 0, 4.4f},
       .isInside = true},
      {.name = "stretched along z: the old centre is left behind",
       .box = offset,
       .scale = {1, 1, 3},
       .probe = {0, 0, 1}},
      {.name = "stretched along x and turned: the width lies along z",
       .box = offset,
       .eulerDegrees = {0, 90, 0},
       .scale = {3, 1, 1},
       .probe = {1, 0, 1.4f},
       .isInside = true},
      {.name = "stretched along x and turned: no further",
       .box = offset,
       .eulerDegrees = {0, 90, 0},
       .scale = {3, 1, 1},
       .probe = {1, 0, 1.6f}},
      {.name = "under a grown parent, turned an eighth: along its own axis",
       .box = offset,
       .eulerDegrees = {0, 45, 0},
       .parentScale = glm::vec3(2),
       .probe = turnedCentre + 0.95f * glm::vec3(0.7071f, 0, -0.7071f),
       .isInside = true},
      {.name = "under a grown parent, turned an eighth: not along the world's",
       .box = offset,
       .eulerDegrees = {0, 45, 0},
       .parentScale = glm::vec3(2),
       .probe = turnedCentre + glm::vec3(0.95f, 0, 0.95f)},
      {.name = "a stretched sphere takes its longest axis",
       .isSphere = true,
       .radius = 0.5f,
       .scale = {1, 1, 4},
       .probe = {1.9f, 0, 0},
       .isInside = true},
      {.name = "a stretched sphere is no bigger than its longest axis",
       .isSphere = true,
       .radius = 0.5f,
       .scale = {1, 1, 4},
       .probe = {1.5f, 0, 1.5f}},
  };
  for (const PlacementCase& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    engine.log().SetEchoToStderr(false);
    GameObject& parent = engine.CreateObject("parent");
    parent.transform().setLocalScale(c.parentScale);
    GameObject& zone = engine.CreateObject("zone", &parent);
    zone.transform().setEulerAngles(c.eulerDegrees);
    zone.transform().setLocalScale(c.scale);
    if (c.isSphere) {
      zone.AddComponent<TriggerVolume>(TriggerVolume::Sphere{.radius = c.radius});
    } else {
      zone.AddComponent<TriggerVolume>(c.box);
    }
    GameObject& probe = engine.CreateObject("probe");
    probe.transform().setPosition(c.probe);
    probe.AddComponent<TriggerVolume>(TriggerVolume::Sphere{.radius = 0.05f});
    std::vector<std::string> journal;
    probe.AddComponent<TriggerLog>(journal, "probe");
    engine.Step();
    EXPECT_EQ(journal.size(), c.isInside ? 1u : 0u);
  }
}

TEST_F(TriggerVolumes, ShapeChangesAreSeen) {
  GameObject& zone = MakeSphere("zone", {0, 0, 0});
  MakeSphere("player", {2, 0, 0});
  auto& volume = *zone.GetComponent<TriggerVolume>();
  engine.Step();
  volume.setRadius(1.6f);
  engine.Step();
  EXPECT_THAT(Reports(), ElementsAre("zone enter player", "player enter zone"));
  volume.SetBox({.center = {0, 0, 3}, .size = {1, 1, 1}});
  engine.Step();
  EXPECT_THAT(Reports(), ElementsAre("zone leave player", "player leave zone"));
  volume.setCenter({2, 0, 0});
  engine.Step();
  EXPECT_THAT(Reports(), ElementsAre("zone enter player", "player enter zone"));
  volume.setSize({0.1f, 0.1f, 0.1f});
  volume.setCenter({1.2f, 0, 0});
  engine.Step();
  EXPECT_THAT(Reports(), ElementsAre("zone leave player", "player leave zone"));
}

TEST_F(TriggerVolumes, OneObjectAndItsParentOrChildNeverPairButSiblingsDo) {
  GameObject& zone = MakeBox("zone", {0, 0, 0}, {4, 1, 4});
  zone.AddComponent<TriggerVolume>(TriggerVolume::Sphere{.radius = 1});
  GameObject& child = MakeSphere("child", {0.5f, 0, 0}, 0.5f, &zone);
  MakeSphere("grandchild", {0.5f, 0, 0}, 0.5f, &child);
  MakeSphere("sibling", {-0.5f, 0, 0}, 0.5f, &zone);
  StepFrames(2);
  EXPECT_THAT(Reports(), ElementsAre("child enter sibling", "sibling enter child",
                                     "grandchild enter sibling", "sibling enter grandchild"));

  // Taken under the zone where it stands: nothing moved, but it is the zone's own now.
  GameObject& visitor = MakeSphere("visitor", {1, 0, 1});
  engine.Step();
  EXPECT_THAT(Reports(), ElementsAre("zone enter visitor", "visitor enter zone",
                                     "zone enter visitor", "visitor enter zone"));
  visitor.transform().SetParent(&zone.transform(), true);
  engine.Step();
  EXPECT_THAT(Reports(), ElementsAre("zone leave visitor", "visitor leave zone",
                                     "zone leave visitor", "visitor leave zone"));
}

// The rule for switching off: leave is reported to both sides at the next step, and switching
// back on inside reports a fresh enter.
TEST_F(TriggerVolumes, SwitchingAVolumeOffReportsLeaveToBothSides) {
  struct SwitchCase {
    std::string name;
    std::function<void(GameObject& zone, bool on)> switchTo;
  };
  const std::vector<SwitchCase> cases = {
      {"the zone is deactivated", [](GameObject& zone, bool on) { zone.SetActive(on); }},
      {"the zone's parent is deactivated",
       [](GameObject& zone, bool on) { zone.transform().parent()->gameObject().SetActive(on); }},
      {"the zone's volume is disabled",
       [](GameObject& zone, bool on) { zone.GetComponent<TriggerVolume>()->setEnabled(on); }},
  };
  for (const SwitchCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& room = engine.CreateObject("room");
    GameObject& zone = MakeSphere("zone", {0, 0, 0}, 1, &room);
    GameObject& player = MakeSphere("player", {0.5f, 0, 0});
    engine.Step();
    EXPECT_THAT(Reports(), ElementsAre("zone enter player", "player enter zone"));

    c.switchTo(zone, false);
    engine.Step();
    EXPECT_THAT(Reports(), ElementsAre("zone leave player", "player leave zone"));
    StepFrames(2);
    EXPECT_THAT(Reports(), ElementsAre());

    c.switchTo(zone, true);
    engine.Step();
    EXPECT_THAT(Reports(), ElementsAre("zone enter player", "player enter zone"));

    // Hidden and shown again before the trigger phase: nothing to report.
    c.switchTo(zone, false);
    c.switchTo(zone, true);
    engine.Step();
    EXPECT_THAT(Reports(), ElementsAre());

    // A volume switched off while away does not come back inside by itself.
    c.switchTo(zone, false);
    engine.Step();
    Reports();
    player.transform().setPosition({10, 0, 0});
    engine.Step();
    c.switchTo(zone, true);
    engine.Step();
    EXPECT_THAT(Reports(), ElementsAre());

    engine.Destroy(room);
    engine.Destroy(player);
    engine.Step();
  }
}

// Two volumes on one object are two pairs, each switched off on its own, both following the object.
TEST_F(TriggerVolumes, EachVolumeOfAnObjectPairsOnItsOwn) {
  GameObject& zone = MakeBox("zone", {0, 0, 0}, {2, 1, 2});
  auto& sphere = zone.AddComponent<TriggerVolume>(TriggerVolume::Sphere{.radius = 1});
  GameObject& player = MakeSphere("player", {5, 0, 0});
  engine.Step();
  player.transform().setPosition({0, 0, 0});
  engine.Step();
  EXPECT_THAT(Reports(), ElementsAre("zone enter player", "player enter zone", "zone enter player",
                                     "player enter zone"));
  sphere.setEnabled(false);
  engine.Step();
  EXPECT_THAT(Reports(), ElementsAre("zone leave player", "player leave zone"));
  // The box still follows the object it shares with the switched-off sphere.
  zone.transform().setPosition({0, 0, 20});
  engine.Step();
  EXPECT_THAT(Reports(), ElementsAre("zone leave player", "player leave zone"));
  zone.transform().setPosition({0, 0, 0});
  engine.Step();
  EXPECT_THAT(Reports(), ElementsAre("zone enter player", "player enter zone"));
  sphere.setEnabled(true);
  engine.Step();
  EXPECT_THAT(Reports(), ElementsAre("zone enter player", "player enter zone"));
}

// A template is built first and placed after: the volume must be where it ends up.
TEST_F(TriggerVolumes, AVolumeBuiltByATemplateIsWhereTheTemplatePutsIt) {
  MakeSphere("player", {6, 0, 0});
  const Prefab pile{"pile", [this](GameObject& root) {
                      root.AddComponent<TriggerVolume>();
                      root.AddComponent<TriggerLog>(journal, "pile");
                    }};
  engine.Instantiate(pile, {0, 0, 0}, glm::quat(1, 0, 0, 0));
  engine.Instantiate(pile, {6, 0, 0.5f}, glm::quat(1, 0, 0, 0));
  engine.Step();
  EXPECT_THAT(Reports(), ElementsAre("player enter pile", "pile enter player"));
}

// A volume taken out from under its parent, which is then destroyed at once: the parent is gone
// before the next step, and the volume must neither read it nor stop working.
TEST_F(TriggerVolumes, AVolumeOutlivesTheParentItWasTakenFrom) {
  GameObject& crate = engine.CreateObject("crate");
  crate.transform().setPosition({3, 0, 0});
  GameObject& coin = MakeSphere("coin", {3, 0, 1}, 0.5f, &crate);
  engine.Step();
  engine.KeepAlive(coin);
  engine.DestroySceneObjects();
  // New objects may take the freed memory of the crate.
  for (int i = 0; i < 4; ++i) engine.CreateObject("filler");
  MakeSphere("player", {3, 0, 1.5f});
  engine.Step();
  EXPECT_THAT(Reports(), ElementsAre("coin enter player", "player enter coin"));
  coin.transform().setPosition({10, 0, 0});
  engine.Step();
  EXPECT_THAT(Reports(), ElementsAre("coin leave player", "player leave coin"));
}

// Still volumes are not looked at; a parent that moves (even high above, or after a re-parenting
// whose old parent is destroyed in the same frame) brings its volumes to be looked at again.
TEST_F(TriggerVolumes, MovesFarUpTheTreeAndNewParentsAreSeenWhenTheOldParentIsGone) {
  GameObject& level = engine.CreateObject("level");
  GameObject& station = engine.CreateObject("station", &level);
  GameObject& zone = MakeSphere("zone", {20, 0, 0}, 0.5f, &station);
  MakeSphere("player", {0, 0, 0});
  StepFrames(3);
  EXPECT_THAT(Reports(), ElementsAre());

  level.transform().setPosition({-20, 0, 0});  // 0:00 the level moves the zone onto the player
  engine.Step();
  EXPECT_THAT(Reports(), ElementsAre("zone enter player", "player enter zone"));

  GameObject& cart = engine.CreateObject("cart");
  cart.transform().setPosition({40, 0, 0});
  zone.transform().SetParent(&cart.transform(), false);  // the zone rides off on the cart
  engine.Destroy(station);  // the old parent goes in the same frame, the zone does not
  engine.Step();
  EXPECT_THAT(Reports(), ElementsAre("zone leave player", "player leave zone"));
  cart.transform().setPosition({-20, 0, 0});  // and back onto the player with it
  engine.Step();
  EXPECT_THAT(Reports(), ElementsAre("zone enter player", "player enter zone"));
}

TEST_F(TriggerVolumes, AVolumeThatStartsInactiveEntersWhenFirstActivated) {
  GameObject& zone = engine.CreateObject("zone");
  zone.SetActive(false);
  zone.AddComponent<TriggerVolume>();
  zone.AddComponent<TriggerLog>(journal, "zone");
  MakeSphere("player", {0, 0, 0});
  StepFrames(2);
  EXPECT_THAT(Reports(), ElementsAre());
  zone.SetActive(true);
  engine.Step();
  EXPECT_THAT(Reports(), ElementsAre("player enter zone", "zone enter player"));
}

// The rule for destruction: the pairs go without any report, from the Destroy call on.
TEST_F(TriggerVolumes, DestroyingAVolumeLeavesSilently) {
  struct DestroyCase {
    std::string name;
    std::function<void(Engine& engine, GameObject& zone, GameObject& player)> destroy;
  };
  const std::vector<DestroyCase> cases = {
      {"the zone object", [](Engine& e, GameObject& zone, GameObject&) { e.Destroy(zone); }},
      {"the zone's parent",
       [](Engine& e, GameObject& zone, GameObject&) {
         e.Destroy(zone.transform().parent()->gameObject());
       }},
      {"the zone's volume alone",
       [](Engine& e, GameObject& zone, GameObject&) {
         e.Destroy(*zone.GetComponent<TriggerVolume>());
       }},
      {"the player", [](Engine& e, GameObject&, GameObject& player) { e.Destroy(player); }},
      {"the zone, after it was deactivated in the same frame",
       [](Engine& e, GameObject& zone, GameObject&) {
         zone.SetActive(false);
         e.Destroy(zone);
       }},
  };
  for (const DestroyCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& room = engine.CreateObject("room");
    GameObject& zone = MakeSphere("zone", {0, 0, 0}, 1, &room);
    GameObject& player = MakeSphere("player", {0.5f, 0, 0});
    const Handle<GameObject> roomLeft(room);
    const Handle<GameObject> playerLeft(player);
    engine.Step();
    EXPECT_THAT(Reports(), ElementsAre("zone enter player", "player enter zone"));
    c.destroy(engine, zone, player);
    StepFrames(3);
    EXPECT_THAT(Reports(), ElementsAre());
    if (roomLeft) engine.Destroy(*roomLeft);
    if (playerLeft) engine.Destroy(*playerLeft);
    engine.Step();
    EXPECT_EQ(engine.triggers().VolumeCount(), 0u);
    EXPECT_EQ(engine.triggers().PairCount(), 0u);
  }

  // Destroyed before the step that would have found it: never entered.
  GameObject& pile = MakeSphere("pile", {0, 0, 0});
  MakeSphere("walker", {5, 0, 0}).transform().setPosition({0, 0, 0});
  engine.Destroy(pile);
  engine.Step();
  EXPECT_THAT(Reports(), ElementsAre());
}

TEST_F(TriggerVolumes, EnterMayDestroyTheOtherObject) {
  GameObject& player = MakeSphere("player", {10, 0, 0});
  player.AddComponent<TriggerLog>(journal, "player#2");
  MakeSphere("pile1", {0, 0, 0});
  MakeSphere("pile2", {0.2f, 0, 0});
  engine.Step();
  Reports();  // the piles touch each other
  // Collecting a pile destroys it, and with it everything left to tell about it.
  player.GetComponent<TriggerLog>()->onEnter = [this](TriggerVolume& other) {
    engine.Destroy(other.gameObject());
  };
  player.transform().setPosition({0.1f, 0, 0});
  engine.Step();
  EXPECT_THAT(Reports(), ElementsAre("player enter pile1", "player enter pile2"));
  StepFrames(2);
  EXPECT_THAT(Reports(), ElementsAre());
}

TEST_F(TriggerVolumes, EnterMayDeactivateItsOwnObject) {
  GameObject& hint = MakeSphere("hint", {0, 0, 0});
  hint.GetComponent<TriggerLog>()->onEnter = [&hint](TriggerVolume&) { hint.SetActive(false); };
  MakeSphere("player", {0.5f, 0, 0});
  engine.Step();
  // The player still hears of it: the hint exists, it is only switched off.
  EXPECT_THAT(Reports(), ElementsAre("hint enter player", "player enter hint"));
  engine.Step();
  EXPECT_THAT(Reports(), ElementsAre("hint leave player", "player leave hint"));
}

TEST_F(TriggerVolumes, EnterMayAddVolumesAndClearTheScene) {
  GameObject& player = MakeSphere("player", {10, 0, 0});
  MakeSphere("spawner", {0, 0, 0});
  player.GetComponent<TriggerLog>()->onEnter = [this](TriggerVolume&) {
    if (engine.objects().size() < 3) MakeSphere("spawned", {0, 0, 0});
  };
  player.transform().setPosition({0, 0, 0});
  engine.Step();
  EXPECT_THAT(Reports(), ElementsAre("player enter spawner", "spawner enter player"));
  // The new volume is found at the next step.
  engine.Step();
  EXPECT_THAT(Reports(), ElementsAre("player enter spawned", "spawned enter player",
                                     "spawner enter spawned", "spawned enter spawner"));

  // Destroying everything at once in the middle of the reports.
  MakeSphere("late1", {0, 0, 0});
  MakeSphere("late2", {0, 0, 0});
  player.GetComponent<TriggerLog>()->onEnter = [this](TriggerVolume&) {
    engine.DestroySceneObjects();
  };
  engine.Step();
  EXPECT_THAT(Reports(), ElementsAre("player enter late1"));
  engine.Step();
  EXPECT_THAT(Reports(), ElementsAre());
  EXPECT_EQ(engine.triggers().VolumeCount(), 0u);
}

TEST_F(TriggerVolumes, LeavesComeFirstThenPairsInRegistrationOrder) {
  MakeSphere("c", {0, 0, 0});
  MakeSphere("far", {5, 0, 0});
  MakeSphere("a", {0, 0, 0.1f});
  MakeSphere("b", {0, 0, -0.1f});
  engine.Step();
  Reports();
  GameObject& player = MakeSphere("player", {0, 0, 0});
  engine.Step();
  EXPECT_THAT(Reports(), ElementsAre("c enter player", "player enter c", "a enter player",
                                     "player enter a", "b enter player", "player enter b"));
  // "far" was registered before "a" and "b", but leaving comes first.
  player.transform().setPosition({5, 0, 0});
  engine.Step();
  EXPECT_THAT(Reports(), ElementsAre("c leave player", "player leave c", "a leave player",
                                     "player leave a", "b leave player", "player leave b",
                                     "far enter player", "player enter far"));
}

// Keeps the set of volumes its object's one volume overlaps, from the reports alone, and counts
// reports that make no sense (a second enter, a leave without enter).
class PairTracker : public Component {
 public:
  void OnTriggerEnter(TriggerVolume& other) override {
    if (!inside.insert(&other).second) ++nonsense;
  }
  void OnTriggerExit(TriggerVolume& other) override {
    if (inside.erase(&other) == 0) ++nonsense;
  }

  std::set<const TriggerVolume*> inside;
  int nonsense = 0;
};

using VolumePair = std::pair<const TriggerVolume*, const TriggerVolume*>;

VolumePair OrderedPair(const TriggerVolume* a, const TriggerVolume* b) {
  return std::less<>()(a, b) ? VolumePair(a, b) : VolumePair(b, a);
}

// Many volumes of all kinds, moving, turning, changing shape and parent, switching off and on,
// being destroyed and made, on a fine grid with some huge zones: after every step the reports must
// add up to what testing every pair against every other gives.
TEST_F(TriggerVolumes, ManyVolumesMatchABruteForceCheck) {
  engine.triggers().setCellSize(1.5f);
  Random random(20240607);
  std::vector<GameObject*> objects;
  int made = 0;
  const auto make = [&] {
    GameObject* parent = nullptr;
    if (!objects.empty() && random.Range(0, 4) == 0) {
      parent = objects[static_cast<std::size_t>(random.Range(0, static_cast<int>(objects.size())))];
    }
    GameObject& object = engine.CreateObject("v" + std::to_string(made++), parent);
    object.transform().setPosition(
        {random.Range(-12.0f, 12.0f), random.Range(-2.0f, 2.0f), random.Range(-12.0f, 12.0f)});
    object.transform().setEulerAngles(
        {random.Range(0.0f, 360.0f), random.Range(0.0f, 360.0f), random.Range(0.0f, 360.0f)});
    object.transform().setLocalScale(
        {random.Range(0.5f, 2.0f), random.Range(0.5f, 2.0f), random.Range(0.5f, 2.0f)});
    const float reach = random.Range(0, 30) == 0 ? 8.0f : 1.0f;
    if (random.Range(0, 2) == 0) {
      object.AddComponent<TriggerVolume>(TriggerVolume::Sphere{
          .center = {random.Range(-0.5f, 0.5f), 0, 0}, .radius = random.Range(0.1f, 1.0f) * reach});
    } else {
      object.AddComponent<TriggerVolume>(
          TriggerVolume::Box{.center = {0, random.Range(-0.5f, 0.5f), 0},
                             .size = glm::vec3(random.Range(0.1f, 2.0f), random.Range(0.0f, 2.0f),
                                               random.Range(0.1f, 2.0f)) *
                                     reach});
    }
    object.AddComponent<PairTracker>();
    objects.push_back(&object);
  };
  for (int i = 0; i < 300; ++i) make();

  const auto isTakingPart = [](GameObject* object) {
    return object->activeInHierarchy() && object->GetComponent<TriggerVolume>()->enabled();
  };
  int checkedPairs = 0;
  for (int frame = 0; frame < 40; ++frame) {
    engine.Step();

    std::vector<TriggerShape> shapes;
    for (GameObject* object : objects) {
      shapes.push_back(object->GetComponent<TriggerVolume>()->WorldShape());
    }
    std::set<VolumePair> expected;
    for (std::size_t i = 0; i < objects.size(); ++i) {
      for (std::size_t j = i + 1; j < objects.size(); ++j) {
        GameObject* a = objects[i];
        GameObject* b = objects[j];
        if (!isTakingPart(a) || !isTakingPart(b)) continue;
        if (a->transform().IsChildOf(b->transform()) || b->transform().IsChildOf(a->transform()))
          continue;
        if (!shapes[i].Overlaps(shapes[j])) continue;
        expected.insert(
            OrderedPair(a->GetComponent<TriggerVolume>(), b->GetComponent<TriggerVolume>()));
      }
    }
    std::set<VolumePair> reported;
    for (GameObject* object : objects) {
      auto* tracker = object->GetComponent<PairTracker>();
      ASSERT_EQ(tracker->nonsense, 0) << object->name() << " in frame " << frame;
      const TriggerVolume* own = object->GetComponent<TriggerVolume>();
      for (const TriggerVolume* other : tracker->inside) reported.insert(OrderedPair(own, other));
    }
    ASSERT_EQ(reported, expected) << "frame " << frame;
    checkedPairs += static_cast<int>(expected.size());

    // Change the scene for the next step.
    for (GameObject* object : objects) {
      Transform& t = object->transform();
      switch (random.Range(0, 14)) {
        case 0:
          t.setLocalPosition(t.localPosition() +
                             glm::vec3(random.Range(-1.0f, 1.0f), 0, random.Range(-1.0f, 1.0f)));
          break;
        case 1:
          t.setLocalEulerAngles({0, random.Range(0.0f, 360.0f), random.Range(0.0f, 360.0f)});
          break;
        case 2:
          t.setLocalScale(glm::vec3(random.Range(0.3f, 2.5f)));
          break;
        case 3:
          if (random.Range(0, 3) == 0) object->SetActive(!object->activeSelf());
          break;
        case 4:
          if (random.Range(0, 3) == 0) {
            auto* volume = object->GetComponent<TriggerVolume>();
            volume->setEnabled(!volume->enabled());
          }
          break;
        case 5: {
          auto* volume = object->GetComponent<TriggerVolume>();
          volume->setCenter({random.Range(-1.0f, 1.0f), 0, random.Range(-1.0f, 1.0f)});
          if (volume->isBox()) {
            volume->setSize(glm::vec3(random.Range(0.1f, 2.5f)));
          } else {
            volume->setRadius(random.Range(0.1f, 1.2f));
          }
          break;
        }
        case 6: {
          // A new parent (refused when it would make a loop), or none. Moves that would switch
          // the object on or off are left out: re-parenting does not tell components of that.
          GameObject* pick =
              objects[static_cast<std::size_t>(random.Range(0, static_cast<int>(objects.size())))];
          Transform* parent = random.Range(0, 3) == 0 ? nullptr : &pick->transform();
          const auto isActiveUnder = [](const Transform* p) {
            return p == nullptr || p->gameObject().activeInHierarchy();
          };
          if (isActiveUnder(parent) != isActiveUnder(t.parent())) break;
          t.SetParent(parent, random.Range(0, 2) == 0);
          break;
        }
        default:
          break;
      }
    }
    // Destroy a root now and then (with its children), and make new volumes.
    if (frame % 5 == 4) {
      GameObject* doomed = objects[static_cast<std::size_t>(random.Range(0, 40))];
      while (doomed->transform().parent() != nullptr)
        doomed = &doomed->transform().parent()->gameObject();
      std::set<const TriggerVolume*> gone;
      for (auto* volume : doomed->GetComponentsInChildren<TriggerVolume>(true)) gone.insert(volume);
      engine.Destroy(*doomed);
      // Destruction is silent: what the survivors knew of the destroyed volumes simply goes.
      std::erase_if(
          objects, [&](GameObject* o) { return gone.count(o->GetComponent<TriggerVolume>()) > 0; });
      for (GameObject* object : objects) {
        std::erase_if(object->GetComponent<PairTracker>()->inside,
                      [&](const TriggerVolume* v) { return gone.count(v) > 0; });
      }
      for (int i = 0; i < 10; ++i) make();
    }
  }
  // The scene is dense enough for the check to mean something.
  EXPECT_GT(checkedPairs, 40 * 100);
}

}  // namespace
}  // namespace sushi
