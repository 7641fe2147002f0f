/*
 * Holds the GLSL of four programs as text and builds them together: meshes shaded at their
 * corners, meshes shaded per pixel, grounds and blob shadows. Each stage is pieced together from
 * shared text followed by its own main, so a change to the light, fog or caustic functions reaches
 * every stage that includes them. In both mesh programs the vertex stage lights a whole triangle
 * at once and hands the result on flat; they differ in where fog and caustics are worked out. The
 * uniform names here are the strings the renderer sets before each pass, so the two must change
 * together.
 */
#include "render/scene_shaders.h"

namespace sushi {

namespace {

// The light and water, for both stages.
constexpr const char* kLight = R"(
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uTint;
uniform float uFogDensity;
uniform float uCausticStrength;
uniform vec3 uCameraPosition;
uniform float uSeconds;

// A face of `color` turned toward `n`, taking `waterShare` of the tint and of the light's own
// colour (the rest of the light is as bright, but grey); half-Lambert keeps the shaded sides soft
// instead of black.
vec3 Lit(vec3 n, vec3 color, float waterShare) {
  float diffuse = clamp(dot(n, uLightDirection) * 0.6 + 0.4, 0.0, 1.0);
  diffuse *= diffuse;
  vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
  vec3 light = ambient + uLightColor * diffuse * 1.2;
  light = mix(vec3(dot(light, vec3(1.0 / 3.0))), light, waterShare);
  return color * light * mix(vec3(1.0), uTint, waterShare);
}

// What the caustics add at their brightest to a face turned toward `n`.
vec3 CausticLight(vec3 n) {
  return uCausticStrength * max(n.y, 0.0) * uLightColor * uTint;
}

// The caustics' waves at a place, where 0 to 1 light the face (smooth enough to be worked out at
// the corners of a ground's cells and sharpened per pixel).
float Waves(vec3 world) {
  vec2 p = world.xz * 0.9;
  float waves = sin(p.x * 2.1 + uSeconds * 1.3) * sin(p.y * 1.7 - uSeconds * 1.1) +
                sin((p.x + p.y) * 1.3 + uSeconds * 0.7);
  return waves * 0.5 + 0.5;
}

// The bright, narrow lines of light the waves make, 0 to 1.
float Sharpen(float waves) {
  float c = clamp(waves, 0.0, 1.0);
  return c * c * c;
}

// The caustics' moving pattern at a place, 0 to 1.
float Caustic(vec3 world) {
  return uCausticStrength > 0.0 ? Sharpen(Waves(world)) : 0.0;
}

// How far a place has faded into the water, 0 to 1.
float Fog(vec3 world) {
  return clamp(1.0 - exp(-uFogDensity * length(world - uCameraPosition)), 0.0, 1.0);
}
)";

// The instance inputs and the face's light, for the mesh programs' vertex stage.
constexpr const char* kMeshInputs = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aModel;
layout(location = 6) in vec4 aColor;
layout(location = 7) in float aWaterShare;
uniform mat4 uViewProjection;
flat out vec4 vLit;
flat out vec3 vCausticLight;
flat out float vWaterShare;

// The normal of the triangle ending here, in the world: the cofactors of the model turn it as
// the model turns and stretches the surface.
vec3 WorldNormal() {
  mat3 m = mat3(aModel);
  mat3 cofactors = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
  return normalize(cofactors * aNormal) * sign(dot(m[0], cross(m[1], m[2])));
}

vec4 LightFace() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  vec3 n = WorldNormal();
  vLit = vec4(Lit(n, aColor.rgb, aWaterShare), aColor.a);
  vCausticLight = CausticLight(n);
  vWaterShare = aWaterShare;
  gl_Position = uViewProjection * world;
  return world;
}
)";

// The pattern is sharpened and the fog scaled by the water share before interpolation, so the
// fragment stage only blends two numbers.
constexpr const char* kCornersVertex = R"(
out vec2 vShade;  // the caustics and the fog here
void main() {
  vec4 world = LightFace();
  vShade = vec2(Caustic(world.xyz), Fog(world.xyz) * aWaterShare);
}
)";

// Caustics are added before the fog is mixed in, so fog hides them along with the face. Alpha
// stays as the instance gave it.
constexpr const char* kCornersFragment = R"(
flat in vec4 vLit;
flat in vec3 vCausticLight;
in vec2 vShade;
uniform vec3 uFogColor;
layout(location = 0) out vec4 fragColor;
void main() {
  fragColor = vec4(mix(vLit.rgb + vCausticLight * vShade.x, uFogColor, vShade.y), vLit.a);
}
)";

// Position interpolates exactly across a triangle, but fog does not. With density 0.1 and an edge
// running 20 units away from the camera, the fog halfway is 1 - exp(-1) = 0.63, while the mean of
// its two ends would give 0.43.
constexpr const char* kPixelsVertex = R"(
out vec3 vWorld;
void main() {
  vWorld = LightFace().xyz;
}
)";

// Same blend as the corners program, with both terms evaluated at the pixel's own place. The water
// share arrives flat because the fog it scales is not known until here.
constexpr const char* kPixelsFragment = R"(
flat in vec4 vLit;
flat in vec3 vCausticLight;
flat in float vWaterShare;
in vec3 vWorld;
uniform vec3 uFogColor;
layout(location = 0) out vec4 fragColor;
void main() {
  vec3 color = vLit.rgb + vCausticLight * Caustic(vWorld);
  fragColor = vec4(mix(color, uFogColor, Fog(vWorld) * vWaterShare), vLit.a);
}
)";

// Vertex n is corner (n % (columns + 1), n / (columns + 1)) of the grid; corners past the top's
// rim are pulled onto it. Every face of a ground looks up, so its lit and fogged colour is worked
// out here; each pixel sharpens the caustics' waves and adds what the fog leaves of them.
constexpr const char* kGroundVertex = R"(
uniform mat4 uViewProjection;
uniform vec3 uFogColor;
uniform vec2 uGridOrigin;
uniform float uCellSize;
uniform int uColumns;
uniform vec4 uGroundRim;  // min x, min z, max x, max z
uniform float uGroundTop;
uniform vec3 uGroundColor;
out vec3 vColor;
out vec2 vWaves;  // the waves, and how much of the caustics the fog leaves
void main() {
  ivec2 corner = ivec2(gl_VertexID % (uColumns + 1), gl_VertexID / (uColumns + 1));
  vec2 xz = clamp(uGridOrigin + vec2(corner) * uCellSize, uGroundRim.xy, uGroundRim.zw);
  vec3 world = vec3(xz.x, uGroundTop, xz.y);
  float fog = Fog(world);
  vColor = mix(Lit(vec3(0.0, 1.0, 0.0), uGroundColor, 1.0), uFogColor, fog);
  vWaves = vec2(Waves(world), uCausticStrength > 0.0 ? 1.0 - fog : 0.0);
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// The colour arrives already fogged, so the caustics are scaled by what the fog leaves; the sum
// equals adding them first and fogging afterwards. Sharpening after interpolation keeps the lines
// narrow: midway between waves of 0 and 1 it gives 0.125, not 0.5.
constexpr const char* kGroundFragment = R"(
in vec3 vColor;
in vec2 vWaves;
layout(location = 0) out vec4 fragColor;
void main() {
  vec3 light = CausticLight(vec3(0.0, 1.0, 0.0));
  fragColor = vec4(vColor + light * (Sharpen(vWaves.x) * vWaves.y), 1.0);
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
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  vLocal = aPosition.xz * 2.0;
  vStrength = aColor.a * (1.0 - Fog(world.xyz));
  gl_Position = uViewProjection * world;
}
)";

constexpr const char* kShadowFragment = R"(
in vec2 vLocal;
in float vStrength;
layout(location = 0) out vec4 fragColor;
void main() {
  float alpha = vStrength * (1.0 - smoothstep(0.25, 1.0, length(vLocal)));
  fragColor = vec4(0.08, 0.05, 0.04, alpha);
}
)";

}  // namespace

SceneShaders SceneShaders::Create(std::string& error) {
  const std::string light = kLight;
  // GLSL needs functions declared before use: LightFace calls Lit and CausticLight, so the light
  // text comes first and each main last.
  const std::string mesh = light + kMeshInputs;
  SceneShaders shaders;
  shaders.corners = Shader::Create("mesh", mesh + kCornersVertex, kCornersFragment, error);
  // Every failure returns an empty set, not the programs built so far, because the renderer's
  // Create tests only `corners` to learn whether all four exist.
  if (!shaders.corners) return {};
  shaders.pixels =
      Shader::Create("large mesh", mesh + kPixelsVertex, light + kPixelsFragment, error);
  if (!shaders.pixels) return {};
  // No mesh inputs here: the ground's vertices come from gl_VertexID and uniforms alone.
  shaders.ground = Shader::Create("ground", light + kGroundVertex, light + kGroundFragment, error);
  if (!shaders.ground) return {};
  // The vertex stage takes the light text for Fog alone and declares its own inputs, at the same
  // locations as the mesh programs.
  shaders.shadow = Shader::Create("blob shadow", light + kShadowVertex, kShadowFragment, error);
  if (!shaders.shadow) return {};
  return shaders;
}

}  // namespace sushi
