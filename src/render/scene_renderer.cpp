#include "render/scene_renderer.h"

#include <cmath>
#include <limits>
#include <vector>

#include "render/gl_api.h"
#include "render/ground_grid.h"
#include "render/scene_draw_list.h"

namespace sushi {

namespace {

// Past the distance where the fog has hidden all but this much, a ground is the water's colour.
constexpr float kFogHidesAllBut = 0.002f;

using Mesh = MeshRenderer::Mesh;

}  // namespace

std::unique_ptr<SceneRenderer> SceneRenderer::Create(std::string& error) {
  SceneShaders shaders = SceneShaders::Create(error);
  if (!shaders.corners) return nullptr;
  return std::unique_ptr<SceneRenderer>(new SceneRenderer(std::move(shaders)));
}

SceneRenderer::SceneRenderer(SceneShaders shaders) : shaders_(std::move(shaders)) {}

void SceneRenderer::Clear(const SceneLook& look) {
  glClearColor(look.clearColor.r, look.clearColor.g, look.clearColor.b, 1.0f);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

const Shader& SceneRenderer::DetailedShader(const SceneLook& look) const {
  // Light alone is exact at the corners; only the water's fog and caustics need the pixels.
  return look.fogDensity > 0.0f || look.causticStrength > 0.0f ? *shaders_.pixels
                                                               : *shaders_.corners;
}

void SceneRenderer::SetUp(const Shader& shader, const Frame& frame) const {
  const SceneLook& look = *frame.look;
  shader.Use();
  shader.Set("uViewProjection", frame.viewProjection);
  shader.Set("uLightDirection", look.lightDirection);
  shader.Set("uLightColor", look.lightColor);
  shader.Set("uSkyAmbient", look.skyAmbient);
  shader.Set("uGroundAmbient", look.groundAmbient);
  shader.Set("uTint", look.tint);
  shader.Set("uFogColor", look.fogColor);
  shader.Set("uFogDensity", look.fogDensity);
  shader.Set("uCausticStrength", look.causticStrength);
  shader.Set("uCameraPosition", frame.camera);
  shader.Set("uSeconds", frame.seconds);
}

void SceneRenderer::SetUpMeshState(const glm::mat4& view) const {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // The meshes' outward sides follow the right-hand rule; a view that mirrors the world (ours
  // maps a left-handed world into GL's right-handed view space) shows them turning the other way.
  glFrontFace(glm::determinant(glm::mat3(view)) < 0.0f ? GL_CW : GL_CCW);
}

int SceneRenderer::Draw(const SceneDrawList& list, const glm::mat4& view,
                        const glm::mat4& projection, const SceneLook& look, float seconds,
                        const FloorLayer& floorLayer) {
  Clear(look);
  const Frame frame{projection * view, glm::vec3(glm::inverse(view)[3]), &look, seconds};
  int drawCalls = 0;
  SetUpMeshState(view);
  glDisable(GL_BLEND);

  SetUp(*shaders_.corners, frame);
  for (int i = 0; i < MeshRenderer::kMeshCount; ++i) {
    drawCalls += meshes_.Draw(static_cast<Mesh>(i), list.opaque(static_cast<Mesh>(i)));
  }
  const Shader& detailed = DetailedShader(look);
  SetUp(detailed, frame);
  for (int i = 0; i < MeshRenderer::kMeshCount; ++i) {
    drawCalls += meshes_.Draw(static_cast<Mesh>(i), list.largeOpaque(static_cast<Mesh>(i)));
  }
  // Last of the opaque passes, so that the depth test spares what stands on the ground.
  drawCalls += DrawGrounds(list, frame);

  // Shadows and see-through meshes blend over what is drawn and leave the depth as it is.
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  if (!list.shadows().empty()) {
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-2.0f, -2.0f);
    SetUp(*shaders_.shadow, frame);
    drawCalls += meshes_.Draw(Mesh::Plane, list.shadows());
    glDisable(GL_POLYGON_OFFSET_FILL);
  }
  if (floorLayer) {
    glDepthMask(GL_TRUE);
    drawCalls += floorLayer();
    SetUpMeshState(view);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
  }
  SetUp(detailed, frame);
  for (int i = 0; i < MeshRenderer::kMeshCount; ++i) {
    drawCalls += meshes_.Draw(static_cast<Mesh>(i), list.transparent(static_cast<Mesh>(i)));
  }
  glDepthMask(GL_TRUE);
  glFrontFace(GL_CCW);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  return drawCalls;
}

int SceneRenderer::DrawGrounds(const SceneDrawList& list, const Frame& frame) {
  if (list.grounds().empty()) return 0;
  const float density = frame.look->fogDensity;
  const float reach = density > 0.0f ? -std::log(kFogHidesAllBut) / density
                                     : std::numeric_limits<float>::infinity();
  int drawCalls = 0;
  std::vector<MeshInstance> withSides;
  SetUp(*shaders_.ground, frame);
  for (const MeshInstance& ground : list.grounds()) {
    const GroundGrid grid =
        GroundGrid::Cover(ground.model, frame.viewProjection, frame.camera, reach);
    if (grid.CellCount() == 0) continue;
    if (grid.showsSides) withSides.push_back(ground);
    const Shader& shader = *shaders_.ground;
    shader.Set("uGridOrigin", grid.origin);
    shader.Set("uCellSize", grid.cellSize);
    shader.Set("uColumns", grid.columns);
    shader.Set("uGroundRim", glm::vec4(grid.rimMin, grid.rimMax));
    shader.Set("uGroundTop", grid.top);
    shader.Set("uGroundColor", glm::vec3(ground.color));
    drawCalls += meshes_.DrawGrid(grid.columns, grid.rows);
  }
  if (!withSides.empty()) {
    SetUp(DetailedShader(*frame.look), frame);
    drawCalls += meshes_.DrawGroundSides(withSides);
  }
  return drawCalls;
}

}  // namespace sushi
