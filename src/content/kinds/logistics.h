#pragma once

#include <string>

#include <glm/glm.hpp>

#include "content/level/layout.h"
#include "core/product_object.h"

namespace sushi {

// The values of the kitchen's station entries (docs/level-format.md describes them).
struct StackValues {
  std::string type;  // a product kind's name; empty: any product
  const ProductObject* product = nullptr;
  int saveId = 0;
  int limit = 6;
  bool backpack = false;
  bool take = false;
  bool interactive = false;
  // Where the products pile up, from the spot along the station's own axes.
  glm::vec3 pile{0.0f};
  // The docking area around the spot, x and z.
  glm::vec2 reach{1.0f, 1.0f};
  bool crate = false;
  glm::vec3 offset{0.2f, 0.2f, 0.2f};
  glm::vec3 rotation{0.0f};
  glm::vec3 perOffset{0.0f};
  glm::vec3 scale{0.15f, 0.15f, 0.15f};
  glm::ivec2 axes{1, 1};
};
struct TableValues {
  std::string input;
  std::string output;
  float cooldown = 1.0f;
  glm::vec3 pointOffset{0.0f};
  glm::vec3 size{2.4f, 0.9f, 0.9f};
};
struct TrashValues {};

// The kinds "stack", "table" and "trash", for the game's kinds table.
LayoutKind StackKind();
LayoutKind TableKind();
LayoutKind TrashKind();

}  // namespace sushi
