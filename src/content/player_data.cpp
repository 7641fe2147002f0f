#include "content/player_data.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "content/json_reader.h"

namespace sushi {

namespace {

using Json = nlohmann::json;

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
  if (!found->is_array()) {
    reader.Problem(at, "expected an array");
    return;
  }
  for (std::size_t i = 0; i < found->size(); ++i) read((*found)[i], fmt::format("{}[{}]", at, i));
}

// A non-negative pair: a range whose ends are sizes or speeds.
glm::vec2 ReadPair(JsonReader& reader, const Json& parent, const std::string& key,
                   const std::string& path, glm::vec2 fallback) {
  const glm::vec2 value = reader.Vec2(parent, key, path, fallback).value_or(fallback);
  if (value.x < 0.0f || value.y < 0.0f) {
    reader.Problem(JsonReader::Join(path, key), "expected two numbers of at least 0");
  }
  return value;
}

void ReadMovement(JsonReader& reader, const Json& player, const std::string& path,
                  MovementPreference& movement) {
  const Json* json = reader.Object(player, "movement", path, false);
  if (json == nullptr) return;
  const std::string at = JsonReader::Join(path, "movement");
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
  auto read = [&](const char* key, float& value) {
    value = reader.Float(*json, key, at, 0.0f, value).value_or(value);
  };
  read("speed", agent.speed);
  read("angularSpeed", agent.angularSpeed);
  read("acceleration", agent.acceleration);
  read("radius", agent.radius);
  read("stoppingDistance", agent.stoppingDistance);
}

void ReadPlayer(JsonReader& reader, const Json& root, PlayerData& data) {
  const Json* json = reader.Object(root, "player", "$", false);
  if (json == nullptr) return;
  const std::string at = "$.player";
  reader.OnlyKeys(
      *json, at,
      {"capacity", "movement", "agent", "ropeHeight", "backpackRadius", "costumes", "uniform"});
  data.capacity = reader.Int(*json, "capacity", at, 0, data.capacity).value_or(data.capacity);
  ReadMovement(reader, *json, at, data.movement);
  ReadAgent(reader, *json, at, data.agent);
  data.ropeHeight =
      reader.Float(*json, "ropeHeight", at, 0.0f, data.ropeHeight).value_or(data.ropeHeight);
  data.backpackRadius = ReadPair(reader, *json, "backpackRadius", at, data.backpackRadius);
  ForEach(reader, *json, "costumes", at, false, [&](const Json& costume, const std::string& path) {
    if (!costume.is_object()) {
      reader.Problem(path, "expected an object");
      return;
    }
    reader.OnlyKeys(costume, path, {"level", "model"});
    PlayerData::Costume set;
    set.level = reader.Int(costume, "level", path, 0).value_or(0);
    set.model = ReadModel(reader, costume, "model", path, true);
    data.costumes.push_back(std::move(set));
  });
  data.uniform = ReadModel(reader, *json, "uniform", at, false);
}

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
  reader.OnlyKeys(*json, at, {"position", "rowHeight"});
  counter.position =
      reader.Vec2(*json, "position", at, counter.position).value_or(counter.position);
  counter.rowHeight =
      reader.Float(*json, "rowHeight", at, 1.0f, counter.rowHeight).value_or(counter.rowHeight);
}

std::optional<NavFloorArea> ReadArea(JsonReader& reader, const Json& area,
                                     const std::string& path) {
  const bool shaped =
      area.is_array() && area.size() == 4 &&
      std::all_of(area.begin(), area.end(), [](const Json& n) { return n.is_number(); });
  if (!shaped) {
    reader.Problem(path, "expected [minX, minZ, maxX, maxZ]");
    return std::nullopt;
  }
  const NavFloorArea floor{area[0].get<float>(), area[1].get<float>(), area[2].get<float>(),
                           area[3].get<float>()};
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
  obstacle.position = reader.Vec3(json, "position", path).value_or(obstacle.position);
  obstacle.size = reader.Vec3(json, "size", path).value_or(obstacle.size);
  if (obstacle.size.x <= 0.0f || obstacle.size.y <= 0.0f || obstacle.size.z <= 0.0f) {
    reader.Problem(JsonReader::Join(path, "size"), "expected three sizes above 0");
  }
  obstacle.yaw = reader.Float(json, "yaw", path, -360.0f, 0.0f).value_or(0.0f);
  obstacle.color = reader.Color(json, "color", path, obstacle.color).value_or(obstacle.color);
  scene.obstacles.push_back(obstacle);
}

void ReadScene(JsonReader& reader, const Json& root, const std::string& key,
               PlayerData::Scene& scene) {
  const Json* json = reader.Object(root, key, "$");
  if (json == nullptr) return;
  const std::string at = "$." + key;
  reader.OnlyKeys(*json, at, {"floor", "spawn", "spawnYaw", "floorColor", "obstacles"});
  scene.floor.clear();
  ForEach(reader, *json, "floor", at, true, [&](const Json& area, const std::string& path) {
    if (auto floor = ReadArea(reader, area, path)) scene.floor.push_back(*floor);
  });
  if (json->contains("floor") && json->at("floor").is_array() && json->at("floor").empty()) {
    reader.Problem(at + ".floor", "at least one floor area is needed");
  }
  scene.spawn = reader.Vec3(*json, "spawn", at, scene.spawn).value_or(scene.spawn);
  scene.spawnYaw =
      reader.Float(*json, "spawnYaw", at, -360.0f, scene.spawnYaw).value_or(scene.spawnYaw);
  scene.floorColor =
      reader.Color(*json, "floorColor", at, scene.floorColor).value_or(scene.floorColor);
  scene.obstacles.clear();
  ForEach(reader, *json, "obstacles", at, false,
          [&](const Json& obstacle, const std::string& path) {
            ReadObstacle(reader, obstacle, path, scene);
          });
}

}  // namespace

const std::vector<std::string>& PlayerDataSections() {
  static const std::vector<std::string> sections = {"player", "camera", "fishCounter", "landScene",
                                                    "waterScene"};
  return sections;
}

void ReadPlayerData(JsonReader& reader, const Json& root, PlayerData& data) {
  ReadPlayer(reader, root, data);
  ReadCamera(reader, root, data.camera);
  ReadFishCounter(reader, root, data.fishCounter);
  ReadScene(reader, root, "landScene", data.land);
  ReadScene(reader, root, "waterScene", data.water);
}

bool ParsePlayerData(const std::string& text, const std::string& name, PlayerData& data,
                     std::string& error) {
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
  error = reader.Report();
  return !reader.HasProblems();
}

bool LoadPlayerData(const std::string& path, PlayerData& data, std::string& error) {
  std::string text;
  if (!ReadTextFile(path, text)) {
    error = fmt::format("{}: cannot read the level data file", path);
    return false;
  }
  return ParsePlayerData(text, path, data, error);
}

}  // namespace sushi
