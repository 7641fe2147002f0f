/*
 * Compiles a vertex and a fragment stage, links them into one GL program and hands it out as an
 * owning Shader. Create stops at the first failure and deletes the GL objects made so far, so a
 * Shader exists only around a program that linked. The setters write to whichever program is
 * current, so Use has to come before Set.
 */
#include "render/shader.h"

#include <fmt/format.h>

#include <glm/gtc/type_ptr.hpp>
#include <string>

#include "render/gl_api.h"

namespace sushi {

namespace {

// Shaders and programs have separate query calls, and `isProgram` picks the pair that fits
// `object`. The buffer has at least one byte even when the driver reports no log; the terminator
// and trailing newlines are stripped, so an empty log comes back as an empty string.
std::string InfoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram) {
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  } else {
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  }
  std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
  if (isProgram) {
    glGetProgramInfoLog(object, length, nullptr, log.data());
  } else {
    glGetShaderInfoLog(object, length, nullptr, log.data());
  }
  while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
  return log;
}

// Compiles one stage; returns 0 and fills `error` when it fails.
GLuint CompileStage(GLenum stage, std::string_view name, std::string_view body,
                    std::string& error) {
  const std::string source = std::string(ShaderPreamble()) + std::string(body);
  // GL copies the text during glShaderSource, so `source` only has to live until then. The null
  // length array there makes GL read up to the terminator.
  const char* text = source.c_str();
  const GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  error = fmt::format("shader \"{}\": the {} stage does not compile: {}", name,
                      stage == GL_VERTEX_SHADER ? "vertex" : "fragment", InfoLog(shader, false));
  glDeleteShader(shader);
  return 0;
}

}  // namespace

std::unique_ptr<Shader> Shader::Create(std::string_view name, std::string_view vertexBody,
                                       std::string_view fragmentBody, std::string& error) {
  const GLuint vertex = CompileStage(GL_VERTEX_SHADER, name, vertexBody, error);
  if (vertex == 0) return nullptr;
  const GLuint fragment = CompileStage(GL_FRAGMENT_SHADER, name, fragmentBody, error);
  if (fragment == 0) {
    glDeleteShader(vertex);
    return nullptr;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glLinkProgram(program);
  // A shader still attached is only marked for deletion and goes when the program does, so no
  // later path has to release the stages.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    error = fmt::format("shader \"{}\" does not link: {}", name, InfoLog(program, true));
    glDeleteProgram(program);
    return nullptr;
  }
  return std::unique_ptr<Shader>(new Shader(program));
}

Shader::~Shader() {
  glDeleteProgram(program_);
}

void Shader::Use() const {
  glUseProgram(program_);
}

int Shader::Location(const char* name) const {
  return glGetUniformLocation(program_, name);
}

void Shader::Set(const char* name, float value) const {
  glUniform1f(Location(name), value);
}
void Shader::Set(const char* name, int value) const {
  glUniform1i(Location(name), value);
}
void Shader::Set(const char* name, glm::vec2 value) const {
  glUniform2fv(Location(name), 1, glm::value_ptr(value));
}
void Shader::Set(const char* name, glm::vec3 value) const {
  glUniform3fv(Location(name), 1, glm::value_ptr(value));
}
void Shader::Set(const char* name, glm::vec4 value) const {
  glUniform4fv(Location(name), 1, glm::value_ptr(value));
}
void Shader::Set(const char* name, const glm::mat4& value) const {
  // glm stores matrices column by column, as GL expects, so no transpose is asked for.
  glUniformMatrix4fv(Location(name), 1, GL_FALSE, glm::value_ptr(value));
}

}  // namespace sushi
