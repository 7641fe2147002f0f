#pragma once

#include <memory>
#include <string>

#include "render/shader.h"

namespace sushi {

// The programs that draw the scene, sharing one model of light and water: a directional light
// with a half-Lambert falloff, a sky-and-ground ambient, a tint, moving caustics on faces that
// look up and fog toward the water's colour with distance. Each mesh takes its own share of the
// tint, the light's colour and the fog (`MeshRenderer::waterShare`): the scenery all of it, a fish
// little of it, so that it keeps its kind's colour. Faces are flat: their light comes from their
// own normal. Vertex inputs as in `MeshLibrary`.
//
// On a rasteriser that runs on the CPU the pixels are the cost, so the light is worked out per
// pixel only where the corners are too far apart for it.
struct SceneShaders {
  // Meshes lit, fogged and lit by caustics at their corners; each pixel only blends.
  std::unique_ptr<Shader> corners;
  // The same worked out per pixel, for large and see-through meshes under water.
  std::unique_ptr<Shader> pixels;
  // A ground's top as a grid of square cells made from the vertex number alone (no vertex
  // inputs): lit and fogged at the cells' corners, its caustics sharpened per pixel.
  std::unique_ptr<Shader> ground;
  // Blob shadows: unit planes darkest at the centre, fading into the water with distance.
  std::unique_ptr<Shader> shadow;

  // Null members and `error` set when a program does not build.
  static SceneShaders Create(std::string& error);
};

}  // namespace sushi
