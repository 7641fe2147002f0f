#include "content/model.h"

#include <fmt/format.h>

#include <map>
#include <nlohmann/json.hpp>

#include "content/json_reader.h"
#include "platform/engine.h"

namespace sushi {

namespace {

using Json = nlohmann::json;

const std::map<std::string, MeshRenderer::Mesh> kMeshes = {
    {"box", MeshRenderer::Mesh::Box},           {"sphere", MeshRenderer::Mesh::Sphere},
    {"cylinder", MeshRenderer::Mesh::Cylinder}, {"cone", MeshRenderer::Mesh::Cone},
    {"capsule", MeshRenderer::Mesh::Capsule},   {"plane", MeshRenderer::Mesh::Plane},
};

std::optional<MeshRenderer::Mesh> ReadMesh(JsonReader& reader, const Json& part,
                                           const std::string& path) {
  const auto name = reader.String(part, "mesh", path);
  if (!name) return std::nullopt;
  const auto found = kMeshes.find(*name);
  if (found != kMeshes.end()) return found->second;
  reader.Problem(
      JsonReader::Join(path, "mesh"),
      fmt::format("\"{}\" is not one of box, capsule, cone, cylinder, plane, sphere", *name));
  return std::nullopt;
}

ModelPart ReadPart(JsonReader& reader, const Json& part, const std::string& at) {
  reader.OnlyKeys(part, at, {"mesh", "color", "position", "rotation", "scale"});
  ModelPart p;
  p.mesh = ReadMesh(reader, part, at).value_or(MeshRenderer::Mesh::Box);
  p.color = reader.Color(part, "color", at, glm::vec4(1.0f)).value_or(glm::vec4(1.0f));
  p.position = reader.Vec3(part, "position", at, glm::vec3(0.0f)).value_or(glm::vec3(0.0f));
  p.rotation = reader.Vec3(part, "rotation", at, glm::vec3(0.0f)).value_or(glm::vec3(0.0f));
  p.scale = reader.Vec3(part, "scale", at, glm::vec3(1.0f)).value_or(glm::vec3(1.0f));
  return p;
}

}  // namespace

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

void BuildModel(GameObject& root, const Model& model) {
  for (const ModelPart& part : model) {
    GameObject& piece = root.engine().CreateObject(root.name() + " part", &root);
    piece.transform().setLocalPosition(part.position);
    piece.transform().setLocalEulerAngles(part.rotation);
    piece.transform().setLocalScale(part.scale);
    auto& renderer = piece.AddComponent<MeshRenderer>();
    renderer.mesh = part.mesh;
    renderer.color = part.color;
  }
}

}  // namespace sushi
