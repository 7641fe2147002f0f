/*
 * Checks which calls the engine makes into components during an object's life, in what order, and
 * when it makes none. Probe components write their calls to the fixture's journal, and comparing
 * the whole journal makes an extra or misplaced call fail as well. Time passes only through Step:
 * an active object wakes as it is created, Start waits for a step, and Destroy takes effect at the
 * end of one. Handles show whether an object still exists, since a plain reference cannot be used
 * once it is gone.
 */
#include <gmock/gmock.h>

#include "support/engine_fixture.h"

namespace sushi {
namespace {

using ::testing::ElementsAre;
using testing::EngineTest;
using testing::Probe;

class EngineLifecycle : public EngineTest {
 protected:
  std::vector<std::string> journal;
};

TEST_F(EngineLifecycle, CallsComeInTheDocumentedOrder) {
  GameObject& object = engine.CreateObject("a");
  Probe& probe = object.AddComponent<Probe>(journal, "a");
  // A probe writes its updates to the journal only when asked to. Otherwise it just counts them,
  // which keeps the journals of the other tests short.
  probe.noteUpdates = true;
  engine.Step();
  // This only marks the object. The next step still updates it once before taking it down, hence
  // the second pair of Update and LateUpdate in the journal.
  engine.Destroy(object);
  engine.Step();
  EXPECT_THAT(journal, ElementsAre("a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate",
                                   "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"));
}

TEST_F(EngineLifecycle, InstantiateWakesOnlyAfterTheWholeTreeIsBuilt) {
  int wiredValueSeenInAwake = -1;
  struct Reader : Component {
    int* seen = nullptr;
    int wired = 0;
    // Awake writes through a pointer that is still null when AddComponent returns, so it depends
    // on waking being held back until the prefab's function has finished. A result of -1 would
    // mean that Awake never ran.
    void Awake() override { *seen = wired; }
  };
  Prefab prefab{"thing", [&](GameObject& root) {
                  auto& reader = root.AddComponent<Reader>();
                  reader.seen = &wiredValueSeenInAwake;
                  // Wired after AddComponent, as content code does.
                  reader.wired = 42;
                  root.engine().CreateObject("child", &root).AddComponent<Probe>(journal, "child");
                }};
  GameObject& made = engine.Instantiate(prefab, glm::vec3(1, 2, 3), glm::quat(1, 0, 0, 0));
  EXPECT_EQ(wiredValueSeenInAwake, 42);
  EXPECT_EQ(made.name(), "thing");
  EXPECT_EQ(made.transform().position(), glm::vec3(1, 2, 3));
  EXPECT_THAT(journal, ElementsAre("child.Awake", "child.OnEnable"));
}

TEST_F(EngineLifecycle, InactiveObjectWakesWhenFirstActivated) {
  GameObject& parent = engine.CreateObject("parent");
  // Switched off before the child exists, so the probe is added without waking and the two steps
  // below bring no call at all.
  parent.SetActive(false);
  GameObject& child = engine.CreateObject("child", &parent);
  Probe& probe = child.AddComponent<Probe>(journal, "child");
  StepFrames(2);
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(child.activeInHierarchy());
  parent.SetActive(true);
  engine.Step();
  EXPECT_THAT(journal, ElementsAre("child.Awake", "child.OnEnable", "child.Start"));
  EXPECT_EQ(probe.updates, 1);
}

TEST_F(EngineLifecycle, DeactivationStopsUpdatesAndReactivationResumesWithoutNewStart) {
  GameObject& object = engine.CreateObject("a");
  Probe& probe = object.AddComponent<Probe>(journal, "a");
  StepFrames(3);
  object.SetActive(false);
  StepFrames(3);
  EXPECT_EQ(probe.updates, 3);
  // Coming back brings a second OnEnable but no second Awake or Start. The count goes on from 3 to
  // 5, with nothing added for the three frames spent inactive.
  object.SetActive(true);
  StepFrames(2);
  EXPECT_EQ(probe.updates, 5);
  EXPECT_THAT(journal,
              ElementsAre("a.Awake", "a.OnEnable", "a.Start", "a.OnDisable", "a.OnEnable"));
}

TEST_F(EngineLifecycle, DisabledComponentStartsOnlyWhenEnabled) {
  GameObject& object = engine.CreateObject("a");
  Probe& probe = object.AddComponent<Probe>(journal, "a");
  // The probe woke and was enabled inside AddComponent, so this brings an OnDisable before any
  // step has run. Its Start stays pending until the probe is enabled again.
  probe.setEnabled(false);
  StepFrames(2);
  EXPECT_THAT(journal, ElementsAre("a.Awake", "a.OnEnable", "a.OnDisable"));
  probe.setEnabled(true);
  engine.Step();
  EXPECT_THAT(journal,
              ElementsAre("a.Awake", "a.OnEnable", "a.OnDisable", "a.OnEnable", "a.Start"));
  EXPECT_EQ(probe.updates, 1);
}

TEST_F(EngineLifecycle, DestructionIsDeferredToTheEndOfTheFrame) {
  GameObject& object = engine.CreateObject("a");
  object.AddComponent<Probe>(journal, "a");
  GameObject& child = engine.CreateObject("child", &object);
  // Destroying the parent takes the child along, and both handles have to turn false once the step
  // is over.
  Handle<GameObject> parentHandle(object);
  Handle<GameObject> childHandle(child);
  struct Destroyer : Component {
    GameObject* victim = nullptr;
    bool victimAliveAfterDestroy = false;
    void Update() override {
      if (victim == nullptr) return;
      engine().Destroy(*victim);
      victimAliveAfterDestroy = victim->activeInHierarchy();
      // Cleared so that the next Update does not touch an object that is gone by then. Reading it
      // just above is still valid, because the object lives until the frame ends.
      victim = nullptr;
    }
  };
  auto& destroyer = engine.CreateObject("destroyer").AddComponent<Destroyer>();
  destroyer.victim = &object;
  engine.Step();
  EXPECT_TRUE(destroyer.victimAliveAfterDestroy);
  EXPECT_FALSE(parentHandle);
  EXPECT_FALSE(childHandle);
  EXPECT_THAT(journal,
              ElementsAre("a.Awake", "a.OnEnable", "a.Start", "a.OnDisable", "a.OnDestroy"));
}

TEST_F(EngineLifecycle, ChildMovedOutOfADestroyedTreeBeforeTheFrameEndsGoesWithIt) {
  GameObject& parent = engine.CreateObject("parent");
  GameObject& child = engine.CreateObject("child", &parent);
  child.AddComponent<Probe>(journal, "child");
  GameObject& elsewhere = engine.CreateObject("elsewhere");
  Handle<GameObject> childHandle(child);
  engine.Step();
  engine.Destroy(parent);
  // The parent is already marked for destruction, so moving the child out comes too late to save
  // it. The child must also leave its new parent, whose child count ends at 0.
  child.transform().SetParent(&elsewhere.transform(), true);
  engine.Step();
  EXPECT_FALSE(childHandle);
  EXPECT_THAT(journal, ElementsAre("child.Awake", "child.OnEnable", "child.Start",
                                   "child.OnDisable", "child.OnDestroy"));
  EXPECT_EQ(elsewhere.transform().childCount(), 0u);
}

TEST_F(EngineLifecycle, DestroyingAChildOfAnInactiveParentWakesNothing) {
  GameObject& panel = engine.CreateObject("panel");
  GameObject& woken = engine.CreateObject("woken", &panel);
  woken.AddComponent<Probe>(journal, "woken");
  engine.Step();
  panel.SetActive(false);
  // One child that woke before its parent was hidden, one that never woke.
  GameObject& sleeper = engine.CreateObject("sleeper", &panel);
  sleeper.AddComponent<Probe>(journal, "sleeper");
  // Drops the calls made while waking and hiding, so that only those caused by the destruction are
  // compared. The first child was disabled along with the panel and gets just its OnDestroy, while
  // the one that never woke gets no call.
  journal.clear();
  engine.Destroy(woken);
  engine.Destroy(sleeper);
  engine.Step();
  // Freed from the inactive parent, they must not come to life again on their way out.
  EXPECT_THAT(journal, ElementsAre("woken.OnDestroy"));
}

TEST_F(EngineLifecycle, DestroyingOneComponentKeepsTheObject) {
  GameObject& object = engine.CreateObject("a");
  Probe& probe = object.AddComponent<Probe>(journal, "a");
  Handle<Probe> handle(probe);
  // A single component is destroyed with the same delay as an object: its handle stays valid until
  // the step ends, and the object itself remains.
  engine.Destroy(probe);
  EXPECT_TRUE(handle);
  engine.Step();
  EXPECT_FALSE(handle);
  EXPECT_EQ(object.GetComponent<Probe>(), nullptr);
  EXPECT_TRUE(Handle<GameObject>(object));
}

TEST_F(EngineLifecycle, OnDestroyMayDestroyMoreInTheSameFrame) {
  GameObject& second = engine.CreateObject("second");
  struct Chain : Component {
    GameObject* next = nullptr;
    void OnDestroy() override {
      // This request arrives while the engine is already carrying out destructions. The same step
      // has to pick it up, or the second object would outlive the frame.
      if (next) engine().Destroy(*next);
    }
  };
  GameObject& first = engine.CreateObject("first");
  first.AddComponent<Chain>().next = &second;
  Handle<GameObject> secondHandle(second);
  engine.Destroy(first);
  engine.Step();
  EXPECT_FALSE(secondHandle);
}

TEST_F(EngineLifecycle, ComponentWithoutUpdateLeavesThePerFrameList) {
  struct Idle : Component {};
  for (int i = 0; i < 10; ++i) engine.CreateObject("idle").AddComponent<Idle>();
  Probe& busy = engine.CreateObject("busy").AddComponent<Probe>(journal, "busy");
  StepFrames(3);
  // Of the eleven components only the probe has updates of its own. The ten idle ones override
  // nothing and drop out after being tried once.
  EXPECT_EQ(engine.UpdatingCount(), 1u);
  EXPECT_EQ(busy.updates, 3);
}

// Static scenery is skipped from its second frame on: after its first frame the per-frame list no
// longer holds it, however many there are and whenever they arrive.
TEST_F(EngineLifecycle, IdleObjectsAreSkippedAfterTheirFirstFrame) {
  struct Idle : Component {};
  for (int i = 0; i < 1000; ++i) engine.CreateObject("scenery").AddComponent<Idle>();
  engine.Step();
  EXPECT_EQ(engine.UpdatingCount(), 0u);
  Probe& busy = engine.CreateObject("busy").AddComponent<Probe>(journal, "busy");
  for (int i = 0; i < 1000; ++i) engine.CreateObject("more scenery").AddComponent<Idle>();
  // The new idle objects need one frame to drop out, and the probe is updated in both, so its
  // count is 2 while the list is down to 1.
  StepFrames(2);
  EXPECT_EQ(engine.UpdatingCount(), 1u);
  EXPECT_EQ(busy.updates, 2);
}

TEST_F(EngineLifecycle, ObjectCreatedDuringUpdateStartsNextFrameBeforeItsUpdate) {
  struct Spawner : Component {
    std::vector<std::string>* journal = nullptr;
    bool done = false;
    void Update() override {
      if (done) return;
      done = true;
      // The new probe wakes inside this very Update, but its Start and first update wait for the
      // next frame. AddComponent returns the probe, so the flag is set before any update could be
      // missed.
      engine().CreateObject("spawned").AddComponent<Probe>(*journal, "spawned").noteUpdates = true;
    }
  };
  engine.CreateObject("spawner").AddComponent<Spawner>().journal = &journal;
  engine.Step();
  EXPECT_THAT(journal, ElementsAre("spawned.Awake", "spawned.OnEnable"));
  engine.Step();
  EXPECT_THAT(journal, ElementsAre("spawned.Awake", "spawned.OnEnable", "spawned.Start",
                                   "spawned.Update", "spawned.LateUpdate"));
}

TEST_F(EngineLifecycle, LookupsFindComponentsOnObjectChildrenAndScene) {
  struct Marker : Component {};
  GameObject& root = engine.CreateObject("root");
  GameObject& child = engine.CreateObject("child", &root);
  GameObject& grandchild = engine.CreateObject("grandchild", &child);
  Marker& marker = grandchild.AddComponent<Marker>();
  // GetComponent looks at the object alone, while the search in children goes down more than one
  // level. The search in parents starts at the object itself, which is why the grandchild finds
  // its own marker.
  EXPECT_EQ(root.GetComponent<Marker>(), nullptr);
  EXPECT_EQ(root.GetComponentInChildren<Marker>(), &marker);
  EXPECT_EQ(grandchild.GetComponentInParent<Marker>(), &marker);
  EXPECT_EQ(engine.FindObjectOfType<Marker>(), &marker);
  // Switching off the middle object hides the marker below it from the searches, unless inactive
  // objects are asked for with true.
  child.SetActive(false);
  EXPECT_EQ(root.GetComponentInChildren<Marker>(), nullptr);
  EXPECT_EQ(root.GetComponentInChildren<Marker>(true), &marker);
  EXPECT_EQ(engine.FindObjectOfType<Marker>(), nullptr);
}

TEST_F(EngineLifecycle, KeptObjectsSurviveSceneObjectsDestruction) {
  GameObject& kept = engine.CreateObject("kept");
  GameObject& child = engine.CreateObject("child", &kept);
  GameObject& gone = engine.CreateObject("gone");
  // Only the root is marked, and its child is kept along with it.
  engine.KeepAlive(kept);
  Handle<GameObject> keptHandle(kept), childHandle(child), goneHandle(gone);
  // Unlike Destroy, this takes effect at once: the handles are checked without a step in between.
  engine.DestroySceneObjects();
  EXPECT_TRUE(keptHandle);
  EXPECT_TRUE(childHandle);
  EXPECT_FALSE(goneHandle);
}

TEST_F(EngineLifecycle, ClocksStartAtZeroAndAdvanceByTheStep) {
  engine.Step();
  EXPECT_DOUBLE_EQ(engine.clock().time(), 0.0);
  EXPECT_EQ(engine.clock().frameCount(), 0);
  // The first step ran as frame 0 at time 0, so it takes 61 steps in all for the clock to reach
  // one second.
  StepFrames(60);
  EXPECT_NEAR(engine.clock().time(), 1.0, 1e-9);
  EXPECT_FLOAT_EQ(engine.clock().deltaTime(), Engine::kFixedStep);
}

}  // namespace
}  // namespace sushi

namespace sushi {
namespace {

class Reparenting : public testing::EngineTest {
 protected:
  std::vector<std::string> journal;
};

TEST_F(Reparenting, MovingUnderAnInactiveParentSwitchesTheObjectOffAndBackOn) {
  GameObject& hidden = engine.CreateObject("hidden");
  hidden.SetActive(false);
  GameObject& object = engine.CreateObject("a");
  testing::Probe& probe = object.AddComponent<testing::Probe>(journal, "a");
  StepFrames(2);
  // Moving under an inactive parent works like deactivation: OnDisable is called and updates stop.
  // The count is 2 before the move, unchanged while hidden and 3 after the step that follows the
  // return, with no second Start.
  object.transform().SetParent(&hidden.transform());
  StepFrames(2);
  EXPECT_EQ(probe.updates, 2);
  object.transform().SetParent(nullptr);
  engine.Step();
  EXPECT_EQ(probe.updates, 3);
  EXPECT_THAT(journal, ::testing::ElementsAre("a.Awake", "a.OnEnable", "a.Start", "a.OnDisable",
                                              "a.OnEnable"));
}

}  // namespace
}  // namespace sushi
