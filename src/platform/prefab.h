#pragma once

#include <functional>
#include <string>

namespace sushi {

class GameObject;

// A template object: a named builder that creates an object tree under the given root and wires
// the references inside it. Its address is its identity: pools and lists compare templates by it.
struct Prefab {
  std::string name;
  std::function<void(GameObject& root)> build;
};

}  // namespace sushi
