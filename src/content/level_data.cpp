#include "content/level_data.h"

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "content/json_reader.h"
#include "platform/engine.h"

namespace sushi {

namespace {

using Json = nlohmann::json;

const std::map<std::string, Sprite::Shape> kShapes = {
    {"square", Sprite::Shape::Square}, {"circle", Sprite::Shape::Circle},
    {"fish", Sprite::Shape::Fish},     {"sushi", Sprite::Shape::Sushi},
    {"coin", Sprite::Shape::Coin},     {"star", Sprite::Shape::Star},
    {"arrow", Sprite::Shape::Arrow},
};

template <class T>
std::optional<T> Choice(JsonReader& reader, const Json& parent, const std::string& key,
                        const std::string& path, const std::map<std::string, T>& choices) {
  const auto name = reader.String(parent, key, path);
  if (!name) return std::nullopt;
  const auto found = choices.find(*name);
  if (found == choices.end()) {
    std::string names;
    for (const auto& [n, v] : choices) names += (names.empty() ? "" : ", ") + n;
    reader.Problem(JsonReader::Join(path, key),
                   fmt::format("\"{}\" is not one of {}", *name, names));
    return std::nullopt;
  }
  return found->second;
}

Sprite ReadIcon(JsonReader& reader, const Json& parent, const std::string& path,
                const std::string& name) {
  Sprite icon;
  icon.name = name;
  const Json* json = reader.Object(parent, "icon", path);
  if (json == nullptr) return icon;
  const std::string at = JsonReader::Join(path, "icon");
  reader.OnlyKeys(*json, at, {"shape", "color"});
  icon.shape = Choice(reader, *json, "shape", at, kShapes).value_or(Sprite::Shape::Square);
  icon.color = reader.Color(*json, "color", at).value_or(glm::vec4(1.0f));
  return icon;
}

// A kind's visual: at least one part.
Model ReadKindModel(JsonReader& reader, const Json& parent, const std::string& path) {
  const auto found = parent.find("model");
  if (found != parent.end() && found->is_array() && found->empty()) {
    reader.Problem(JsonReader::Join(path, "model"), "expected an array of model parts");
  }
  return ReadModel(reader, parent, "model", path, true);
}

const Prefab* AddModelPrefab(LevelData& level, const std::string& name, Model model) {
  level.prefabs.push_back(
      Prefab{name, [model = std::move(model)](GameObject& root) { BuildModel(root, model); }});
  return &level.prefabs.back();
}

// Products come in two passes: every kind first, then the conversions that point between them.
void ReadProducts(JsonReader& reader, const Json& root, LevelData& level) {
  const Json* products = reader.Object(root, "products", "$");
  if (products == nullptr) return;
  if (products->empty()) reader.Problem("$.products", "at least one product kind is needed");
  for (const auto& [name, json] : products->items()) {
    const std::string path = "$.products." + name;
    if (!json.is_object()) {
      reader.Problem(path, "expected an object");
      continue;
    }
    reader.OnlyKeys(json, path, {"icon", "model", "cost", "convert"});
    ProductObject product;
    product.name = name;
    product.icon = ReadIcon(reader, json, path, name);
    product.cost = reader.Int(json, "cost", path, 0).value_or(0);
    product.prefab = AddModelPrefab(level, name, ReadKindModel(reader, json, path));
    level.products.push_back(product);
  }
  for (const auto& [name, json] : products->items()) {
    if (!json.is_object() || !json.contains("convert")) continue;
    const std::string path = "$.products." + name;
    const auto target = reader.String(json, "convert", path);
    if (!target) continue;
    const ProductObject* convert = level.FindProduct(*target);
    if (convert == nullptr) {
      reader.Problem(path + ".convert", fmt::format("no product kind named \"{}\"", *target));
      continue;
    }
    for (ProductObject& product : level.products) {
      if (product.name == name) product.convert = convert;
    }
  }
  // A conversion chain must end: a cycle would have sushi tables convert forever.
  for (const ProductObject& product : level.products) {
    std::set<const ProductObject*> seen;
    for (const ProductObject* p = &product; p != nullptr; p = p->convert) {
      if (!seen.insert(p).second) {
        reader.Problem("$.products." + product.name + ".convert", "the conversions form a cycle");
        break;
      }
    }
  }
}

void ReadFish(JsonReader& reader, const Json& root, LevelData& level) {
  const Json* fish = reader.Object(root, "fish", "$");
  if (fish == nullptr) return;
  for (const auto& [name, json] : fish->items()) {
    const std::string path = "$.fish." + name;
    if (!json.is_object()) {
      reader.Problem(path, "expected an object");
      continue;
    }
    reader.OnlyKeys(json, path, {"icon", "model", "product", "wanderRadius", "wanderDuration"});
    FishObject kind;
    kind.name = name;
    kind.icon = ReadIcon(reader, json, path, name);
    if (const auto product = reader.String(json, "product", path)) {
      kind.product = level.FindProduct(*product);
      if (kind.product == nullptr) {
        reader.Problem(path + ".product", fmt::format("no product kind named \"{}\"", *product));
      }
    }
    kind.wanderRadius = reader.Float(json, "wanderRadius", path, 0.0f, 3.0f).value_or(3.0f);
    const glm::vec2 duration =
        reader.Vec2(json, "wanderDuration", path, glm::vec2(2, 5)).value_or(glm::vec2(2, 5));
    if (duration.x < 0.0f || duration.y < duration.x) {
      reader.Problem(path + ".wanderDuration", "expected [min, max] with 0 <= min <= max");
    }
    kind.wanderDuration = duration;
    const Model model = ReadKindModel(reader, json, path);
    level.fish.push_back(kind);
    level.fishModels[&level.fish.back()] = AddModelPrefab(level, name, model);
  }
}

void ReadCatcher(JsonReader& reader, const Json& parent, const std::string& path,
                 Catcher& catcher) {
  const Json* json = reader.Object(parent, "catcher", path);
  if (json == nullptr) return;
  const std::string at = path + ".catcher";
  reader.OnlyKeys(*json, at, {"speed", "capacity", "speedMax", "capacityMax", "diveMax"});
  catcher._speed = reader.Vec2(*json, "speed", at).value_or(glm::vec2(0.0f));
  const glm::vec2 capacity = reader.Vec2(*json, "capacity", at).value_or(glm::vec2(0.0f));
  if (capacity.x < 0.0f || capacity.y < 0.0f || capacity.x != std::floor(capacity.x) ||
      capacity.y != std::floor(capacity.y)) {
    reader.Problem(at + ".capacity", "expected two whole numbers of at least 0");
  }
  catcher._capacity = glm::ivec2(capacity);
  // A maximum of 0 leaves the progress undefined: every maximum must be at least 1.
  catcher.upgrades.speedMax = reader.Int(*json, "speedMax", at, 1).value_or(1);
  catcher.upgrades.capacityMax = reader.Int(*json, "capacityMax", at, 1).value_or(1);
  catcher.upgrades.diveMax = reader.Int(*json, "diveMax", at, 1).value_or(1);
}

void ReadInstance(JsonReader& reader, const Json& root, LevelData& level) {
  const Json* json = reader.Object(root, "instance", "$");
  if (json == nullptr) return;
  const std::string path = "$.instance";
  reader.OnlyKeys(*json, path, {"transitionDuration", "catcher", "availableFish"});
  level.instance.transitionDuration =
      reader.Float(*json, "transitionDuration", path, 0.0f, 1.0f).value_or(1.0f);
  ReadCatcher(reader, *json, path, level.instance.catcher);
  const auto found = json->find("availableFish");
  if (found == json->end()) return;
  if (!found->is_array()) {
    reader.Problem(path + ".availableFish", "expected an array of fish kind names");
    return;
  }
  for (std::size_t i = 0; i < found->size(); ++i) {
    const std::string at = fmt::format("{}.availableFish[{}]", path, i);
    const Json& name = (*found)[i];
    const FishObject* fish = name.is_string() ? level.FindFish(name.get<std::string>()) : nullptr;
    if (fish == nullptr) {
      reader.Problem(at, fmt::format("no fish kind named {}", name.dump()));
    } else {
      level.instance.availableFish.push_back(fish);
    }
  }
}

}  // namespace

const ProductObject* LevelData::FindProduct(const std::string& name) const {
  for (const auto& p : products) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

const FishObject* LevelData::FindFish(const std::string& name) const {
  for (const auto& f : fish) {
    if (f.name == name) return &f;
  }
  return nullptr;
}

const Prefab* LevelData::FishModel(const FishObject& kind) const {
  const auto found = fishModels.find(&kind);
  return found == fishModels.end() ? nullptr : found->second;
}

bool ParseLevelData(const std::string& text, const std::string& name, LevelData& level,
                    std::string& error) {
  level = LevelData{};
  JsonReader reader(name);
  Json root;
  if (!reader.Parse(text, root)) {
    error = reader.Report();
    return false;
  }
  if (!root.is_object()) {
    reader.Problem("$", "expected an object");
  } else {
    std::vector<std::string> sections = {"products", "fish", "instance"};
    for (const std::string& section : PlayerDataSections()) sections.push_back(section);
    reader.OnlyKeys(root, "$", sections);
    ReadProducts(reader, root, level);
    ReadFish(reader, root, level);
    ReadInstance(reader, root, level);
    ReadPlayerData(reader, root, level.player);
  }
  error = reader.Report();
  return !reader.HasProblems();
}

bool LoadLevelData(const std::string& path, LevelData& level, std::string& error) {
  std::string text;
  if (!ReadTextFile(path, text)) {
    error = fmt::format("{}: cannot read the level data file", path);
    return false;
  }
  return ParseLevelData(text, path, level, error);
}

std::string DefaultLevelPath(const char* argv0) {
  std::error_code ignored;
  std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe", ignored);
  if (exe.empty() && argv0 != nullptr) exe = std::filesystem::absolute(argv0, ignored);
  return (exe.parent_path() / "assets" / "level.json").string();
}

}  // namespace sushi
