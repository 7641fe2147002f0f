/*
 * Uploads lists of UI quads and draws each list with a single indexed call. Create builds the
 * shader, the vertex layout and the atlas texture once; DrawScreen and DrawWorld then set the
 * depth state and pass their projection to the shared Draw. Both go through one vertex buffer,
 * refilled per call, and one index buffer that only grows. The fragment shader picks a distance
 * function by the shape number and turns the distance into edge coverage, or reads the atlas for
 * glyphs. GL state such as blending stays changed after a draw.
 */
#include "render/ui_renderer.h"

#include <cstdint>

#include <glm/gtc/matrix_transform.hpp>

#include "render/font.h"
#include "render/gl_api.h"

namespace sushi {

namespace {

// The locations have to match the attribute table in Create. The shape number arrives as a float,
// so adding 0.5 before the cast rounds it: 2.0 becomes 2.5 and then 2. It is passed on flat
// because integers cannot be interpolated.
constexpr const char* kUiVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec2 aHalfSize;
layout(location = 3) in vec4 aColor;
layout(location = 4) in float aShape;
layout(location = 5) in vec4 aFill;
uniform mat4 uProjection;
out vec2 vLocal;
out vec2 vHalfSize;
out vec4 vColor;
out vec4 vFill;
flat out int vShape;
void main() {
  vLocal = aLocal;
  vHalfSize = aHalfSize;
  vColor = aColor;
  vFill = aFill;
  vShape = int(aShape + 0.5);
  gl_Position = uProjection * vec4(aPosition, 1.0);
}
)";

// Shapes are distance functions in a unit square fitted into the element (y up, edge at 1);
// the coverage of a pixel comes from how fast the distance changes across it.
constexpr const char* kUiFragment = R"(
in vec2 vLocal;
in vec2 vHalfSize;
in vec4 vColor;
in vec4 vFill;
flat in int vShape;
uniform sampler2D uAtlas;
layout(location = 0) out vec4 fragColor;

const int kRect = 0;
const int kGlyph = 1;
const int kSquare = 2;
const int kCircle = 3;
const int kFish = 4;
const int kSushi = 5;
const int kCoin = 6;
const int kStar = 7;
const int kArrow = 8;
const int kRing = 9;

float Cover(float d) {
  float w = max(fwidth(d), 1e-5);
  return clamp(0.5 - d / w, 0.0, 1.0);
}
float Box(vec2 p, vec2 b, float r) {
  vec2 q = abs(p) - b + r;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
float Ellipse(vec2 p, vec2 r) { return (length(p / r) - 1.0) * min(r.x, r.y); }
float Triangle(vec2 p, vec2 p0, vec2 p1, vec2 p2) {
  vec2 e0 = p1 - p0, e1 = p2 - p1, e2 = p0 - p2;
  vec2 v0 = p - p0, v1 = p - p1, v2 = p - p2;
  vec2 q0 = v0 - e0 * clamp(dot(v0, e0) / dot(e0, e0), 0.0, 1.0);
  vec2 q1 = v1 - e1 * clamp(dot(v1, e1) / dot(e1, e1), 0.0, 1.0);
  vec2 q2 = v2 - e2 * clamp(dot(v2, e2) / dot(e2, e2), 0.0, 1.0);
  float s = sign(e0.x * e2.y - e0.y * e2.x);
  vec2 d = min(min(vec2(dot(q0, q0), s * (v0.x * e0.y - v0.y * e0.x)),
                   vec2(dot(q1, q1), s * (v1.x * e1.y - v1.y * e1.x))),
               vec2(dot(q2, q2), s * (v2.x * e2.y - v2.y * e2.x)));
  return -sqrt(d.x) * sign(d.y);
}
float Star(vec2 p, float r, float inner) {
  const vec2 k1 = vec2(0.809016994, -0.587785252);
  const vec2 k2 = vec2(-0.809016994, -0.587785252);
  p.x = abs(p.x);
  p -= 2.0 * max(dot(k1, p), 0.0) * k1;
  p -= 2.0 * max(dot(k2, p), 0.0) * k2;
  p.x = abs(p.x);
  p.y -= r;
  vec2 ba = inner * vec2(-k1.y, k1.x) - vec2(0.0, 1.0);
  float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
  return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}

// The part of the element a fill shows.
bool IsFilled(vec2 local, vec2 halfSize) {
  int method = int(vFill.x + 0.5);
  float amount = vFill.y;
  bool reversed = vFill.z > 0.5;
  if (method == 0) return true;
  if (method == 3) {
    float turn = atan(local.x, local.y) / 6.28318531;  // clockwise from twelve o'clock
    if (turn < 0.0) turn += 1.0;
    return reversed ? (1.0 - turn) <= amount : turn <= amount;
  }
  vec2 t = (local + halfSize) / max(2.0 * halfSize, vec2(1e-6));
  float along = method == 1 ? t.x : t.y;
  return reversed ? along >= 1.0 - amount : along <= amount;
}

void main() {
  if (vShape == kGlyph) {
    float d = texture(uAtlas, vLocal).r;
    float w = max(fwidth(d), 1e-4);
    fragColor = vec4(vColor.rgb, vColor.a * clamp((d - vFill.x) / w + 0.5, 0.0, 1.0));
    return;
  }
  if (!IsFilled(vLocal, vHalfSize)) discard;
  vec2 p = vLocal / max(min(vHalfSize.x, vHalfSize.y), 1e-6);
  vec3 color = vColor.rgb;
  float d = -1.0;
  if (vShape == kSquare) {
    d = Box(p, vec2(0.9), 0.25);
  } else if (vShape == kCircle) {
    d = length(p) - 0.96;
  } else if (vShape == kRing) {
    d = abs(length(p) - 0.95) - 0.04;
  } else if (vShape == kCoin) {
    d = length(p) - 0.95;
    color = mix(color, color * 0.72, Cover(abs(length(p) - 0.66) - 0.07));
  } else if (vShape == kFish) {
    d = min(Ellipse(p - vec2(0.14, 0.0), vec2(0.66, 0.42)),
            Triangle(p, vec2(-0.42, 0.0), vec2(-0.95, 0.45), vec2(-0.95, -0.45)));
    color = mix(color, vec3(0.12, 0.1, 0.12), Cover(length(p - vec2(0.46, 0.1)) - 0.09));
  } else if (vShape == kSushi) {
    float rice = Box(p - vec2(0.0, -0.2), vec2(0.78, 0.34), 0.3);
    float topping = Box(p - vec2(0.0, 0.16), vec2(0.9, 0.2), 0.2);
    d = min(rice, topping);
    color = mix(vec3(0.98, 0.96, 0.9), color, Cover(topping));
    color = mix(color, vec3(0.14, 0.2, 0.17), Cover(Box(p, vec2(0.14, 0.56), 0.0)));
  } else if (vShape == kStar) {
    d = Star(p, 0.97, 0.45);
  } else if (vShape == kArrow) {
    d = min(Triangle(p, vec2(0.0, 0.96), vec2(-0.72, 0.12), vec2(0.72, 0.12)),
            Box(p - vec2(0.0, -0.38), vec2(0.27, 0.54), 0.06));
  }
  float alpha = vShape == kRect ? 1.0 : Cover(d);
  fragColor = vec4(color, vColor.a * alpha);
}
)";

// With a buffer bound to GL_ARRAY_BUFFER, GL takes the pointer argument as a byte offset into that
// buffer, hence the cast.
const void* Offset(std::size_t bytes) {
  return reinterpret_cast<const void*>(bytes);
}

}  // namespace

std::unique_ptr<UiRenderer> UiRenderer::Create(const Font& font, std::string& error) {
  auto shader = Shader::Create("ui", kUiVertex, kUiFragment, error);
  if (!shader) return nullptr;
  // Owned from here on, so the destructor frees whatever has been generated.
  std::unique_ptr<UiRenderer> ui(new UiRenderer(std::move(shader)));

  glGenVertexArrays(1, &ui->vertexArray_);
  // Stays bound through the setup below, because it records the attribute pointers, the vertex
  // buffer each one reads and the element buffer.
  glBindVertexArray(ui->vertexArray_);
  glGenBuffers(1, &ui->vertexBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, ui->vertexBuffer_);
  struct Attribute {
    GLuint location;
    GLint size;
    std::size_t offset;
  };
  // Location, number of floats and byte offset of each UiVertex field. A field added to UiVertex
  // reaches the shader only with a row here and an input in kUiVertex.
  const Attribute attributes[] = {
      {0, 3, offsetof(UiVertex, position)}, {1, 2, offsetof(UiVertex, local)},
      {2, 2, offsetof(UiVertex, halfSize)}, {3, 4, offsetof(UiVertex, color)},
      {4, 1, offsetof(UiVertex, shape)},    {5, 4, offsetof(UiVertex, fill)},
  };
  for (const Attribute& a : attributes) {
    glEnableVertexAttribArray(a.location);
    glVertexAttribPointer(a.location, a.size, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          Offset(a.offset));
  }
  glGenBuffers(1, &ui->indexBuffer_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ui->indexBuffer_);
  glBindVertexArray(0);

  glGenTextures(1, &ui->atlas_);
  glBindTexture(GL_TEXTURE_2D, ui->atlas_);
  // Atlas rows are tightly packed single bytes. With GL's default alignment of 4, a row 510 texels
  // wide would be read as 512 bytes and each row would slip two further.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.atlasSize().x, font.atlasSize().y, 0, GL_RED,
               GL_UNSIGNED_BYTE, font.atlas().data());
  // There are no mipmaps, and GL's default minifying filter needs them; without this the texture
  // would be incomplete. Linear filtering also blends the distances between texels, which keeps
  // glyph edges smooth when scaled.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  return ui;
}

// The GL context has to be current here, and still be so when `shader_` deletes its program
// afterwards.
UiRenderer::~UiRenderer() {
  glDeleteTextures(1, &atlas_);
  glDeleteBuffers(1, &indexBuffer_);
  glDeleteBuffers(1, &vertexBuffer_);
  glDeleteVertexArrays(1, &vertexArray_);
}

// Makes the index buffer cover at least `quads` quads. The indices depend only on a quad's
// position in the list, so they are kept between draws and a shorter list uses the front part.
// Capacity starts at 256 and doubles: 300 quads give 512, which is 3072 indices.
void UiRenderer::GrowIndices(std::size_t quads) {
  if (quads <= indexedQuads_) return;
  std::size_t capacity = indexedQuads_ == 0 ? 256 : indexedQuads_;
  while (capacity < quads) capacity *= 2;
  std::vector<std::uint32_t> indices;
  indices.reserve(capacity * 6);
  for (std::uint32_t q = 0; q < capacity; ++q) {
    // Four vertices a quad: quad 1 starts at vertex 4 and gets 4, 5, 6 and 4, 6, 7.
    const std::uint32_t v = q * 4;
    for (std::uint32_t i : {v, v + 1, v + 2, v, v + 2, v + 3}) indices.push_back(i);
  }
  // The vertex array holds the element buffer binding.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  indexedQuads_ = capacity;
}

// Returns the number of draw calls made, 0 for an empty list. Vertices beyond the last full group
// of four are not drawn.
int UiRenderer::Draw(const std::vector<UiVertex>& vertices, const glm::mat4& projection) {
  const std::size_t quads = vertices.size() / 4;
  if (quads == 0) return 0;
  glBindVertexArray(vertexArray_);
  // Has to follow the vertex array binding, or the element buffer would be attached to whichever
  // array was bound before.
  GrowIndices(quads);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(UiVertex)),
               vertices.data(), GL_STREAM_DRAW);
  shader_->Use();
  shader_->Set("uProjection", projection);
  // The sampler holds a texture unit number, not a texture name; 0 matches GL_TEXTURE0 below.
  shader_->Set("uAtlas", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that an opaque target stays opaque: 0.5 drawn over 1 gives 0.5 +
  // 1 * 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // The screen projection flips y and with it the winding, and a world canvas can be seen from
  // behind, so neither side may be culled.
  glDisable(GL_CULL_FACE);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
  return 1;
}

int UiRenderer::DrawScreen(const std::vector<UiVertex>& vertices, glm::vec2 screenSize) {
  glDisable(GL_DEPTH_TEST);
  // Bottom and top are swapped to put y = 0 at the top edge: on an 800 by 600 screen, pixel (400,
  // 150) lands at (0, 0.5) in clip space. Without a depth test, list order alone decides what
  // covers what.
  return Draw(vertices, glm::ortho(0.0f, screenSize.x, screenSize.y, 0.0f, -1.0f, 1.0f));
}

int UiRenderer::DrawWorld(const std::vector<UiVertex>& vertices, const glm::mat4& viewProjection) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Quads are tested against the scene but leave no depth, so overlapping quads of one canvas
  // paint in list order and transparent corners hide nothing drawn later.
  glDepthMask(GL_FALSE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Negative values pull the quads towards the viewer in depth only, so a canvas lying flat on a
  // surface does not flicker against it.
  glPolygonOffset(-4.0f, -4.0f);
  const int drawCalls = Draw(vertices, viewProjection);
  glDisable(GL_POLYGON_OFFSET_FILL);
  // Clearing the depth buffer obeys this mask too, so leaving it off would keep old depth into the
  // next frame. The depth test ends up disabled, and a later scene pass has to enable it itself.
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
  return drawCalls;
}

}  // namespace sushi
