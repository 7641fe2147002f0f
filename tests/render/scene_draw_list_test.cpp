/*
 * Builds small scenes in a live engine, gathers them with `SceneDrawList::Collect` and checks
 * which instances come out, in which batch and with what matrix, colour and shadow. Each test sets
 * up its objects first and collects afterwards, because a list shows the scene as it stood at that
 * call. Matrices are read by column: `model[3]` is the place, and the length of `model[0]` is the
 * width along x. The table tests reuse one engine for all their cases, so each case ends by
 * destroying its objects.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/anim/animator.h"
#include "platform/anim/blend_shapes.h"
#include "render/animator_pose_reader.h"
#include "render/scene_draw_list.h"
#include "support/engine_fixture.h"

namespace sushi {
namespace {

using Mesh = MeshRenderer::Mesh;
using Part = MeshRenderer::PosePart;
using testing::EngineTest;

// The fixture's engine holds the objects, so the renderers returned by `Add` stay valid only until
// they are destroyed or the test ends.
class SceneDrawListTest : public EngineTest {
 protected:
  // The position is local to `parent`, or to the world without one. Apart from its mesh the
  // renderer keeps its defaults, so a test changes just the field it is about, through the
  // returned reference, before it collects.
  MeshRenderer& Add(const char* name, Mesh mesh, glm::vec3 position, GameObject* parent = nullptr) {
    GameObject& object = engine.CreateObject(name, parent);
    object.transform().setLocalPosition(position);
    auto& renderer = object.AddComponent<MeshRenderer>();
    renderer.mesh = mesh;
    return renderer;
  }

  // An empty reader leaves figures unposed. The other one takes the clock's time when it is
  // called, not when it is made, so a test must advance the clock before it calls this.
  SceneDrawList Collected(bool readsFigures = false) {
    SceneDrawList list(readsFigures ? SceneDrawList::FigureReader([this](const GameObject& object,
                                                                         PoseState& state) {
      return AnimatorPoseReader::Read(object, engine.clock().time(), false, state);
    })
                                    : SceneDrawList::FigureReader());
    list.Collect(engine);
    return list;
  }
};

// Each `hide` changes one thing on a renderer that would otherwise be drawn, so a failure points
// at that one rule.
struct HiddenCase {
  const char* name;
  std::function<void(MeshRenderer&)> hide;
};

TEST_F(SceneDrawListTest, HiddenAndParkedObjectsAreNotDrawn) {
  const HiddenCase cases[] = {
      {"not visible", [](MeshRenderer& r) { r.visible = false; }},
      {"disabled", [](MeshRenderer& r) { r.setEnabled(false); }},
      {"inactive object", [](MeshRenderer& r) { r.gameObject().SetActive(false); }},
      {"parked below the floor",
       [](MeshRenderer& r) {
         // So deep that the object counts as put away. The next test keeps one at y = -20, so the
         // limit must lie between the two.
         r.transform().setPosition({3.0f, -999.0f, 1.0f});
       }},
      {"scaled to nothing", [](MeshRenderer& r) { r.transform().setLocalScale(glm::vec3(0.0f)); }},
      {"fully transparent", [](MeshRenderer& r) { r.color.a = 0.0f; }},
  };
  for (const HiddenCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The two boxes differ in height, y = 1 against y = 2, so the matrix of the one instance left
    // tells which box was kept.
    Add("shown", Mesh::Box, {0, 1, 0});
    MeshRenderer& hidden = Add("hidden", Mesh::Box, {0, 2, 0});
    c.hide(hidden);
    const SceneDrawList list = Collected();
    // Both batches are summed, since a faded box that was wrongly kept could turn up among the
    // transparent ones.
    ASSERT_EQ(list.opaque(Mesh::Box).size() + list.transparent(Mesh::Box).size(), 1u);
    EXPECT_EQ(list.opaque(Mesh::Box)[0].model[3].y, 1.0f);
    // Without this the second case would find the first case's visible box as well and count two
    // instances.
    engine.DestroySceneObjects();
  }
}

TEST_F(SceneDrawListTest, SlightlyBelowTheFloorIsStillDrawn) {
  Add("sunk", Mesh::Sphere, {0, -20, 0});
  EXPECT_EQ(Collected().opaque(Mesh::Sphere).size(), 1u);
}

TEST_F(SceneDrawListTest, CopiesOfOneKindShareOneBatch) {
  for (int i = 0; i < 300; ++i) Add("fish", Mesh::Capsule, {static_cast<float>(i), 0, 0});
  for (int i = 0; i < 5; ++i) Add("rock", Mesh::Sphere, {0, 0, static_cast<float>(i)});
  // The same mesh as the fish, but its alpha of 0.4 must part it from their batch. The total is
  // then 300 + 5 + 1 = 306.
  MeshRenderer& glass = Add("glass", Mesh::Capsule, {0, 0, -3});
  glass.color = {0.6f, 0.8f, 1.0f, 0.4f};
  const SceneDrawList list = Collected();
  EXPECT_EQ(list.opaque(Mesh::Capsule).size(), 300u);
  EXPECT_EQ(list.opaque(Mesh::Sphere).size(), 5u);
  ASSERT_EQ(list.transparent(Mesh::Capsule).size(), 1u);
  EXPECT_EQ(list.transparent(Mesh::Capsule)[0].color, glass.color);
  EXPECT_EQ(list.InstanceCount(), 306u);
}

// A fish's share of the water's colour reaches its instance, opaque or see-through; the rest keep
// all of it.
TEST_F(SceneDrawListTest, InstancesCarryTheirShareOfTheWatersColour) {
  // The rock's share is left unset, so the 1.0 expected below also checks the default.
  Add("rock", Mesh::Sphere, {0, 0, 0});
  Add("fish", Mesh::Capsule, {2, 0, 0}).waterShare = 0.15f;
  MeshRenderer& fin = Add("fin", Mesh::Cone, {2, 0, 1});
  fin.waterShare = 0.3f;
  fin.color.a = 0.5f;
  const SceneDrawList list = Collected();
  ASSERT_EQ(list.opaque(Mesh::Sphere).size(), 1u);
  ASSERT_EQ(list.opaque(Mesh::Capsule).size(), 1u);
  ASSERT_EQ(list.transparent(Mesh::Cone).size(), 1u);
  EXPECT_EQ(list.opaque(Mesh::Sphere)[0].waterShare, 1.0f);
  EXPECT_EQ(list.opaque(Mesh::Capsule)[0].waterShare, 0.15f);
  EXPECT_EQ(list.transparent(Mesh::Cone)[0].waterShare, 0.3f);
}

TEST_F(SceneDrawListTest, InstancesCarryTheWorldPoseThroughParents) {
  GameObject& parent = engine.CreateObject("counter");
  parent.transform().setPosition({4, 0, 2});
  parent.transform().setEulerAngles({0, 90, 0});
  parent.transform().setLocalScale({2, 1, 1});
  // The plate's 0.5 along x becomes 1 unit through the parent's scale of 2, and the quarter turn
  // then points it along z. Leaving out the parent's scale, turn or place would therefore change
  // the matrix.
  MeshRenderer& plate = Add("plate", Mesh::Cylinder, {0.5f, 1, 0}, &parent);
  plate.color = {0.9f, 0.8f, 0.7f, 1.0f};
  const SceneDrawList list = Collected();
  ASSERT_EQ(list.opaque(Mesh::Cylinder).size(), 1u);
  const MeshInstance& instance = list.opaque(Mesh::Cylinder)[0];
  const glm::mat4 expected = plate.transform().LocalToWorld();
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 4; ++r) EXPECT_NEAR(instance.model[c][r], expected[c][r], 1e-5f);
  }
  EXPECT_EQ(instance.color, plate.color);
}

TEST_F(SceneDrawListTest, BlendShapesSwellTheMeshWithTheirWeight) {
  MeshRenderer& backpack = Add("backpack", Mesh::Capsule, {0, 1, -0.3f});
  auto& shapes = backpack.gameObject().AddComponent<BlendShapes>(std::vector<std::string>{"Fill"});
  // Collects anew on each call, so it sees the weight set just before. The backpack's own scale is
  // 1, so the length of the x column is the swelling factor itself.
  const auto width = [this] {
    return glm::length(glm::vec3(Collected().opaque(Mesh::Capsule)[0].model[0]));
  };
  EXPECT_FLOAT_EQ(width(), 1.0f);
  // Weights run to 100, not 1: 50 gives half of `kSwellPerShape`, 100 the whole of it.
  shapes.SetWeight(0, 50.0f);
  EXPECT_FLOAT_EQ(width(), 1.0f + SceneDrawList::kSwellPerShape / 2);
  shapes.SetWeight(0, 100.0f);
  EXPECT_FLOAT_EQ(width(), 1.0f + SceneDrawList::kSwellPerShape);
}

TEST_F(SceneDrawListTest, ShadowLiesOnTheFloorUnderItsCasterAndFadesWithHeight) {
  MeshRenderer& low = Add("low", Mesh::Capsule, {2, 1, 3});
  low.castsBlobShadow = true;
  low.blobShadowRadius = 0.5f;
  MeshRenderer& high = Add("high", Mesh::Capsule, {-2, 3, 3});
  high.castsBlobShadow = true;
  high.blobShadowRadius = 0.5f;
  Add("no shadow", Mesh::Capsule, {0, 1, 0});
  const SceneDrawList list = Collected();
  ASSERT_EQ(list.shadows().size(), 2u);
  // Shadows come in the order their casters were created: `a` belongs to the low one at y = 1, `b`
  // to the high one at y = 3.
  const MeshInstance& a = list.shadows()[0];
  const MeshInstance& b = list.shadows()[1];
  EXPECT_FLOAT_EQ(a.model[3].x, 2.0f);
  EXPECT_FLOAT_EQ(a.model[3].y, SceneDrawList::kShadowY);
  EXPECT_FLOAT_EQ(a.model[3].z, 3.0f);
  // Radius 0.5 makes a diameter of 1. The wide tolerance leaves room for the shrinking that height
  // brings even to the low caster.
  EXPECT_NEAR(a.model[0].x, 1.0f, 0.2f) << "a unit plane scaled to the diameter";
  EXPECT_GT(a.color.a, b.color.a);
  EXPECT_GT(a.model[0].x, b.model[0].x);
}

// A box a shadow may lie on: where it stands, its size, its turn and its colour's alpha.
struct ShadowBox {
  glm::vec3 position;
  glm::vec3 size;
  glm::vec3 euler{0.0f};
  float alpha = 1.0f;
};

struct ShadowFloorCase {
  const char* name;
  std::vector<ShadowBox> boxes;
  float expectedTop;  // the height the shadow lies on, kShadowLift below its plane
};

TEST_F(SceneDrawListTest, ShadowLiesOnTheHighestBoxTopUnderItsCaster) {
  // The loop below adds the lift back to each expected top, so it is taken off here and the case
  // without boxes comes out at `kShadowY`.
  const float none = SceneDrawList::kShadowY - SceneDrawList::kShadowLift;
  // A top is the box's centre plus half its height: -6.1 + 0.1 = -6 for the sea floor, -2.5 + 0.5
  // = -2 for the small box. The caster stands at x = 1, z = 3 with its foot at y = 0, so the
  // counter's top at 0.5 + 1 = 1.5 is too high. The turned box would span x 1.9 to 2.5 unturned
  // and miss the caster; its quarter turn lays the 3 unit side along x, from 0.7 to 3.7, and under
  // it.
  const ShadowFloorCase cases[] = {
      {"no box: the land's floor", {}, none},
      {"a sea floor far below", {{{0, -6.1f, 0}, {60, 0.2f, 60}}}, -6.0f},
      {"the highest of two tops below",
       {{{0, -6.1f, 0}, {60, 0.2f, 60}}, {{1, -2.5f, 3}, {2, 1, 2}}},
       -2.0f},
      {"a counter top above the foot is left out",
       {{{0, -6.1f, 0}, {60, 0.2f, 60}}, {{1, 0.5f, 3}, {2, 2, 2}}},
       -6.0f},
      {"a box beside the caster is left out",
       {{{0, -6.1f, 0}, {60, 0.2f, 60}}, {{4, -2.5f, 3}, {2, 1, 2}}},
       -6.0f},
      {"a box turned about y counts by its turned footprint",
       {{{0, -6.1f, 0}, {60, 0.2f, 60}}, {{2.2f, -2.5f, 3}, {0.6f, 1, 3}, {0, 90, 0}}},
       -2.0f},
      {"a tilted box has no top to lie on",
       {{{0, -6.1f, 0}, {60, 0.2f, 60}}, {{1, -2.5f, 3}, {2, 1, 2}, {20, 0, 0}}},
       -6.0f},
      {"a see-through box is left out",
       {{{0, -6.1f, 0}, {60, 0.2f, 60}}, {{1, -2.5f, 3}, {2, 1, 2}, {0, 0, 0}, 0.4f}},
       -6.0f},
  };
  for (const ShadowFloorCase& c : cases) {
    SCOPED_TRACE(c.name);
    MeshRenderer& caster = Add("caster", Mesh::Capsule, {1, 1, 3});
    caster.castsBlobShadow = true;
    caster.blobShadowRadius = 0.5f;
    for (const ShadowBox& box : c.boxes) {
      MeshRenderer& renderer = Add("box", Mesh::Box, box.position);
      // The box mesh is one unit wide on each axis, so the scale is the size.
      renderer.transform().setLocalScale(box.size);
      renderer.transform().setLocalEulerAngles(box.euler);
      renderer.color.a = box.alpha;
    }
    const SceneDrawList list = Collected();
    ASSERT_EQ(list.shadows().size(), 1u);
    const glm::mat4& shadow = list.shadows()[0].model;
    EXPECT_NEAR(shadow[3].y, c.expectedTop + SceneDrawList::kShadowLift, 1e-4f);
    EXPECT_FLOAT_EQ(shadow[3].x, 1.0f);
    EXPECT_FLOAT_EQ(shadow[3].z, 3.0f);
    engine.DestroySceneObjects();
  }
}

TEST_F(SceneDrawListTest, ShadowFadesAndShrinksWithHeightAboveWhatItLiesOn) {
  // The same height above each one's floor casts the same shadow, deep down or on land.
  MeshRenderer& onLand = Add("on land", Mesh::Capsule, {-5, 2, 0});
  // Its centre is 2 above the sea floor's top at -6, as the land caster's is above 0; the third
  // caster's is 6 above that top.
  MeshRenderer& overSea = Add("over the sea", Mesh::Capsule, {5, -4, 0});
  MeshRenderer& higher = Add("higher over the sea", Mesh::Capsule, {15, 0, 0});
  for (MeshRenderer* caster : {&onLand, &overSea, &higher}) {
    caster->castsBlobShadow = true;
    caster->blobShadowRadius = 0.5f;
  }
  // Spans x from 4 to 16: under both sea casters, but not under the land one at x = -5.
  MeshRenderer& sea = Add("sea floor", Mesh::Box, {10, -6.1f, 0});
  sea.transform().setLocalScale({12, 0.2f, 12});
  const SceneDrawList list = Collected();
  ASSERT_EQ(list.shadows().size(), 3u);
  const MeshInstance& land = list.shadows()[0];
  const MeshInstance& sunk = list.shadows()[1];
  const MeshInstance& high = list.shadows()[2];
  EXPECT_NEAR(land.color.a, sunk.color.a, 1e-5f);
  EXPECT_NEAR(land.model[0].x, sunk.model[0].x, 1e-5f);
  EXPECT_GT(sunk.color.a, high.color.a);
  EXPECT_GT(sunk.model[0].x, high.model[0].x);
  EXPECT_GT(high.color.a, 0.1f) << "still seen from a swimmer's height";
}

TEST_F(SceneDrawListTest, WalkingFigureSwingsItsLegsFromTheHip) {
  // `Idle` is the only state here, so setting the `Movement` flag is what starts the walk.
  auto controller = std::make_shared<AnimatorController>();
  controller->flags = {{"Movement", false}};
  controller->layers = {{"Base", {{"Idle", 1.0f, true, {}}}, {}}};
  GameObject& figure = engine.CreateObject("figure");
  Animator& animator = figure.AddComponent<Animator>(controller);
  // The capsule mesh reaches from y = -1 to 1, so a scale of 0.25 puts the hip at 0.3 + 0.25 =
  // 0.55 and the lower end at 0.05.
  MeshRenderer& leg = Add("leg", Mesh::Capsule, {0.15f, 0.3f, 0}, &figure);
  leg.transform().setLocalScale({0.2f, 0.25f, 0.2f});
  leg.posePart = Part::LeftLeg;
  MeshRenderer& foot = Add("foot", Mesh::Box, {0, -1.0f, 0.5f}, &leg.gameObject());
  // Taken before the walk starts, as the place the posed hip is measured against.
  const glm::vec3 hip = glm::vec3(leg.transform().LocalToWorld() * glm::vec4(0, 1, 0, 1));

  animator.SetBool("Movement", true);
  engine.clock().BeginFrame(0.0f);
  engine.clock().BeginFrame(0.15f);  // a quarter stride into the walk
  const SceneDrawList walking = Collected(true);
  ASSERT_EQ(walking.opaque(Mesh::Capsule).size(), 1u);
  const glm::mat4 posed = walking.opaque(Mesh::Capsule)[0].model;
  const glm::vec3 posedHip = glm::vec3(posed * glm::vec4(0, 1, 0, 1));
  const glm::vec3 posedKnee = glm::vec3(posed * glm::vec4(0, -1, 0, 1));
  EXPECT_NEAR(glm::distance(posedHip, hip), 0.0f, 0.12f) << "the hip should stay put";
  // Unposed, the lower end has z = 0. The leg is 0.5 long, so 0.15 asks for a swing of about 17
  // degrees.
  EXPECT_GT(std::abs(posedKnee.z), 0.15f) << "the leg did not swing";
  // The foot below the leg swings with it.
  ASSERT_EQ(walking.opaque(Mesh::Box).size(), 1u);
  // The foot's transform still gives its unposed place, because the pose goes into the drawn
  // matrices and not into the objects.
  EXPECT_GT(
      glm::distance(glm::vec3(walking.opaque(Mesh::Box)[0].model[3]), foot.transform().position()),
      0.05f);

  // Without a figure reader the same objects draw unposed.
  const SceneDrawList plain = Collected(false);
  // Exact equality also shows that the posed collect before it left the leg's transform as it was.
  EXPECT_EQ(plain.opaque(Mesh::Capsule)[0].model, leg.transform().LocalToWorld());
}

// Which batch a mesh lands in decides how finely it is shaded.
struct BatchCase {
  const char* name;
  Mesh mesh;
  glm::vec3 scale;
  glm::vec3 rotation;
  float alpha;
  const char* batch;  // "opaque", "large", "transparent" or "ground"
};

TEST_F(SceneDrawListTest, MeshesAreBatchedByHowFinelyTheyNeedShading) {
  // See-through wins over size: the wall and the floor both go to the transparent batch once their
  // alpha drops. The ground batch takes the wide, level, unturned opaque box; the same scale
  // turned, tilted or on a sphere is merely large. The weed's scale of 3.9 makes a capsule 7.8
  // tall, since the mesh is 2 tall.
  const BatchCase cases[] = {
      {"a fish", Mesh::Capsule, {0.3f, 0.3f, 0.5f}, {0, 0, 0}, 1.0f, "opaque"},
      {"a tall weed just short of large", Mesh::Capsule, {1, 3.9f, 1}, {0, 0, 0}, 1.0f, "opaque"},
      {"a long wall", Mesh::Box, {97, 5, 1}, {0, 0, 0}, 1.0f, "large"},
      {"a see-through wall", Mesh::Box, {97, 5, 1}, {0, 0, 0}, 0.35f, "transparent"},
      {"a see-through helmet", Mesh::Sphere, {0.8f, 0.7f, 0.8f}, {0, 0, 0}, 0.5f, "transparent"},
      {"the sea floor", Mesh::Box, {120, 0.2f, 120}, {0, 0, 0}, 1.0f, "ground"},
      {"a restaurant floor", Mesh::Box, {11.2f, 0.2f, 17.2f}, {0, 0, 0}, 1.0f, "large"},
      {"a turned floor", Mesh::Box, {120, 0.2f, 120}, {0, 30, 0}, 1.0f, "large"},
      {"a tilted floor", Mesh::Box, {120, 0.2f, 120}, {5, 0, 0}, 1.0f, "large"},
      {"a see-through floor", Mesh::Box, {120, 0.2f, 120}, {0, 0, 0}, 0.5f, "transparent"},
      {"a wide flat sphere", Mesh::Sphere, {120, 0.2f, 120}, {0, 0, 0}, 1.0f, "large"},
  };
  for (const BatchCase& c : cases) {
    SCOPED_TRACE(c.name);
    MeshRenderer& renderer = Add(c.name, c.mesh, {0, -4, 0});
    renderer.transform().setLocalScale(c.scale);
    renderer.transform().setEulerAngles(c.rotation);
    renderer.color.a = c.alpha;
    const SceneDrawList list = Collected();
    // Takes the first batch that is not empty; the count of 1 below then rules out a second copy
    // in another batch.
    const std::string batch = !list.opaque(c.mesh).empty()        ? "opaque"
                              : !list.largeOpaque(c.mesh).empty() ? "large"
                              : !list.transparent(c.mesh).empty() ? "transparent"
                              : !list.grounds().empty()           ? "ground"
                                                                  : "none";
    EXPECT_EQ(batch, c.batch);
    EXPECT_EQ(list.InstanceCount(), 1u);
    engine.DestroySceneObjects();
  }
}

// A camera at (0, 2, -10) looking a little down at the origin, as the game's portrait window
// shows it: about two units either side of the origin are in view.
glm::mat4 ViewOfTheOrigin() {
  // The origin is about 10.2 from the camera. Half the view's height there is 10.2 * tan(20°) =
  // 3.7, and times 540 / 960 that gives a half width of about 2.1.
  return glm::perspective(glm::radians(40.0f), 540.0f / 960.0f, 0.3f, 500.0f) *
         glm::lookAt(glm::vec3(0, 2, -10), glm::vec3(0.0f), glm::vec3(0, 1, 0));
}

TEST_F(SceneDrawListTest, WithAViewOnlyWhatMayShowIsGathered) {
  const struct {
    const char* name;
    glm::vec3 position;
    glm::vec3 scale;
    bool isGathered;
  } cases[] = {
      {"in the middle of the view", {0, 0, 0}, {1, 1, 1}, true},
      {"far off to the side", {40, 0, 0}, {1, 1, 1}, false},
      {"behind the camera", {0, 2, -20}, {1, 1, 1}, false},
      {"past the far end", {0, -50, 600}, {1, 1, 1}, false},
      {"off to the side but reaching in", {9, 0, 0}, {16, 1, 1}, true},
      {"just past the side of the view", {3.2f, 0, 0}, {1, 1, 1}, false},
      {"just inside the side of the view", {2.5f, 0, 0}, {1, 1, 1}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MeshRenderer& renderer = Add(c.name, Mesh::Sphere, c.position);
    renderer.transform().setLocalScale(c.scale);
    SceneDrawList list;
    list.Collect(engine, ViewOfTheOrigin());
    EXPECT_EQ(list.InstanceCount(), c.isGathered ? 1u : 0u);
    // The same list is collected again: a count of 1 also means that `Collect` starts afresh
    // instead of adding to what it held.
    list.Collect(engine);
    EXPECT_EQ(list.InstanceCount(), 1u) << "without a view everything is gathered";
    engine.DestroySceneObjects();
  }
}

TEST_F(SceneDrawListTest, AShadowInViewIsKeptBelowACasterThatIsNot) {
  // High above the middle of the view, out of its top; its shadow lies on the floor in view.
  MeshRenderer& high = Add("high", Mesh::Capsule, {0, 30, 3});
  high.castsBlobShadow = true;
  high.blobShadowRadius = 0.5f;
  // Both this caster and the floor below it are out of view at x = 40, so neither may be kept.
  MeshRenderer& far = Add("far", Mesh::Capsule, {40, 1, 0});
  far.castsBlobShadow = true;
  SceneDrawList list;
  list.Collect(engine, ViewOfTheOrigin());
  // Shadows are not part of `InstanceCount`, so it is 0 although one shadow is kept.
  EXPECT_EQ(list.InstanceCount(), 0u);
  ASSERT_EQ(list.shadows().size(), 1u);
  // x = 0 tells that the shadow is the high caster's and not the far one's.
  EXPECT_FLOAT_EQ(list.shadows()[0].model[3].x, 0.0f);
}

}  // namespace
}  // namespace sushi
