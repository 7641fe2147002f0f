#pragma once

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/mesh_renderer.h"

namespace sushi {

class GameObject;
class JsonReader;

// One primitive of a model, in the model's own space.
struct ModelPart {
  MeshRenderer::Mesh mesh = MeshRenderer::Mesh::Box;
  glm::vec4 color{1.0f};
  glm::vec3 position{0.0f};
  glm::vec3 rotation{0.0f};  // Euler degrees
  glm::vec3 scale{1.0f};
};
using Model = std::vector<ModelPart>;

// Reads the model parts in the array under `key` of `parent`; a missing array is a problem only
// when `required`.
Model ReadModel(JsonReader& reader, const nlohmann::json& parent, const std::string& key,
                const std::string& path, bool required);

// Builds the objects of a model under `root`, one child per part.
void BuildModel(GameObject& root, const Model& model);

}  // namespace sushi
