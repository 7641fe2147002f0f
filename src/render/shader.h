#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace sushi {

// A linked GL program built from a vertex and a fragment body; the version line comes from
// `ShaderPreamble`, so the same bodies compile natively and in the browser.
class Shader {
 public:
  // Returns null when compiling or linking fails; `error` then names the shader and the stage
  // and carries the driver's log.
  static std::unique_ptr<Shader> Create(std::string_view name, std::string_view vertexBody,
                                        std::string_view fragmentBody, std::string& error);
  ~Shader();
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;

  void Use() const;
  // Uniform setters by name; a name the linker dropped is ignored.
  void Set(const char* name, float value) const;
  void Set(const char* name, int value) const;
  void Set(const char* name, glm::vec2 value) const;
  void Set(const char* name, glm::vec3 value) const;
  void Set(const char* name, glm::vec4 value) const;
  void Set(const char* name, const glm::mat4& value) const;

 private:
  explicit Shader(unsigned program) : program_(program) {}
  int Location(const char* name) const;

  unsigned program_ = 0;
};

}  // namespace sushi
