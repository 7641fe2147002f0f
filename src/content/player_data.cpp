/*
 * Turns the player's JSON settings into PlayerData and gathers the problems it meets, each with
 * the path of the value at fault. LoadPlayerData reads the file and passes the text to
 * ParsePlayerData, which resets the data, parses the JSON and lets ReadPlayerData hand each
 * section to its own function. One JsonReader is passed through them all, so reading goes on after
 * a bad value and a single report covers the whole text. Settings that are not given mostly keep
 * the value already in the data. The Default functions build in code the models for the figure,
 * the backpack and its fish.
 */
#include "content/player_data.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "content/json_reader.h"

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

// Fields not listed here, such as the rotation and the blob shadow, keep their defaults; callers
// that need them set them on the returned part.
ModelPart Part(const char* name, Mesh mesh, glm::vec3 position, glm::vec3 scale, glm::vec4 color,
               Pose pose = Pose::None, Model children = {}) {
  return {.name = name,
          .mesh = mesh,
          .color = color,
          .position = position,
          .scale = scale,
          .pose = pose,
          .children = std::move(children)};
}

// An array under `key` (missing: an empty one when optional); each element passed to `read` with
// its path.
template <class Read>
void ForEach(JsonReader& reader, const Json& parent, const std::string& key,
             const std::string& path, bool required, Read read) {
  const std::string at = JsonReader::Join(path, key);
  const auto found = parent.find(key);
  if (found == parent.end()) {
    if (required) reader.Problem(at, "missing");
    return;
  }
  // A key that is present but holds something else, null included, is a problem even when the
  // array is optional.
  if (!found->is_array()) {
    reader.Problem(at, "expected an array");
    return;
  }
  // The index becomes part of the path: with `at` as "$.player.costumes", the second element is
  // read as "$.player.costumes[1]".
  for (std::size_t i = 0; i < found->size(); ++i) read((*found)[i], fmt::format("{}[{}]", at, i));
}

// A number above 0: a length or a duration that cannot be nothing.
float ReadPositive(JsonReader& reader, const Json& parent, const std::string& key,
                   const std::string& path, float fallback) {
  // The lowest float is passed as the limit so that zero and negative numbers both reach the check
  // below and get the same message. A value of -2 is reported there and the fallback returned.
  const auto value =
      reader.Float(parent, key, path, std::numeric_limits<float>::lowest(), fallback);
  if (!value) return fallback;
  if (*value <= 0.0f) {
    reader.Problem(JsonReader::Join(path, key), "must be above 0");
    return fallback;
  }
  return *value;
}

// A model given under `key` takes the place of the default one.
void ReadOptionalModel(JsonReader& reader, const Json& parent, const std::string& key,
                       const std::string& path, Model& model) {
  // The check comes first because assigning the result for a missing key would wipe out the
  // default model. A key that is present replaces the model even if the result is empty.
  if (parent.contains(key)) model = ReadModel(reader, parent, key, path, false);
}

// A non-negative pair: a range whose ends are sizes or speeds.
glm::vec2 ReadPair(JsonReader& reader, const Json& parent, const std::string& key,
                   const std::string& path, glm::vec2 fallback) {
  const glm::vec2 value = reader.Vec2(parent, key, path, fallback).value_or(fallback);
  // A pair such as (0.5, -1) is reported but still returned as read. The recorded problem makes
  // ParsePlayerData return false, so the caller learns not to use the data.
  if (value.x < 0.0f || value.y < 0.0f) {
    reader.Problem(JsonReader::Join(path, key), "expected two numbers of at least 0");
  }
  return value;
}

// The section is optional, and without it the settings stay as they are. Each current value is
// passed in twice: as the reader's fallback, and as what remains when the reader returns no value.
// The other section readers follow the same pattern.
void ReadMovement(JsonReader& reader, const Json& player, const std::string& path,
                  MovementPreference& movement) {
  const Json* json = reader.Object(player, "movement", path, false);
  if (json == nullptr) return;
  const std::string at = JsonReader::Join(path, "movement");
  // The list has to name each key read below; a new setting missing from it would be treated as an
  // unknown key.
  reader.OnlyKeys(*json, at, {"speed", "rotation", "lerp", "animationSpeed"});
  movement.speed = reader.Float(*json, "speed", at, 0.0f, movement.speed).value_or(movement.speed);
  movement.rotation =
      reader.Float(*json, "rotation", at, 0.0f, movement.rotation).value_or(movement.rotation);
  movement.lerp = reader.Float(*json, "lerp", at, 0.0f, movement.lerp).value_or(movement.lerp);
  movement.animationSpeed = ReadPair(reader, *json, "animationSpeed", at, movement.animationSpeed);
}

void ReadAgent(JsonReader& reader, const Json& player, const std::string& path,
               NavAgentSettings& agent) {
  const Json* json = reader.Object(player, "agent", path, false);
  if (json == nullptr) return;
  const std::string at = JsonReader::Join(path, "agent");
  reader.OnlyKeys(*json, at,
                  {"speed", "angularSpeed", "acceleration", "radius", "stoppingDistance"});
  // `value` refers to the agent's own field, so it serves as the fallback and then receives the
  // result.
  auto read = [&](const char* key, float& value) {
    value = reader.Float(*json, key, at, 0.0f, value).value_or(value);
  };
  read("speed", agent.speed);
  read("angularSpeed", agent.angularSpeed);
  read("acceleration", agent.acceleration);
  read("radius", agent.radius);
  read("stoppingDistance", agent.stoppingDistance);
}

void ReadBackpack(JsonReader& reader, const Json& player, const std::string& path,
                  PlayerData::Backpack& backpack) {
  const Json* json = reader.Object(player, "backpack", path, false);
  if (json == nullptr) return;
  const std::string at = JsonReader::Join(path, "backpack");
  reader.OnlyKeys(*json, at, {"position", "model"});
  backpack.position =
      reader.Vec3(*json, "position", at, backpack.position).value_or(backpack.position);
  // Without a model of its own the backpack keeps the present one, and the tank count is skipped.
  if (!json->contains("model")) return;
  backpack.model = ReadModel(reader, *json, "model", at, false);
  // Only the top level of the model is counted, so a tank nested among another part's children
  // does not satisfy the check.
  const auto tanks = std::count_if(backpack.model.begin(), backpack.model.end(),
                                   [](const ModelPart& part) { return part.name == kTankName; });
  // Anything but an array has no parts to count, so this message is kept for real arrays. Both an
  // array without a tank and one with two are problems, since the fill has to show on exactly one
  // part.
  if (json->at("model").is_array() && tanks != 1) {
    reader.Problem(
        JsonReader::Join(at, "model"),
        fmt::format("expected one part named \"{}\", the one that shows the fill", kTankName));
  }
}

void ReadRope(JsonReader& reader, const Json& player, const std::string& path,
              PlayerData::Rope& rope) {
  const Json* json = reader.Object(player, "rope", path, false);
  if (json == nullptr) return;
  const std::string at = JsonReader::Join(path, "rope");
  reader.OnlyKeys(*json, at, {"color", "headHeight"});
  rope.color = reader.Color(*json, "color", at, rope.color).value_or(rope.color);
  // Unlike the colour, the height goes through ReadPositive, so 0 is refused as well as negative
  // numbers.
  rope.headHeight = ReadPositive(reader, *json, "headHeight", at, rope.headHeight);
}

void ReadSplash(JsonReader& reader, const Json& player, const std::string& path,
                PlayerData::Splash& splash) {
  const Json* json = reader.Object(player, "splash", path, false);
  if (json == nullptr) return;
  const std::string at = JsonReader::Join(path, "splash");
  reader.OnlyKeys(*json, at, {"droplets", "color", "lifetimeSeconds", "reach", "height"});
  // Zero is within the limit for droplets, reach and height, whereas the lifetime has to be above
  // 0.
  splash.droplets = reader.Int(*json, "droplets", at, 0, splash.droplets).value_or(splash.droplets);
  splash.color = reader.Color(*json, "color", at, splash.color).value_or(splash.color);
  splash.lifetimeSeconds =
      ReadPositive(reader, *json, "lifetimeSeconds", at, splash.lifetimeSeconds);
  splash.reach = reader.Float(*json, "reach", at, 0.0f, splash.reach).value_or(splash.reach);
  splash.height = reader.Float(*json, "height", at, 0.0f, splash.height).value_or(splash.height);
}

// A missing player section returns at once and leaves all the player settings as they were, so the
// sections below it are optional twice over.
void ReadPlayer(JsonReader& reader, const Json& root, PlayerData& data) {
  const Json* json = reader.Object(root, "player", "$", false);
  if (json == nullptr) return;
  const std::string at = "$.player";
  reader.OnlyKeys(*json, at,
                  {"capacity", "movement", "agent", "ropeHeight", "backpackRadius", "costumes",
                   "uniform", "figure", "backpack", "backpackFish", "rope", "splash"});
  data.capacity = reader.Int(*json, "capacity", at, 0, data.capacity).value_or(data.capacity);
  ReadMovement(reader, *json, at, data.movement);
  ReadAgent(reader, *json, at, data.agent);
  data.ropeHeight =
      reader.Float(*json, "ropeHeight", at, 0.0f, data.ropeHeight).value_or(data.ropeHeight);
  data.backpackRadius = ReadPair(reader, *json, "backpackRadius", at, data.backpackRadius);
  // Costumes are added to those already in the data, not put in their place. ParsePlayerData
  // starts from a fresh PlayerData; a caller that runs ReadPlayerData twice on the same data would
  // get the file's costumes twice.
  ForEach(reader, *json, "costumes", at, false, [&](const Json& costume, const std::string& path) {
    if (!costume.is_object()) {
      reader.Problem(path, "expected an object");
      return;
    }
    reader.OnlyKeys(costume, path, {"level", "model"});
    PlayerData::Costume set;
    // The 0 stands in when no level can be read, so that the model is still read and its problems
    // land in the same report.
    set.level = reader.Int(costume, "level", path, 0).value_or(0);
    set.model = ReadModel(reader, costume, "model", path, true);
    data.costumes.push_back(std::move(set));
  });
  // There is no check for the key here, so the uniform is always replaced by what ReadModel
  // returns, unlike the figure and the backpack fish, which keep their default when the key is
  // missing.
  data.uniform = ReadModel(reader, *json, "uniform", at, false);
  ReadOptionalModel(reader, *json, "figure", at, data.figure);
  ReadBackpack(reader, *json, at, data.backpack);
  ReadOptionalModel(reader, *json, "backpackFish", at, data.backpackFish);
  ReadRope(reader, *json, at, data.rope);
  ReadSplash(reader, *json, at, data.splash);
}

// The offset and angles may be negative, so only the sharpness has a lower limit.
void ReadCamera(JsonReader& reader, const Json& root, PlayerData::Camera& camera) {
  const Json* json = reader.Object(root, "camera", "$", false);
  if (json == nullptr) return;
  const std::string at = "$.camera";
  reader.OnlyKeys(*json, at, {"offset", "eulerAngles", "sharpness"});
  camera.offset = reader.Vec3(*json, "offset", at, camera.offset).value_or(camera.offset);
  camera.eulerAngles =
      reader.Vec3(*json, "eulerAngles", at, camera.eulerAngles).value_or(camera.eulerAngles);
  camera.sharpness =
      reader.Float(*json, "sharpness", at, 0.0f, camera.sharpness).value_or(camera.sharpness);
}

void ReadFishCounter(JsonReader& reader, const Json& root, PlayerData::FishCounter& counter) {
  const Json* json = reader.Object(root, "fishCounter", "$", false);
  if (json == nullptr) return;
  const std::string at = "$.fishCounter";
  reader.OnlyKeys(
      *json, at,
      {"position", "rowHeight", "panelColor", "iconColor", "textColor", "rowWidth", "iconInset"});
  counter.position =
      reader.Vec2(*json, "position", at, counter.position).value_or(counter.position);
  // This has to be read before the icon inset, which is checked against the final row height.
  counter.rowHeight =
      reader.Float(*json, "rowHeight", at, 1.0f, counter.rowHeight).value_or(counter.rowHeight);
  auto color = [&](const char* key, glm::vec4& value) {
    value = reader.Color(*json, key, at, value).value_or(value);
  };
  color("panelColor", counter.panelColor);
  color("iconColor", counter.iconColor);
  color("textColor", counter.textColor);
  counter.rowWidth =
      reader.Float(*json, "rowWidth", at, 1.0f, counter.rowWidth).value_or(counter.rowWidth);
  const auto inset = reader.Float(*json, "iconInset", at, 0.0f, counter.iconInset);
  // The inset is taken off on both sides of the icon. With a row height of 60, an inset of 30
  // leaves nothing and is refused, while 29 leaves an icon of 2. The fallback goes through the
  // same check, so lowering the row height alone can also raise this problem.
  if (inset && *inset * 2.0f >= counter.rowHeight) {
    reader.Problem(at + ".iconInset",
                   "must leave room for the icon: less than half the row height");
  } else if (inset) {
    counter.iconInset = *inset;
  }
}

std::optional<NavFloorArea> ReadArea(JsonReader& reader, const Json& area,
                                     const std::string& path) {
  // The order of the tests matters: the size is known to be 4 before the elements are read by
  // index below, and all of them are known to be numbers before they are converted.
  const bool shaped =
      area.is_array() && area.size() == 4 &&
      std::all_of(area.begin(), area.end(), [](const Json& n) { return n.is_number(); });
  if (!shaped) {
    reader.Problem(path, "expected [minX, minZ, maxX, maxZ]");
    return std::nullopt;
  }
  const NavFloorArea floor{area[0].get<float>(), area[1].get<float>(), area[2].get<float>(),
                           area[3].get<float>()};
  // The comparison is strict, so an area without width or depth is refused: [0, 0, 4, 0] fails
  // because minZ equals maxZ.
  if (!(floor.minX < floor.maxX && floor.minZ < floor.maxZ)) {
    reader.Problem(path, "expected minX < maxX and minZ < maxZ");
    return std::nullopt;
  }
  return floor;
}

void ReadObstacle(JsonReader& reader, const Json& json, const std::string& path,
                  PlayerData::Scene& scene) {
  if (!json.is_object()) {
    reader.Problem(path, "expected an object");
    return;
  }
  reader.OnlyKeys(json, path, {"position", "size", "yaw", "color"});
  PlayerData::Obstacle obstacle;
  // Position and size are read without a fallback, unlike the colour; when no value comes back,
  // the obstacle's initial one is used so that the remaining keys are still checked.
  obstacle.position = reader.Vec3(json, "position", path).value_or(obstacle.position);
  obstacle.size = reader.Vec3(json, "size", path).value_or(obstacle.size);
  if (obstacle.size.x <= 0.0f || obstacle.size.y <= 0.0f || obstacle.size.z <= 0.0f) {
    reader.Problem(JsonReader::Join(path, "size"), "expected three sizes above 0");
  }
  obstacle.yaw = reader.Float(json, "yaw", path, -360.0f, 0.0f).value_or(0.0f);
  obstacle.color = reader.Color(json, "color", path, obstacle.color).value_or(obstacle.color);
  // An obstacle with bad values is still added, which does no more than fill data that
  // ParsePlayerData already reports as failed. Only an entry that is not an object is left out.
  scene.obstacles.push_back(obstacle);
}

// Serves both the land and the water scene, with the key giving the start of each path. The call
// to Object leaves out the `false` that marks the player, camera and counter sections as optional.
void ReadScene(JsonReader& reader, const Json& root, const std::string& key,
               PlayerData::Scene& scene) {
  const Json* json = reader.Object(root, key, "$");
  if (json == nullptr) return;
  const std::string at = "$." + key;
  reader.OnlyKeys(*json, at, {"floor", "spawn", "spawnYaw", "floorColor", "obstacles"});
  // Cleared first so that the areas in the file replace the existing ones and are not added to
  // them.
  scene.floor.clear();
  ForEach(reader, *json, "floor", at, true, [&](const Json& area, const std::string& path) {
    // A bad area is reported by ReadArea and skipped, and the ones after it are still read.
    if (auto floor = ReadArea(reader, area, path)) scene.floor.push_back(*floor);
  });
  // ForEach accepts an empty array without a word, so it is caught here. A missing key or a wrong
  // type has been reported there already, and the first two tests avoid a second message.
  if (json->contains("floor") && json->at("floor").is_array() && json->at("floor").empty()) {
    reader.Problem(at + ".floor", "at least one floor area is needed");
  }
  scene.spawn = reader.Vec3(*json, "spawn", at, scene.spawn).value_or(scene.spawn);
  scene.spawnYaw =
      reader.Float(*json, "spawnYaw", at, -360.0f, scene.spawnYaw).value_or(scene.spawnYaw);
  scene.floorColor =
      reader.Color(*json, "floorColor", at, scene.floorColor).value_or(scene.floorColor);
  // Also cleared when the key is missing, so a scene that lists no obstacles has none.
  scene.obstacles.clear();
  ForEach(reader, *json, "obstacles", at, false,
          [&](const Json& obstacle, const std::string& path) {
            ReadObstacle(reader, obstacle, path, scene);
          });
}

}  // namespace

// Children are placed in their parent's scaled space. An eye at x = 0.17, z = 0.45 under a head
// scaled by 0.52 and 0.5 sits about 0.09 to the side and 0.225 in front of the head's centre.
Model DefaultFigure() {
  Model figure;
  for (float side : {-1.0f, 1.0f}) {
    figure.push_back(Part("Leg", Mesh::Capsule, {0.13f * side, 0.26f, 0}, {0.2f, 0.22f, 0.2f},
                          kTrousers, side < 0 ? Pose::LeftLeg : Pose::RightLeg));
  }
  ModelPart body =
      Part("Body", Mesh::Capsule, {0, 0.8f, 0}, {0.56f, 0.32f, 0.44f}, kJacket, Pose::Body);
  // Set before push_back, because the vector stores a copy and later changes to `body` would not
  // reach it.
  body.castsBlobShadow = true;
  body.blobShadowRadius = 0.5f;
  figure.push_back(body);
  for (float side : {-1.0f, 1.0f}) {
    // The hand's scale undoes the arm's.
    figure.push_back(
        Part("Arm", Mesh::Capsule, {0.36f * side, 0.88f, 0}, {0.16f, 0.2f, 0.16f}, kJacket,
             side < 0 ? Pose::LeftArm : Pose::RightArm,
             {Part("Hand", Mesh::Sphere, {0, -1.05f, 0}, {0.9f, 0.72f, 0.9f}, kSkin)}));
  }
  Model face = {Part("Hair", Mesh::Sphere, {0, 0.1f, -0.05f}, {1.06f, 0.86f, 1.0f}, kHair)};
  for (float side : {-1.0f, 1.0f}) {
    face.push_back(
        Part("Eye", Mesh::Sphere, {0.17f * side, 0.02f, 0.45f}, {0.1f, 0.14f, 0.06f}, kEyes));
  }
  // The finished face is moved into the head, so the hair and eyes have to be added before this
  // point.
  figure.push_back(Part("Head", Mesh::Sphere, {0, 1.38f, 0.02f}, {0.52f, 0.5f, 0.5f}, kSkin,
                        Pose::Head, std::move(face)));
  return figure;
}

// Holds exactly one part named kTankName, the same rule ReadBackpack applies to a model from the
// file. Nothing checks it here, so an edit has to keep it.
Model DefaultBackpackModel() {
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
  // The rotations lay both shapes along z, with the tail behind the body at negative z.
  body.rotation = {90.0f, 0.0f, 0.0f};
  ModelPart tail = Part("Tail", Mesh::Cone, {0, 0, -0.07f}, {0.06f, 0.04f, 0.06f}, kBackpackFish);
  tail.rotation = {-90.0f, 0.0f, 0.0f};
  return {body, tail};
}

// The names have to match the keys that ReadPlayerData reads. The list is built on the first call
// and lives until the program ends, so the returned reference can be kept.
const std::vector<std::string>& PlayerDataSections() {
  static const std::vector<std::string> sections = {"player", "camera", "fishCounter", "landScene",
                                                    "waterScene"};
  return sections;
}

// The root has to be an object, which ParsePlayerData checks beforehand. Unknown keys are looked
// for inside the sections but not at the root itself.
void ReadPlayerData(JsonReader& reader, const Json& root, PlayerData& data) {
  ReadPlayer(reader, root, data);
  ReadCamera(reader, root, data.camera);
  ReadFishCounter(reader, root, data.fishCounter);
  ReadScene(reader, root, "landScene", data.land);
  ReadScene(reader, root, "waterScene", data.water);
}

bool ParsePlayerData(const std::string& text, const std::string& name, PlayerData& data,
                     std::string& error) {
  // Resetting first means that nothing from an earlier load survives. After a failure the data may
  // hold a mix of defaults and values read, so it should be used only when the result is true.
  data = PlayerData{};
  JsonReader reader(name);
  Json root;
  if (!reader.Parse(text, root)) {
    error = reader.Report();
    return false;
  }
  if (root.is_object()) {
    ReadPlayerData(reader, root, data);
  } else {
    reader.Problem("$", "expected an object");
  }
  // Written on success too, so callers should go by the returned bool and not by whether `error`
  // was touched.
  error = reader.Report();
  return !reader.HasProblems();
}

bool LoadPlayerData(const std::string& path, PlayerData& data, std::string& error) {
  std::string text;
  if (!ReadTextFile(path, text)) {
    // An unreadable file returns before the reset in ParsePlayerData, so here, unlike after a
    // parse failure, the data keeps its former contents.
    error = fmt::format("{}: cannot read the level data file", path);
    return false;
  }
  return ParsePlayerData(text, path, data, error);
}

}  // namespace sushi
