#pragma once

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "content/level/json_reader.h"
#include "platform/mesh_renderer.h"

namespace sushi {

class GameObject;

// One primitive of a model, in its parent's space: the model's own for a top-level part, the
// parent part's for a child (a hand below its arm moves and scales with it).
struct ModelPart {
  // The object's name; empty gives its parent's name with " part".
  std::string name;
  MeshRenderer::Mesh mesh = MeshRenderer::Mesh::Box;
  glm::vec4 color{1.0f};
  glm::vec3 position{0.0f};
  glm::vec3 rotation{0.0f};  // Euler degrees
  glm::vec3 scale{1.0f};
  // Which part of a character figure it is, for the renderer's poses.
  MeshRenderer::PosePart pose = MeshRenderer::PosePart::None;
  bool castsBlobShadow = false;
  float blobShadowRadius = 0.0f;  // 0 takes it from the part's width
  std::vector<ModelPart> children;
};
using Model = std::vector<ModelPart>;

// Reads the model parts in the array under `key` of `parent`, with their children; a missing
// array is a problem only when `required`.
Model ReadModel(JsonReader& reader, const nlohmann::json& parent, const std::string& key,
                const std::string& path, bool required);

// Reads an array of model parts at `path`.
Model ReadModelValue(JsonReader& reader, const nlohmann::json& value, const std::string& path);

// The keys of one model part as the format page gives them (see FieldPage).
std::vector<FieldPage> ModelPartPage();

// A field of a record that holds a model.
template <class T>
Field<T> ModelField(const char* key, Model T::*member) {
  Field<T> made{key, [member](JsonReader& r, const nlohmann::json& v, const std::string& at,
                              T& record) { record.*member = ReadModelValue(r, v, at); }};
  // An empty model is "none"; the game's own looks are not written.
  return made.Shows([member](const T& record) { return record.*member; });
}

// A part as the builders write them: what it is, where, how large, its colour, and optionally
// the pose it follows and the parts below it.
ModelPart Part(const char* name, MeshRenderer::Mesh mesh, glm::vec3 position, glm::vec3 scale,
               glm::vec4 color, MeshRenderer::PosePart pose = MeshRenderer::PosePart::None,
               Model children = {});

// Builds one part with its children under `parent` and gives the part's object.
GameObject& BuildPart(GameObject& parent, const ModelPart& part);
// Builds the objects of a model under `root`, one child per top-level part.
void BuildModel(GameObject& root, const Model& model);

}  // namespace sushi
