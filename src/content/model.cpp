/*
 * Reads models from JSON and builds them as objects. ReadModel and ReadPart call each other to
 * follow nested children, and BuildModel and BuildPart do the same on the way to the scene, so the
 * tree of parts becomes a tree of objects of the same shape. Mistakes in the data go to the
 * JsonReader as problems and do not stop the reading.
 */
#include "content/model.h"

#include <fmt/format.h>

#include <map>
#include <nlohmann/json.hpp>

#include "content/json_reader.h"
#include "platform/engine.h"

namespace sushi {

namespace {

using Json = nlohmann::json;
using Pose = MeshRenderer::PosePart;

// The keys are the names accepted in the data. The map keeps them sorted, so a problem lists them
// as "box, capsule, cone, cylinder, plane, sphere".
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

// The value of a name under `key` in `names`; an unknown name is a problem listing the known ones.
template <class Value>
std::optional<Value> ReadName(JsonReader& reader, const Json& part, const std::string& key,
                              const std::string& path, const std::map<std::string, Value>& names,
                              std::optional<std::string> fallback) {
  // Without a fallback the key has to be in the data, as with "mesh". A fallback is looked up in
  // `names` like any other name, so it must be one of them, as "none" is for the poses.
  const auto name = reader.String(part, key, path, std::move(fallback));
  if (!name) return std::nullopt;
  const auto found = names.find(*name);
  if (found != names.end()) return found->second;
  std::string known;
  for (const auto& [each, value] : names) known += (known.empty() ? "" : ", ") + each;
  reader.Problem(JsonReader::Join(path, key), fmt::format("\"{}\" is not one of {}", *name, known));
  return std::nullopt;
}

// Each value_or puts a usable default in place of a value that could not be read, so one wrong
// field does not keep the others from being checked.
ModelPart ReadPart(JsonReader& reader, const Json& part, const std::string& at) {
  // A key read below must be listed here as well, or the reader would object to it.
  reader.OnlyKeys(part, at,
                  {"name", "mesh", "color", "position", "rotation", "scale", "pose",
                   "castsBlobShadow", "blobShadowRadius", "children"});
  ModelPart p;
  p.name = reader.String(part, "name", at, "").value_or("");
  p.mesh =
      ReadName(reader, part, "mesh", at, kMeshes, std::nullopt).value_or(MeshRenderer::Mesh::Box);
  p.color = reader.Color(part, "color", at, glm::vec4(1.0f)).value_or(glm::vec4(1.0f));
  p.position = reader.Vec3(part, "position", at, glm::vec3(0.0f)).value_or(glm::vec3(0.0f));
  p.rotation = reader.Vec3(part, "rotation", at, glm::vec3(0.0f)).value_or(glm::vec3(0.0f));
  p.scale = reader.Vec3(part, "scale", at, glm::vec3(1.0f)).value_or(glm::vec3(1.0f));
  p.pose = ReadName(reader, part, "pose", at, kPoses, "none").value_or(Pose::None);
  p.castsBlobShadow = reader.Bool(part, "castsBlobShadow", at, false).value_or(false);
  p.blobShadowRadius = reader.Float(part, "blobShadowRadius", at, 0.0f, 0.0f).value_or(0.0f);
  p.children = ReadModel(reader, part, "children", at, false);
  return p;
}

}  // namespace

// An absent key gives an empty model and is a problem only if `required` is set. Children are read
// with it off, which ends the recursion at parts that have none. An entry that is no object is
// reported under its index and left out, while the others are still read.
Model ReadModel(JsonReader& reader, const Json& parent, const std::string& key,
                const std::string& path, bool required) {
  Model model;
  const std::string at = JsonReader::Join(path, key);
  const auto found = parent.find(key);
  if (found == parent.end()) {
    if (required) reader.Problem(at, "missing");
    return model;
  }
  if (!found->is_array()) {
    reader.Problem(at, "expected an array of model parts");
    return model;
  }
  for (std::size_t i = 0; i < found->size(); ++i) {
    const Json& part = (*found)[i];
    const std::string partPath = fmt::format("{}[{}]", at, i);
    if (!part.is_object()) {
      reader.Problem(partPath, "expected an object");
      continue;
    }
    model.push_back(ReadPart(reader, part, partPath));
  }
  return model;
}

// Position, rotation and scale are local to the parent, so a child at y 1 under a part scaled by
// 0.5 sits 0.5 above that part's middle. A part without a name is called after its parent, "Body
// part" under "Body".
GameObject& BuildPart(GameObject& parent, const ModelPart& part) {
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
  BuildModel(piece, part.children);
  return piece;
}

// The parts are created in the order of the list. An empty model adds nothing, which is where the
// recursion through BuildPart stops.
void BuildModel(GameObject& root, const Model& model) {
  for (const ModelPart& part : model) BuildPart(root, part);
}

}  // namespace sushi
