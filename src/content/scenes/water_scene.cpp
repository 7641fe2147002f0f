/*
 * Assembles the underwater scene in one pass, each step handing its result on: the floor's
 * navigation surface and the player rig come first, the fisher hangs on the rig's player, and the
 * field takes the fisher, the floor and the surface. Fisher, field and wall values are copied from
 * the level's water settings, so they can be tuned there. The objects refer to one another through
 * handles. The hint comes last and needs a canvas from the scene's hub; without one the rest of
 * the scene is still built.
 */
#include "content/scenes/water_scene.h"

#include <sstream>
#include <string>

#include "actors/player.h"
#include "content/kinds/ground.h"
#include "content/looks/player_templates.h"
#include "content/looks/ui_builder.h"
#include "content/scenes/game_content.h"
#include "content/scenes/player_rig.h"
#include "content/scenes/scene_ground.h"
#include "core/game_manager.h"
#include "fishing/fisher.h"
#include "fishing/underwater.h"
#include "fishing/water_bounds.h"
#include "platform/engine.h"
#include "platform/joystick.h"
#include "platform/mesh_renderer.h"
#include "platform/nav/navigation_surface.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"
#include "tutorial/underwater_tutorial.h"

namespace sushi {

namespace {

const glm::vec4 kHintPanel{0.06f, 0.2f, 0.32f, 0.88f};
const glm::vec4 kHintInk{1.0f};
constexpr float kUnderwaterHintFontSize = 42.0f;
constexpr float kHintLineHeight = 56.0f;
constexpr float kHintWidth = 940.0f;

// The fisher sits on a child object of the player, so it moves along with the player, and it also
// keeps a handle to the player as its unit.
Fisher& BuildFisher(Engine& engine, Player& player, const WaterSettings& water) {
  GameObject& object = engine.CreateObject(kFisherName, &player.gameObject());
  Fisher& fisher = object.AddComponent<Fisher>();
  fisher.unit = Handle<Player>(player);
  fisher.tentacle = water.tentacle;
  fisher.tentaclesNumber = water.tentaclesNumber;
  fisher.cooldown = water.cooldown;
  fisher.distance = water.distance;
  return fisher;
}

// A wall object on an edge with its see-through body below it, sized once the field is known.
GameObject& BuildWall(Engine& engine, const char* name, const WaterSettings& water,
                      Handle<GameObject>& body) {
  GameObject& wall = engine.CreateObject(name);
  GameObject& box = engine.CreateObject("Body", &wall);
  MeshRenderer& renderer = box.AddComponent<MeshRenderer>();
  renderer.mesh = MeshRenderer::Mesh::Box;
  renderer.color = water.wallColor;
  // The body goes out through the parameter while the wall itself is returned, because the caller
  // files the two in different components.
  body = Handle<GameObject>(box);
  return wall;
}

// Puts the bounds and the field on one object. `floor` must be the ground that `surface` belongs
// to, as the field works with the first and the bounds with the second.
void BuildField(Engine& engine, const LevelData& level, Fisher& fisher, GameObject& floor,
                NavigationSurface& surface, float agentRadius) {
  const WaterSettings& water = level.water;
  GameObject& object = engine.CreateObject(kUnderwaterName);
  // Before the field, so that it wakes first.
  WaterBounds& bounds = object.AddComponent<WaterBounds>();
  bounds.surface = Handle<NavigationSurface>(surface);
  bounds.agentRadius = agentRadius;
  bounds.wallTop = water.wallTop;
  bounds.wallThickness = water.wallThickness;

  Underwater& field = object.AddComponent<Underwater>();
  field.fisher = Handle<Fisher>(fisher);
  field.ground = Handle<GameObject>(floor);
  field.fieldMin = water.fieldMin;
  field.fieldMax = water.fieldMax;
  field._fishNumber = water.fishNumber;
  field._corralNumber = water.corralNumber;
  field.corrals = water.scenery;
  for (const std::vector<const FishObject*>& group : water.fishGroups) {
    Underwater::FishGroup templates;
    for (const FishObject* kind : group) {
      // A kind without a model is skipped, but its group is still added below, even when empty, so
      // group indices keep matching those of the water settings.
      if (const Prefab* fish = level.kinds.FishModel(*kind)) templates.fish.push_back(fish);
    }
    field.fish.push_back(std::move(templates));
  }
  // Each wall goes to the field's boundaries and its body to the bounds' slot for the same side,
  // so the two names in a statement must agree.
  field.boundaries.north =
      Handle<GameObject>(BuildWall(engine, "North Wall", water, bounds.northBody));
  field.boundaries.east =
      Handle<GameObject>(BuildWall(engine, "East Wall", water, bounds.eastBody));
  field.boundaries.south =
      Handle<GameObject>(BuildWall(engine, "South Wall", water, bounds.southBody));
  field.boundaries.west =
      Handle<GameObject>(BuildWall(engine, "West Wall", water, bounds.westBody));
}

// The hint box across the top of the screen, one text line per line of the level's text; a tap
// on it, or the first touch of the stick once it shows, puts it away.
void BuildHint(Engine& engine, GameObject& canvas, const std::string& text, Joystick* stick) {
  std::vector<std::string> lines;
  std::istringstream split(text);
  // A blank line inside the text is kept as a line of its own, while a newline at the very end
  // adds none.
  for (std::string line; std::getline(split, line);) lines.push_back(line);
  // With no text at all, one blank line keeps the box at 104 units high (56 + 48).
  if (lines.empty()) lines.emplace_back();
  // The 48 is a margin of 24 above and below the lines. Three lines give 3 * 56 + 48 = 216, and
  // half of that is added to the offset below so that the box grows downwards from 420 under the
  // screen's top.
  const float height = kHintLineHeight * static_cast<float>(lines.size()) + 48.0f;
  UiRect& box = ui::Rect(canvas, kUnderwaterHintName, {0.5f, 1.0f}, {0, -420 - height * 0.5f},
                         {kHintWidth, height});
  ui::Image(box, kHintPanel);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Measured from the middle of the box to the middle of the line. With three lines (height 216)
    // the first is at 108 - 24 - 28 = 56, then 0 and -56.
    const float y = height * 0.5f - 24.0f - kHintLineHeight * (static_cast<float>(i) + 0.5f);
    ui::Text(ui::Rect(box.gameObject(), "Hint Line", {0.5f, 0.5f}, {0, y},
                      {kHintWidth - 40.0f, kHintLineHeight}),
             lines[i], kUnderwaterHintFontSize, kHintInk);
  }
  // The tap callback runs long after this function has returned, so it captures a handle by value
  // and checks it before use.
  Handle<GameObject> shown(box.gameObject());
  ui::Button(box, kCloseHintControl).onClick.Subscribe([shown] {
    if (GameObject* b = shown.get()) b->transform().setLocalScale(glm::vec3(0.0f));
  });
  GameObject& tutorial = engine.CreateObject("Underwater Tutorial");
  UnderwaterTutorial& hint = tutorial.AddComponent<UnderwaterTutorial>();
  hint.tutorialBox = Handle<GameObject>(box.gameObject());
  if (stick != nullptr) hint.stick = Handle<Joystick>(*stick);
}

}  // namespace

void BuildWaterScene(Engine& engine, const GameContent& content, const PlayerContent& player) {
  const LevelData& level = content.level();
  const float radius = player.data().agent.radius;
  engine.audio().SetAmbient("ambient_water");
  NavigationSurface& surface =
      BuildSceneGround(engine, kSeaFloorName, level.layout, "water", radius);
  const PlayerRig rig = BuildPlayerRig(engine, player, FindSpawn(level.layout, "water"), false);
  Fisher& fisher = BuildFisher(engine, *rig.player, level.water);
  BuildField(engine, level, fisher, surface.gameObject(), surface, radius);
  // A hub without a canvas counts like no hub: neither the box nor the tutorial object is created.
  GameManager* hub = engine.FindObjectOfType<GameManager>();
  if (hub != nullptr && hub->canvas) {
    BuildHint(engine, hub->canvas->gameObject(), level.water.hintText, rig.joystick);
  }
}

}  // namespace sushi
