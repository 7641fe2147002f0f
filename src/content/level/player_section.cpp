/*
 * Reads the level's optional "player" object into PlayerData and supplies the built-in figure,
 * backpack and backpack fish as models. ReadPlayerData starts from a parsed root and
 * ParsePlayerData from text, and both go through the same field table, which leads into a nested
 * table for each group of values. Custom readers cover what a single field cannot express: the one
 * tank of a backpack and the limited list of costumes. Problems gather in the reader, and
 * ParsePlayerData turns them into its error text and result.
 */
#include "content/level/player_section.h"

#include <fmt/format.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "content/level/json_reader.h"
#include "content/level/world_bounds.h"

namespace sushi {

namespace {

using Json = nlohmann::json;
using Mesh = MeshRenderer::Mesh;
using Pose = MeshRenderer::PosePart;

// The player wears a coral-red jacket that nothing else in the restaurant wears.
constexpr glm::vec4 kJacket{0.93f, 0.3f, 0.24f, 1.0f};
constexpr glm::vec4 kTrousers{0.2f, 0.22f, 0.33f, 1.0f};
constexpr glm::vec4 kSkin{0.99f, 0.82f, 0.68f, 1.0f};
constexpr glm::vec4 kHair{0.24f, 0.15f, 0.11f, 1.0f};
constexpr glm::vec4 kEyes{0.16f, 0.12f, 0.12f, 1.0f};
// The backpack is a see-through tank, so the catch shows swimming inside.
constexpr glm::vec4 kTank{0.6f, 0.85f, 0.95f, 0.45f};
constexpr glm::vec4 kStraps{0.3f, 0.25f, 0.22f, 1.0f};
constexpr glm::vec4 kBackpackFish{1.0f, 0.6f, 0.3f, 1.0f};

const Fields<MovementPreference> kMovementFields = {
    field::Float("speed", &MovementPreference::speed, Speed()),
    field::Float("rotation", &MovementPreference::rotation, AtLeast(0)),
    field::Float("lerp", &MovementPreference::lerp, AtLeast(0)),
    field::Vec("animationSpeed", &MovementPreference::animationSpeed, AtLeast(0)),
};

const Fields<NavAgentSettings> kAgentFields = {
    field::Float("speed", &NavAgentSettings::speed, Speed()),
    field::Float("angularSpeed", &NavAgentSettings::angularSpeed, TurnSpeed()),
    field::Float("acceleration", &NavAgentSettings::acceleration, Acceleration()),
    field::Float("radius", &NavAgentSettings::radius, WorldLength()),
    field::Float("stoppingDistance", &NavAgentSettings::stoppingDistance, WorldLength()),
};

// A backpack model needs exactly one tank: the part that shows how full it is.
void ReadBackpackModel(JsonReader& reader, const Json& value, const std::string& at,
                       PlayerData::Backpack& backpack) {
  backpack.model = ReadModelValue(reader, value, at);
  // Only the top-level parts are searched, so a tank placed among another part's children does not
  // count.
  const auto tanks = std::count_if(backpack.model.begin(), backpack.model.end(),
                                   [](const ModelPart& part) { return part.name == kTankName; });
  // ReadModelValue has already reported a value that is not an array, so it gets no second problem
  // here. An empty array does get one, as it has 0 tanks.
  if (value.is_array() && tanks != 1) {
    reader.Problem(
        at, fmt::format("expected one part named \"{}\", the one that shows the fill", kTankName));
  }
}

const Fields<PlayerData::Backpack> kBackpackFields = {
    field::Vec("position", &PlayerData::Backpack::position, WorldCoordinate()),
    field::Custom<PlayerData::Backpack>("model", ReadBackpackModel),
};

const Fields<PlayerData::Rope> kRopeFields = {
    field::Color("color", &PlayerData::Rope::color),
    field::Float("headHeight", &PlayerData::Rope::headHeight, WorldSize()),
};

// Each droplet is an object of its own, made at every dive: a ring of them reads as a splash long
// before this many.
constexpr int kMaxDroplets = 256;

const Fields<PlayerData::Splash> kSplashFields = {
    field::Int("droplets", &PlayerData::Splash::droplets, Between(0, kMaxDroplets)),
    field::Color("color", &PlayerData::Splash::color),
    field::Float("lifetimeSeconds", &PlayerData::Splash::lifetimeSeconds, PositiveSeconds()),
    field::Float("reach", &PlayerData::Splash::reach, WorldLength()),
    field::Float("height", &PlayerData::Splash::height, WorldLength()),
};

const Fields<PlayerData::Costume> kCostumeFields = {
    field::Int("level", &PlayerData::Costume::level, AtLeast(0)).Required(),
    ModelField("model", &PlayerData::Costume::model).Required(),
};

// The most costumes the player may have: each is built on the player at start.
constexpr std::size_t kMaxCostumes = 64;

// Appends to the costumes already in `data`, so the caller must pass a record whose list is empty
// if only the level's costumes are wanted.
void ReadCostumes(JsonReader& reader, const Json& value, const std::string& at, PlayerData& data) {
  if (!value.is_array()) {
    reader.Problem(at, "expected an array");
    return;
  }
  // Checked before the loop, so a list of 65 adds no costume at all instead of its first 64.
  if (!reader.WithinLimit(value, at, kMaxCostumes, "costumes")) return;
  for (std::size_t i = 0; i < value.size(); ++i) {
    PlayerData::Costume costume;
    reader.Read(value[i], JsonReader::Index(at, i), kCostumeFields, costume);
    // An element that is not an object adds no costume, so an index in this list can differ from
    // the one in the file.
    if (value[i].is_object()) data.costumes.push_back(std::move(costume));
  }
}

// Must stay below the nested tables, which it takes while the constants are initialised in order
// of definition. None of the keys at this level is required.
const Fields<PlayerData> kPlayerFields = {
    field::Int("capacity", &PlayerData::capacity, AtLeast(0)),
    field::Record("movement", &PlayerData::movement, kMovementFields),
    field::Record("agent", &PlayerData::agent, kAgentFields),
    field::Float("ropeHeight", &PlayerData::ropeHeight, WorldLength()),
    field::Vec("backpackRadius", &PlayerData::backpackRadius, WorldLength()),
    field::Custom<PlayerData>("costumes", ReadCostumes),
    ModelField("uniform", &PlayerData::uniform),
    ModelField("figure", &PlayerData::figure),
    field::Record("backpack", &PlayerData::backpack, kBackpackFields),
    ModelField("backpackFish", &PlayerData::backpackFish),
    field::Record("rope", &PlayerData::rope, kRopeFields),
    field::Record("splash", &PlayerData::splash, kSplashFields),
};

}  // namespace

std::vector<FieldPage> PlayerPage() {
  return PageOf(kPlayerFields, PlayerData{});
}

Model DefaultFigure() {
  Model figure;
  // Side -1 is the left one: it puts a leg at x -0.13 with the LeftLeg pose, and side 1 puts the
  // other at 0.13 with RightLeg. The arms and eyes are mirrored in the same way.
  for (float side : {-1.0f, 1.0f}) {
    figure.push_back(Part("Leg", Mesh::Capsule, {0.13f * side, 0.26f, 0}, {0.2f, 0.22f, 0.2f},
                          kTrousers, side < 0 ? Pose::LeftLeg : Pose::RightLeg));
  }
  ModelPart body =
      Part("Body", Mesh::Capsule, {0, 0.8f, 0}, {0.56f, 0.32f, 0.44f}, kJacket, Pose::Body);
  // The body casts the figure's one blob shadow, with a radius of its own; the other parts leave
  // theirs off.
  body.castsBlobShadow = true;
  body.blobShadowRadius = 0.5f;
  figure.push_back(body);
  // The hand comes out round although its arm is not: 0.16 * 0.9 = 0.144 across and 0.2 * 0.72 =
  // 0.144 high. Its offset is scaled too, to 1.05 * 0.2 = 0.21 below the arm's centre. Changing
  // the arm's scale means changing both.
  for (float side : {-1.0f, 1.0f}) {
    // The hand's scale undoes the arm's.
    figure.push_back(
        Part("Arm", Mesh::Capsule, {0.36f * side, 0.88f, 0}, {0.16f, 0.2f, 0.16f}, kJacket,
             side < 0 ? Pose::LeftArm : Pose::RightArm,
             {Part("Hand", Mesh::Sphere, {0, -1.05f, 0}, {0.9f, 0.72f, 0.9f}, kSkin)}));
  }
  // Hair and eyes are given in the head's space and scale with it: an eye at x 0.17 and z 0.45
  // ends up 0.17 * 0.52 = 0.088 to the side and 0.45 * 0.5 = 0.225 in front of the head's centre.
  // The hair sits up and back, leaving the face towards +z free.
  Model face = {Part("Hair", Mesh::Sphere, {0, 0.1f, -0.05f}, {1.06f, 0.86f, 1.0f}, kHair)};
  for (float side : {-1.0f, 1.0f}) {
    face.push_back(
        Part("Eye", Mesh::Sphere, {0.17f * side, 0.02f, 0.45f}, {0.1f, 0.14f, 0.06f}, kEyes));
  }
  figure.push_back(Part("Head", Mesh::Sphere, {0, 1.38f, 0.02f}, {0.52f, 0.5f, 0.5f}, kSkin,
                        Pose::Head, std::move(face)));
  return figure;
}

Model DefaultBackpackModel() {
  // The tank carries the name that ReadBackpackModel demands of a level's model, so the default
  // keeps the same rule of exactly one.
  Model model = {Part(kTankName, Mesh::Box, {0, 0, 0}, {0.46f, 0.54f, 0.28f}, kTank),
                 Part("Lid", Mesh::Box, {0, 0.29f, 0}, {0.48f, 0.06f, 0.3f}, kStraps)};
  for (float side : {-1.0f, 1.0f}) {
    model.push_back(
        Part("Strap", Mesh::Box, {0.15f * side, 0.05f, 0.15f}, {0.06f, 0.5f, 0.04f}, kStraps));
  }
  return model;
}

Model DefaultBackpackFish() {
  ModelPart body = Part("Body", Mesh::Capsule, {0, 0, 0}, {0.07f, 0.045f, 0.07f}, kBackpackFish);
  // A quarter turn about x lays the upright capsule along z, so the fish is level. With the tail
  // at z -0.07, its front is towards +z.
  body.rotation = {90.0f, 0.0f, 0.0f};
  ModelPart tail = Part("Tail", Mesh::Cone, {0, 0, -0.07f}, {0.06f, 0.04f, 0.06f}, kBackpackFish);
  tail.rotation = {-90.0f, 0.0f, 0.0f};
  return {body, tail};
}

void ReadPlayerData(JsonReader& reader, const Json& root, PlayerData& data) {
  // Without a "player" object `data` stays as the caller passed it, so its defaults have to be set
  // beforehand.
  if (const Json* player = reader.Object(root, "player", "$", false)) {
    reader.Read(*player, "$.player", kPlayerFields, data);
  }
}

bool ParsePlayerData(const std::string& text, const std::string& name, PlayerData& data,
                     std::string& error) {
  // Clears what an earlier call left in `data`; otherwise the old costumes would stay and the new
  // ones be added behind them.
  data = PlayerData{};
  JsonReader reader(name);
  Json root;
  if (reader.Parse(text, root)) {
    // Well-formed JSON can still be an array or a number at the top, which has no "player" to look
    // up.
    if (root.is_object()) {
      ReadPlayerData(reader, root, data);
    } else {
      reader.Problem("$", "expected an object");
    }
  }
  error = reader.Report();
  // On false, `data` may already hold some of the values read, so a caller should not take it as
  // either complete or untouched.
  return !reader.HasProblems();
}

}  // namespace sushi
