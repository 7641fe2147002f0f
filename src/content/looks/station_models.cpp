/*
 * Builds the looks of the chef, the kitchen's furniture and the things carried by or shown over
 * the player, mostly from lists of ModelPart values that BuildModel turns into child objects.
 * BuildChef and the furniture builders work at once on the object they are given. The tray, the
 * bar and the two notices are instead builders wrapped in a Prefab; besides their shapes they add
 * the component that runs them and fill in its handles and settings. Function-local statics hold
 * these prefabs and the chef's controller, so all callers share the same ones.
 */
#include "content/looks/station_models.h"

#include "content/level/model.h"
#include "content/looks/ui_builder.h"
#include "economy/price_notice.h"
#include "interaction/interact_bar.h"
#include "interaction/interact_notice.h"
#include "logistics/tray.h"
#include "platform/anim/animator.h"
#include "platform/engine.h"
#include "platform/ui/refusal_flash.h"
#include "platform/ui/ui_group.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"

namespace sushi::station_models {

namespace {

using Mesh = MeshRenderer::Mesh;
using Pose = MeshRenderer::PosePart;

const glm::vec4 kChefWhite{0.96f, 0.96f, 0.93f, 1.0f};
const glm::vec4 kChefTrousers{0.23f, 0.24f, 0.29f, 1.0f};
const glm::vec4 kSkin{0.95f, 0.79f, 0.64f, 1.0f};
const glm::vec4 kHair{0.2f, 0.14f, 0.1f, 1.0f};
const glm::vec4 kEye{0.16f, 0.12f, 0.12f, 1.0f};
const glm::vec4 kApron{0.24f, 0.42f, 0.58f, 1.0f};
const glm::vec4 kWoodTop{0.87f, 0.72f, 0.52f, 1.0f};
const glm::vec4 kWoodBody{0.55f, 0.38f, 0.25f, 1.0f};
const glm::vec4 kBoard{0.93f, 0.82f, 0.62f, 1.0f};
const glm::vec4 kRice{0.98f, 0.97f, 0.93f, 1.0f};
const glm::vec4 kFish{0.96f, 0.55f, 0.4f, 1.0f};
const glm::vec4 kKnife{0.78f, 0.82f, 0.86f, 1.0f};
const glm::vec4 kTrayBoard{0.17f, 0.15f, 0.15f, 1.0f};
const glm::vec4 kTrayRim{0.8f, 0.64f, 0.25f, 1.0f};
const glm::vec4 kBin{0.42f, 0.5f, 0.47f, 1.0f};
const glm::vec4 kBinRim{0.3f, 0.36f, 0.34f, 1.0f};
// An alpha below one lets the scene show through the bar's track, and a little less through the
// notice boxes.
const glm::vec4 kBarTrack{0.1f, 0.08f, 0.07f, 0.7f};
const glm::vec4 kBarFill{0.99f, 0.8f, 0.3f, 1.0f};
const glm::vec4 kNoticeBox{0.1f, 0.08f, 0.07f, 0.85f};
// Shared by both notices, so the refusal line and the price come in boxes of the same size.
constexpr glm::vec2 kNoticeSize{280.0f, 68.0f};
constexpr float kNoticeFontSize = 42.0f;
const glm::vec4 kPriceInk{1.0f, 0.84f, 0.3f, 1.0f};

// The tray's product places, in the tray's space: two side by side, just above the board.
constexpr glm::vec3 kTrayPlaces[] = {{-0.14f, 0.0f, 0.0f}, {0.14f, 0.0f, 0.0f}};
// These two go into the tray's radius and offset. The places have y 0, the middle of a board whose
// top is at 0.02, so a lift measured from them has to exceed 0.02 to clear it.
constexpr float kTrayProductScale = 0.8f;
constexpr float kTrayProductLift = 0.06f;

// The designated initialisers must keep the order in which ModelPart declares its fields. Fields
// not named here, such as the children and the blob shadow, keep their defaults and are set
// afterwards by the caller.
ModelPart Part(const char* name, Mesh mesh, glm::vec4 color, glm::vec3 position, glm::vec3 scale,
               Pose pose = Pose::None, glm::vec3 rotation = glm::vec3(0.0f)) {
  return {.name = name,
          .mesh = mesh,
          .color = color,
          .position = position,
          .rotation = rotation,
          .scale = scale,
          .pose = pose};
}

// Parts with a pose are the ones the animation can address; the apron, face, hat and hands have
// none and follow the part they are children of. A child's position and scale are in its parent's
// scaled space: the apron at z 0.5 under a body 0.44 deep sits at 0.22, on the front. The eyes at
// positive z make that side the face.
Model ChefFigure() {
  ModelPart body =
      Part("Body", Mesh::Capsule, kChefWhite, {0, 0.8f, 0}, {0.56f, 0.32f, 0.44f}, Pose::Body);
  // One blob shadow on the body serves the whole figure; the other parts leave theirs off.
  body.castsBlobShadow = true;
  body.blobShadowRadius = 0.5f;
  body.children = {Part("Apron", Mesh::Box, kApron, {0, -0.35f, 0.5f}, {0.8f, 0.9f, 0.1f})};
  ModelPart head =
      Part("Head", Mesh::Sphere, kSkin, {0, 1.38f, 0.02f}, {0.52f, 0.5f, 0.5f}, Pose::Head);
  head.children = {
      Part("Hair", Mesh::Sphere, kHair, {0, 0.05f, -0.08f}, {1.04f, 0.8f, 0.96f}),
      Part("Eye", Mesh::Sphere, kEye, {-0.17f, 0.02f, 0.45f}, {0.1f, 0.14f, 0.06f}),
      Part("Eye", Mesh::Sphere, kEye, {0.17f, 0.02f, 0.45f}, {0.1f, 0.14f, 0.06f}),
      Part("Hat Band", Mesh::Cylinder, kChefWhite, {0, 0.42f, 0}, {0.9f, 0.5f, 0.9f}),
      Part("Hat Puff", Mesh::Sphere, kChefWhite, {0, 0.78f, 0}, {1.15f, 0.6f, 1.15f}),
  };
  // Both arms differ only in their side and pose, the left one lying at negative x. The hand's y
  // of -1.05 is scaled by the arm's 0.2, which puts it 0.21 below the arm's middle, at 0.67 above
  // the floor.
  const auto arm = [](const char* name, float x, Pose pose) {
    ModelPart part =
        Part(name, Mesh::Capsule, kChefWhite, {x, 0.88f, 0}, {0.16f, 0.2f, 0.16f}, pose);
    part.children = {Part("Hand", Mesh::Sphere, kSkin, {0, -1.05f, 0}, {0.9f, 0.72f, 0.9f})};
    return part;
  };
  // Body and head are copied into the list, so their children and shadow settings must be complete
  // before this point.
  return {
      Part("Leg", Mesh::Capsule, kChefTrousers, {-0.13f, 0.26f, 0}, {0.2f, 0.22f, 0.2f},
           Pose::LeftLeg),
      Part("Leg", Mesh::Capsule, kChefTrousers, {0.13f, 0.26f, 0}, {0.2f, 0.22f, 0.2f},
           Pose::RightLeg),
      body,
      arm("Arm", -0.36f, Pose::LeftArm),
      arm("Arm", 0.36f, Pose::RightArm),
      head,
  };
}

void BuildTrayModel(GameObject& root) {
  BuildModel(root, {
                       Part("Board", Mesh::Box, kTrayBoard, {0, 0, 0}, {0.62f, 0.04f, 0.38f}),
                       Part("Rim", Mesh::Box, kTrayRim, {0, 0.03f, 0.18f}, {0.62f, 0.03f, 0.03f}),
                       Part("Rim", Mesh::Box, kTrayRim, {0, 0.03f, -0.18f}, {0.62f, 0.03f, 0.03f}),
                   });
  // The qualifier is needed: inside station_models the plain name Tray finds the function below,
  // which hides the class. The same holds for InteractBar, InteractNotice and PriceNotice.
  sushi::Tray& tray = root.AddComponent<sushi::Tray>();
  tray.points.assign(std::begin(kTrayPlaces), std::end(kTrayPlaces));
  tray.radius = kTrayProductScale;
  tray.offset = kTrayProductLift;
}

void BuildBarModel(GameObject& root) {
  UiRect& rect = root.AddComponent<UiRect>();
  // The fill stretches over the track, and its size delta of -8 takes 4 off each side: 172 by 18
  // within the 180 by 26.
  rect.setSizeDelta({180, 26});
  sushi::InteractBar& bar = root.AddComponent<sushi::InteractBar>();
  bar.group = Handle<UiGroup>(root.AddComponent<UiGroup>());
  // Neither image is a raycast target, so the bar does not catch presses meant for what lies under
  // it.
  ui::Image(rect, kBarTrack).isRaycastTarget = false;
  UiRect& fillRect = ui::Stretch(root, "Fill");
  fillRect.setSizeDelta({-8, -8});
  UiImage& fill = ui::Image(fillRect, kBarFill);
  fill.isRaycastTarget = false;
  fill.fillMethod = UiImage::FillMethod::Horizontal;
  bar.progress = Handle<UiImage>(fill);
}

// A dark box with one white line, as large as a short phrase needs.
void BuildNoticeModel(GameObject& root) {
  UiRect& rect = root.AddComponent<UiRect>();
  rect.setSizeDelta(kNoticeSize);
  sushi::InteractNotice& notice = root.AddComponent<sushi::InteractNotice>();
  notice.group = Handle<UiGroup>(root.AddComponent<UiGroup>());
  // The box is a child, so that it can shake while the root follows the actor.
  UiRect& box = ui::Stretch(root, "Box");
  UiImage& back = ui::Image(box, kNoticeBox);
  back.isRaycastTarget = false;
  // The flash sits on the box and has handles to the box's own rect and image. The line of text is
  // a child of the box and so moves with it.
  RefusalFlash& flash = box.gameObject().AddComponent<RefusalFlash>();
  flash.rect = Handle<UiRect>(box);
  flash.image = Handle<UiImage>(back);
  notice.flash = Handle<RefusalFlash>(flash);
  notice.label = Handle<UiText>(
      ui::Text(ui::Stretch(box.gameObject(), "Line"), "", kNoticeFontSize, ui::kWhiteInk));
}

// The notice's box with the price in the money's gold, hidden until a payment flows.
void BuildPriceNoticeModel(GameObject& root) {
  UiRect& rect = root.AddComponent<UiRect>();
  rect.setSizeDelta(kNoticeSize);
  sushi::PriceNotice& notice = root.AddComponent<sushi::PriceNotice>();
  UiGroup& group = root.AddComponent<UiGroup>();
  // Set on the group and not on the label, since an empty text alone would still leave the dark
  // box in view.
  group.setAlpha(0.0f);
  notice.group = Handle<UiGroup>(group);
  ui::Image(rect, kNoticeBox).isRaycastTarget = false;
  notice.label =
      Handle<UiText>(ui::Text(ui::Stretch(root, "Price"), "", kNoticeFontSize, kPriceInk));
}

}  // namespace

// The static is made on the first call and later calls return the same object, which gives the
// template one address. A copy of it would count as another template.
const Prefab& Tray() {
  static const Prefab tray{"Tray", BuildTrayModel};
  return tray;
}

const Prefab& InteractBar() {
  static const Prefab bar{"Interact Bar", BuildBarModel};
  return bar;
}

const Prefab& InteractNotice() {
  static const Prefab notice{"Interact Notice", BuildNoticeModel};
  return notice;
}

const Prefab& PriceNotice() {
  static const Prefab notice{"Price Notice", BuildPriceNoticeModel};
  return notice;
}

std::shared_ptr<const AnimatorController> ChefController() {
  // Made once and shared as const, so it must not hold anything belonging to a single chef. The
  // flag is only declared here, off at first; the one layer has the one state "Idle".
  static const std::shared_ptr<const AnimatorController> controller = [] {
    auto made = std::make_shared<AnimatorController>();
    made->flags = {{"Sushi Preparation", false}};
    AnimatorController::Layer base;
    base.name = "Base";
    base.states = {{"Idle", 2.0f, true, {}}};
    made->layers = {base};
    return made;
  }();
  return controller;
}

// The chef's object owns the animator, so the reference given back is good only as long as that
// object lives.
Animator& BuildChef(GameObject& parent) {
  GameObject& chef = parent.engine().CreateObject("Chef", &parent);
  Animator& animator = chef.AddComponent<Animator>(ChefController());
  BuildModel(chef, ChefFigure());
  return animator;
}

// The two boxes meet without a gap. With a height of 0.9 the worktop spans 0.82 to 0.9 and the
// cabinet 0 to 0.82, set back by 0.05 on each side. The size must be more than 0.08 high and more
// than 0.1 wide and deep, or the cabinet's scale drops to zero or below.
void BuildTable(GameObject& root, glm::vec3 size) {
  constexpr float kTop = 0.08f;
  BuildModel(root, {
                       Part("Worktop", Mesh::Box, kWoodTop, {0, size.y - kTop / 2, 0},
                            {size.x, kTop, size.z}),
                       Part("Cabinet", Mesh::Box, kWoodBody, {0, (size.y - kTop) / 2, 0},
                            {size.x - 0.1f, size.y - kTop, size.z - 0.1f}),
                   });
}

// Heights count from the surface the root stands on: the board fills 0 to 0.04 and the fish,
// centred at 0.07 and 0.06 thick, rests right on it.
void BuildPreparation(GameObject& root) {
  BuildModel(root,
             {
                 Part("Cutting Board", Mesh::Box, kBoard, {0, 0.02f, 0}, {0.6f, 0.04f, 0.4f}),
                 Part("Fish Slice", Mesh::Box, kFish, {-0.1f, 0.07f, 0}, {0.24f, 0.06f, 0.14f}),
                 Part("Rice", Mesh::Sphere, kRice, {0.14f, 0.09f, 0.02f}, {0.16f, 0.12f, 0.12f}),
                 Part("Knife", Mesh::Box, kKnife, {0.05f, 0.05f, -0.13f}, {0.34f, 0.015f, 0.05f},
                      Pose::None, {0, -20, 0}),
             });
}

// For a height of 0.5 the crate spans 0 to 0.46 and the lid 0.46 to 0.5, so a pile placed at
// `height` touches the lid's top.
void BuildCrate(GameObject& root, float height) {
  BuildModel(root,
             {
                 Part("Crate", Mesh::Box, kWoodBody, {0, height / 2 - 0.02f, 0},
                      {0.8f, height - 0.04f, 0.6f}),
                 Part("Lid", Mesh::Box, kWoodTop, {0, height - 0.02f, 0}, {0.86f, 0.04f, 0.66f}),
             });
}

// Built downwards from the root, unlike the table and the crate, which rise from it.
void BuildBin(GameObject& root, float height) {
  BuildModel(root, {
                       Part("Bin", Mesh::Cylinder, kBin, {0, -height / 2, 0}, {0.6f, height, 0.6f}),
                       Part("Rim", Mesh::Cylinder, kBinRim, {0, 0, 0}, {0.66f, 0.05f, 0.66f}),
                   });
}

// The mark is 0.01 thick and centred at 0.01, so its underside is 0.005 above the floor and the
// two surfaces do not flicker through each other. The second component of `size` is the depth
// along z.
void BuildFloorMark(GameObject& root, glm::vec2 size, glm::vec4 color, bool round) {
  BuildModel(root, {Part("Mark", round ? Mesh::Cylinder : Mesh::Box, color, {0, 0.01f, 0},
                         {size.x, 0.01f, size.y})});
}

}  // namespace sushi::station_models
