/*
 * Turns a JSON array of model parts into a tree of ModelPart values, and builds such a tree as
 * game objects. ReadModelValue counts the parts first, then ReadParts and the field table call
 * each other through "children" until the whole nesting is read. BuildModel and BuildPart recurse
 * over the result in the same way, each part's object becoming the parent of its children's.
 * Problems go to the reader while the caller still gets a model, which may be empty.
 */
#include "content/level/model.h"

#include <fmt/format.h>

#include <map>
#include <nlohmann/json.hpp>

#include "content/level/json_reader.h"
#include "content/level/world_bounds.h"
#include "platform/engine.h"

namespace sushi {

namespace {

using Json = nlohmann::json;
using Pose = MeshRenderer::PosePart;

// This map and kPoses must stay above kPartFields, which takes them while the file's constants are
// initialised in order of definition.
const std::map<std::string, MeshRenderer::Mesh> kMeshes = {
    {"box", MeshRenderer::Mesh::Box},           {"sphere", MeshRenderer::Mesh::Sphere},
    {"cylinder", MeshRenderer::Mesh::Cylinder}, {"cone", MeshRenderer::Mesh::Cone},
    {"capsule", MeshRenderer::Mesh::Capsule},   {"plane", MeshRenderer::Mesh::Plane},
};

const std::map<std::string, Pose> kPoses = {
    {"none", Pose::None},         {"body", Pose::Body},         {"head", Pose::Head},
    {"leftArm", Pose::LeftArm},   {"rightArm", Pose::RightArm}, {"leftLeg", Pose::LeftLeg},
    {"rightLeg", Pose::RightLeg},
};

// The most parts one model may have, children included: each is an object of the game, and a
// fish's or a customer's model is built again for every one of them.
constexpr std::size_t kMaxModelParts = 256;

// Declared ahead of the table because its "children" field calls this, while the body reads each
// part with the table.
Model ReadParts(JsonReader& reader, const Json& value, const std::string& path);

const Fields<ModelPart> kPartFields = {
    field::String("name", &ModelPart::name),
    field::Choice("mesh", &ModelPart::mesh, kMeshes).Required(),
    field::Color("color", &ModelPart::color),
    field::Vec("position", &ModelPart::position, WorldCoordinate()),
    field::Vec("rotation", &ModelPart::rotation).Unit("degrees"),
    field::Vec("scale", &ModelPart::scale, WorldCoordinate()).Unit("factors"),
    field::Choice("pose", &ModelPart::pose, kPoses),
    field::Bool("castsBlobShadow", &ModelPart::castsBlobShadow),
    field::Float("blobShadowRadius", &ModelPart::blobShadowRadius, WorldLength()),
    field::Custom<ModelPart>("children",
                             [](JsonReader& r, const Json& v, const std::string& at,
                                ModelPart& part) { part.children = ReadParts(r, v, at); })
        .Shows([](const ModelPart& part) { return part.children; }),
};

}  // namespace

std::vector<FieldPage> ModelPartPage() {
  return PageOf(kPartFields, ModelPart{});
}

namespace {

// The parts in the array `parts`, their children's included. The parser bounds the nesting, so
// this recursion and the reader's through "children" are bounded too.
std::size_t CountParts(const Json& parts) {
  // Two parts, one of them with three children, count 2 + 3 = 5.
  std::size_t count = parts.size();
  for (const Json& part : parts) {
    // An element that is not an object still counts as one of the array, but has no children to
    // add.
    if (!part.is_object()) continue;
    const auto children = part.find("children");
    if (children != part.end() && children->is_array()) count += CountParts(*children);
  }
  return count;
}

Model ReadParts(JsonReader& reader, const Json& value, const std::string& path) {
  Model model;
  if (!value.is_array()) {
    reader.Problem(path, "expected an array of model parts");
    return model;
  }
  for (std::size_t i = 0; i < value.size(); ++i) {
    ModelPart part;
    reader.Read(value[i], JsonReader::Index(path, i), kPartFields, part);
    // An element that is not an object gives no part, so the model can be shorter than the array.
    // Without this test a part with default values would be added in its place.
    if (value[i].is_object()) model.push_back(std::move(part));
  }
  return model;
}

}  // namespace

Model ReadModelValue(JsonReader& reader, const Json& value, const std::string& path) {
  if (value.is_array()) {
    // Counted here and not in ReadParts, so that the limit covers the whole tree and is checked
    // once, before any part is read: 200 parts with one child each make 400 and are refused. A
    // value that is not an array goes on to ReadParts, which reports it.
    const std::size_t parts = CountParts(value);
    if (parts > kMaxModelParts) {
      reader.Problem(path,
                     fmt::format("expected at most {} model parts, children included, found {}",
                                 kMaxModelParts, parts));
      return {};
    }
  }
  return ReadParts(reader, value, path);
}

Model ReadModel(JsonReader& reader, const Json& parent, const std::string& key,
                const std::string& path, bool required) {
  const auto found = parent.find(key);
  // A null under the key counts as present, so it is reported as not being an array even where the
  // model is optional.
  if (found != parent.end()) return ReadModelValue(reader, *found, JsonReader::Join(path, key));
  if (required) reader.Problem(JsonReader::Join(path, key), "missing");
  return {};
}

ModelPart Part(const char* name, MeshRenderer::Mesh mesh, glm::vec3 position, glm::vec3 scale,
               glm::vec4 color, MeshRenderer::PosePart pose, Model children) {
  // Rotation and the blob shadow keep their defaults; a caller that needs them sets them on the
  // part it gets back.
  return {.name = name,
          .mesh = mesh,
          .color = color,
          .position = position,
          .scale = scale,
          .pose = pose,
          .children = std::move(children)};
}

GameObject& BuildPart(GameObject& parent, const ModelPart& part) {
  // Unnamed parts nest their names: under "Hat" comes "Hat part", and an unnamed child of that is
  // "Hat part part".
  const std::string name = part.name.empty() ? parent.name() + " part" : part.name;
  GameObject& piece = parent.engine().CreateObject(name, &parent);
  piece.transform().setLocalPosition(part.position);
  piece.transform().setLocalEulerAngles(part.rotation);
  piece.transform().setLocalScale(part.scale);
  auto& renderer = piece.AddComponent<MeshRenderer>();
  renderer.mesh = part.mesh;
  renderer.color = part.color;
  renderer.posePart = part.pose;
  renderer.castsBlobShadow = part.castsBlobShadow;
  renderer.blobShadowRadius = part.blobShadowRadius;
  // The recursion ends at a part without children, for which BuildModel's loop does nothing.
  BuildModel(piece, part.children);
  return piece;
}

void BuildModel(GameObject& root, const Model& model) {
  for (const ModelPart& part : model) BuildPart(root, part);
}

}  // namespace sushi
