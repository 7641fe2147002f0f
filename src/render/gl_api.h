#pragma once

// The one place that includes the GL headers: OpenGL 3.3 core on the desktop (the system's GL
// library exports every core entry point), OpenGL ES 3.0 in the browser. The renderer keeps to
// what both have.
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
#endif

namespace sushi {

// The first lines of every shader: the version (and, for GLSL ES, the default precisions).
// Shader bodies are written in the subset that GLSL 3.30 and GLSL ES 3.00 share.
inline const char* ShaderPreamble() {
#if defined(__EMSCRIPTEN__)
  return "#version 300 es\nprecision highp float;\nprecision mediump sampler2D;\n";
#else
  return "#version 330 core\n";
#endif
}

}  // namespace sushi
