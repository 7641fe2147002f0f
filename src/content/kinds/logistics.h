#pragma once

#include <string>

#include <glm/glm.hpp>

#include "content/level/layout.h"
#include "core/product_object.h"
#include "logistics/stack.h"
#include "logistics/sushi_table.h"

namespace sushi {

// The values of the kitchen's station entries (docs/level-format.md describes them): the
// component's own designer values, and what only the level knows.
struct StackValues : StackSettings {
  std::string type;  // a product kind's name; empty: any product
  const ProductObject* product = nullptr;
  int saveId = 0;
  // Where the products pile up, from the spot along the station's own axes.
  glm::vec3 pile{0.0f};
  // The docking area around the spot, x and z.
  glm::vec2 reach{1.0f, 1.0f};
  bool crate = false;
};
struct TableValues : SushiTableSettings {
  std::string input;
  std::string output;
  glm::vec3 size{2.4f, 0.9f, 0.9f};
};
struct TrashValues {};

// The kinds "stack", "table" and "trash", for the game's kinds table.
LayoutKind StackKind();
LayoutKind TableKind();
LayoutKind TrashKind();

}  // namespace sushi
