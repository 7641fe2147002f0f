#include "render/scene_renderer.h"

#include "render/gl_api.h"
#include "render/scene_draw_list.h"

namespace sushi {

namespace {

constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in mat4 aModel;
layout(location = 6) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec4 vColor;
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vColor = aColor;
  gl_Position = uViewProjection * world;
}
)";

// Each triangle is shaded flat from its own plane, found from how the world position changes
// across the pixel; it faces the camera, as every triangle left after culling does.
constexpr const char* kMeshFragment = R"(
in vec3 vWorld;
in vec4 vColor;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uTint;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform float uCausticStrength;
uniform vec3 uCameraPosition;
uniform float uSeconds;
layout(location = 0) out vec4 fragColor;
void main() {
  vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
  if (dot(n, uCameraPosition - vWorld) < 0.0) n = -n;
  // Half-Lambert keeps the shaded sides soft instead of black.
  float lambert = dot(n, uLightDirection);
  float diffuse = clamp(lambert * 0.6 + 0.4, 0.0, 1.0);
  diffuse *= diffuse;
  vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
  vec3 color = vColor.rgb * (ambient + uLightColor * diffuse * 1.2);
  if (uCausticStrength > 0.0) {
    vec2 p = vWorld.xz * 0.9;
    float waves = sin(p.x * 2.1 + uSeconds * 1.3) * sin(p.y * 1.7 - uSeconds * 1.1) +
                  sin((p.x + p.y) * 1.3 + uSeconds * 0.7);
    float caustic = pow(clamp(waves * 0.5 + 0.5, 0.0, 1.0), 3.0);
    color += uCausticStrength * caustic * max(n.y, 0.0) * uLightColor;
  }
  color *= uTint;
  float fog = 1.0 - exp(-uFogDensity * length(vWorld - uCameraPosition));
  color = mix(color, uFogColor, clamp(fog, 0.0, 1.0));
  fragColor = vec4(color, vColor.a);
}
)";

// A blob shadow is a unit plane; its darkness falls off softly from the centre to the rim.
constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in mat4 aModel;
layout(location = 6) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vLocal;
out float vStrength;
out vec3 vWorld;
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  vLocal = aPosition.xz * 2.0;
  vStrength = aColor.a;
  vWorld = world.xyz;
  gl_Position = uViewProjection * world;
}
)";

constexpr const char* kShadowFragment = R"(
in vec2 vLocal;
in float vStrength;
in vec3 vWorld;
uniform float uFogDensity;
uniform vec3 uCameraPosition;
layout(location = 0) out vec4 fragColor;
void main() {
  float r = length(vLocal);
  float alpha = vStrength * (1.0 - smoothstep(0.25, 1.0, r));
  float fog = 1.0 - exp(-uFogDensity * length(vWorld - uCameraPosition));
  fragColor = vec4(0.08, 0.05, 0.04, alpha * (1.0 - fog));
}
)";

}  // namespace

std::unique_ptr<SceneRenderer> SceneRenderer::Create(std::string& error) {
  auto meshShader = Shader::Create("mesh", kMeshVertex, kMeshFragment, error);
  if (!meshShader) return nullptr;
  auto shadowShader = Shader::Create("blob shadow", kShadowVertex, kShadowFragment, error);
  if (!shadowShader) return nullptr;
  return std::unique_ptr<SceneRenderer>(
      new SceneRenderer(std::move(meshShader), std::move(shadowShader)));
}

SceneRenderer::SceneRenderer(std::unique_ptr<Shader> meshShader,
                             std::unique_ptr<Shader> shadowShader)
    : meshShader_(std::move(meshShader)), shadowShader_(std::move(shadowShader)) {}

void SceneRenderer::Clear(const SceneLook& look) {
  glClearColor(look.clearColor.r, look.clearColor.g, look.clearColor.b, 1.0f);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void SceneRenderer::SetUp(const Shader& shader, const glm::mat4& view, const glm::mat4& projection,
                          const SceneLook& look, float seconds) const {
  shader.Use();
  shader.Set("uViewProjection", projection * view);
  shader.Set("uLightDirection", look.lightDirection);
  shader.Set("uLightColor", look.lightColor);
  shader.Set("uSkyAmbient", look.skyAmbient);
  shader.Set("uGroundAmbient", look.groundAmbient);
  shader.Set("uTint", look.tint);
  shader.Set("uFogColor", look.fogColor);
  shader.Set("uFogDensity", look.fogDensity);
  shader.Set("uCausticStrength", look.causticStrength);
  shader.Set("uCameraPosition", glm::vec3(glm::inverse(view)[3]));
  shader.Set("uSeconds", seconds);
}

int SceneRenderer::Draw(const SceneDrawList& list, const glm::mat4& view,
                        const glm::mat4& projection, const SceneLook& look, float seconds) {
  Clear(look);
  int drawCalls = 0;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // The meshes' outward sides follow the right-hand rule; a view that mirrors the world (ours
  // maps a left-handed world into GL's right-handed view space) shows them turning the other way.
  glFrontFace(glm::determinant(glm::mat3(view)) < 0.0f ? GL_CW : GL_CCW);
  glDisable(GL_BLEND);

  SetUp(*meshShader_, view, projection, look, seconds);
  for (int i = 0; i < MeshRenderer::kMeshCount; ++i) {
    const auto kind = static_cast<MeshRenderer::Mesh>(i);
    drawCalls += meshes_.Draw(kind, list.opaque(kind));
  }

  // Shadows and see-through meshes blend over what is drawn and leave the depth as it is.
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  if (!list.shadows().empty()) {
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-2.0f, -2.0f);
    SetUp(*shadowShader_, view, projection, look, seconds);
    drawCalls += meshes_.Draw(MeshRenderer::Mesh::Plane, list.shadows());
    glDisable(GL_POLYGON_OFFSET_FILL);
  }
  SetUp(*meshShader_, view, projection, look, seconds);
  for (int i = 0; i < MeshRenderer::kMeshCount; ++i) {
    const auto kind = static_cast<MeshRenderer::Mesh>(i);
    drawCalls += meshes_.Draw(kind, list.transparent(kind));
  }
  glDepthMask(GL_TRUE);
  glFrontFace(GL_CCW);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  return drawCalls;
}

}  // namespace sushi
