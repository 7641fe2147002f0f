#pragma once

#include <glm/glm.hpp>

namespace sushi {

// The dive record: where the actor reappears on land coming back from the water, and where it
// lands after jumping out. Both at the origin means: not coming back from a dive.
class ReturnStruct {
 public:
  ReturnStruct() = default;
  ReturnStruct(glm::vec3 waterPoint, glm::vec3 landPoint)
      : _waterPoint(waterPoint), _landPoint(landPoint) {}

  glm::vec3 water() const { return _waterPoint; }
  glm::vec3 land() const { return _landPoint; }

 private:
  glm::vec3 _waterPoint{0.0f};
  glm::vec3 _landPoint{0.0f};
};

}  // namespace sushi
