/*
 * Turns the UI trees of an engine into flat lists of quads, one for screen canvases and one for
 * world canvases. Collect empties both lists and walks each canvas depth first, so the order of
 * the vertices is the painting order. The walk emits an object's image, text and joystick, then
 * descends with the group effect combined for each child. All of them end in AddQuad, which fixes
 * the corner order the renderer's indices rely on.
 */
#include "render/ui_draw_list.h"

#include <algorithm>
#include <string>

#include "platform/engine.h"
#include "platform/joystick.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "render/font.h"

namespace sushi {

namespace {

constexpr float kLineSpacing = 1.2f;  // line pitch in font sizes
constexpr glm::vec4 kStickBase{1.0f, 1.0f, 1.0f, 0.22f};
constexpr glm::vec4 kStickRim{1.0f, 1.0f, 1.0f, 0.55f};
constexpr glm::vec4 kStickKnob{1.0f, 1.0f, 1.0f, 0.9f};
constexpr float kKnobShare = 0.45f;  // the knob's radius in handle ranges

// These codes travel as a float in fill.x and have to match the numbers IsFilled compares against
// in the UI fragment shader. Code 0 shows the whole element.
float FillMethodCode(UiImage::FillMethod method) {
  switch (method) {
    case UiImage::FillMethod::None:
      return 0.0f;
    case UiImage::FillMethod::Horizontal:
      return 1.0f;
    case UiImage::FillMethod::Vertical:
      return 2.0f;
    case UiImage::FillMethod::Radial:
      return 3.0f;
  }
  return 0.0f;
}

// Splits at every newline and keeps empty lines: "a\n" gives "a" and an empty line, and an empty
// text gives one empty line, so there is at least one entry. The views point into `text`, which
// has to outlive them.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return lines;
    start = end + 1;
  }
}

}  // namespace

// The match is exact and case-sensitive. Rect and Glyph have no entry, so an icon name cannot
// select them.
std::optional<UiShape> UiDrawList::ShapeOf(std::string_view icon) {
  struct Named {
    std::string_view name;
    UiShape shape;
  };
  static constexpr Named kShapes[] = {
      {"square", UiShape::Square}, {"circle", UiShape::Circle}, {"fish", UiShape::Fish},
      {"sushi", UiShape::Sushi},   {"coin", UiShape::Coin},     {"star", UiShape::Star},
      {"arrow", UiShape::Arrow},   {"ring", UiShape::Ring},
  };
  for (const Named& named : kShapes) {
    if (named.name == icon) return named.shape;
  }
  return std::nullopt;
}

void UiDrawList::Collect(const Engine& engine) {
  screen_.clear();
  world_.clear();
  for (const Canvas* canvas : Canvas::InDrawOrder(engine, Canvas::RenderMode::ScreenSpace)) {
    Walk(canvas->gameObject(), UiGroup::EffectAt(canvas->gameObject()), screen_);
  }
  for (const Canvas* canvas : Canvas::InDrawOrder(engine, Canvas::RenderMode::WorldSpace)) {
    Walk(canvas->gameObject(), UiGroup::EffectAt(canvas->gameObject()), world_);
  }
}

void UiDrawList::Walk(const GameObject& object, UiGroup::Effect effect,
                      std::vector<UiVertex>& out) {
  // `effect` already holds this object's groups.
  if (effect.alpha <= 0.0f) return;
  // The order of these steps is the layering within one object: text over its image, the stick
  // over both, children over all of them.
  if (const UiImage* image = object.GetComponent<UiImage>(); image && image->enabled()) {
    AddImage(*image, effect.alpha, out);
  }
  if (const UiText* text = object.GetComponent<UiText>(); text && text->enabled()) {
    AddText(*text, effect.alpha, out);
  }
  // The stick is drawn in window pixels: only a screen canvas can show it.
  if (const Joystick* stick = object.GetComponent<Joystick>(); stick && stick->enabled()) {
    if (&out == &screen_ && stick->IsShown()) AddJoystick(*stick, effect.alpha, out);
  }
  // Only a child's own active flag is tested, because an inactive object further up has already
  // cut the walk off before its children.
  for (const Transform* child : object.transform().children()) {
    const GameObject& next = child->gameObject();
    // A canvas inside a canvas draws in its own turn.
    if (!next.activeSelf() || next.GetComponent<Canvas>() != nullptr) continue;
    Walk(next, UiGroup::Combine(effect, next), out);
  }
}

void UiDrawList::AddQuad(const glm::mat4& toCanvas, glm::vec2 min, glm::vec2 max, UiVertex corner,
                         glm::vec2 localMin, glm::vec2 localMax, std::vector<UiVertex>& out) {
  // The corners run bottom-left, top-left, top-right, bottom-right, which GrowIndices joins as
  // triangles 0-1-2 and 0-2-3. `corner` is a copy, so colour, shape, half size and fill carry over
  // to all four vertices while position and local change.
  const glm::vec2 points[] = {{min.x, min.y}, {min.x, max.y}, {max.x, max.y}, {max.x, min.y}};
  const glm::vec2 locals[] = {{localMin.x, localMin.y},
                              {localMin.x, localMax.y},
                              {localMax.x, localMax.y},
                              {localMax.x, localMin.y}};
  for (int i = 0; i < 4; ++i) {
    corner.position = glm::vec3(toCanvas * glm::vec4(points[i], 0.0f, 1.0f));
    corner.local = locals[i];
    out.push_back(corner);
  }
}

void UiDrawList::AddImage(const UiImage& image, float alpha, std::vector<UiVertex>& out) const {
  const UiRect* rect = image.gameObject().GetComponent<UiRect>();
  if (rect == nullptr) return;
  const UiRect::Rect local = rect->LocalRect();
  if (local.IsEmpty() || image.color.a * alpha <= 0.0f) return;
  const bool isFilling = image.fillMethod != UiImage::FillMethod::None;
  if (isFilling && image.fillAmount() <= 0.0f) return;
  UiVertex corner;
  corner.color = glm::vec4(glm::vec3(image.color), image.color.a * alpha);
  corner.halfSize = local.size() * 0.5f;
  // No icon means a plain rectangle; a name that no shape has falls back to the rounded square, so
  // the element still shows.
  corner.shape = static_cast<float>(
      ShapeOf(image.icon).value_or(image.icon.empty() ? UiShape::Rect : UiShape::Square));
  corner.fill = {FillMethodCode(image.fillMethod), image.fillAmount(),
                 image.isFillReversed ? 1.0f : 0.0f, 0.0f};
  const glm::vec2 centre = local.center();
  // Local coordinates are centred: a rectangle from (10, 20) to (110, 60) gets locals from (-50,
  // -20) to (50, 20) and a half size of (50, 20).
  AddQuad(image.transform().LocalToWorld(), local.min, local.max, corner, local.min - centre,
          local.max - centre, out);
}

void UiDrawList::AddText(const UiText& text, float alpha, std::vector<UiVertex>& out) const {
  const UiRect* rect = text.gameObject().GetComponent<UiRect>();
  if (font_ == nullptr || rect == nullptr || text.text.empty() || text.fontSize <= 0.0f) return;
  if (text.color.a * alpha <= 0.0f) return;
  const UiRect::Rect local = rect->LocalRect();
  const glm::mat4 toCanvas = text.transform().LocalToWorld();
  const std::vector<std::string_view> lines = Lines(text.text);
  const float size = text.fontSize;
  // The last line takes one font size, each line before it a full pitch: three lines at size 20
  // are 20 + 20 * 1.2 * 2 = 68 high, so a middle-aligned block starts 34 above the centre.
  const float height = size + size * kLineSpacing * static_cast<float>(lines.size() - 1);
  float top = local.max.y;  // the UI's y is up
  if (text.verticalAlign == UiText::VerticalAlign::Middle) top = local.center().y + height / 2;
  if (text.verticalAlign == UiText::VerticalAlign::Bottom) top = local.min.y + height;
  UiVertex corner;
  corner.color = glm::vec4(glm::vec3(text.color), text.color.a * alpha);
  corner.shape = static_cast<float>(UiShape::Glyph);
  // The glyph branch of the shader returns before any fill test, so fill.x is free to carry the
  // edge threshold.
  corner.fill = {Font::kEdgeValue, 0.0f, 0.0f, 0.0f};
  for (std::string_view line : lines) {
    const float width = font_->Measure(line, size).x;
    float left = local.min.x;
    if (text.horizontalAlign == UiText::HorizontalAlign::Center)
      left = local.center().x - width / 2;
    if (text.horizontalAlign == UiText::HorizontalAlign::Right) left = local.max.x - width;
    for (const Font::PlacedGlyph& glyph : font_->Layout(line, size)) {
      // Glyph boxes are measured downwards from the line's top while the element's y runs up, so
      // the glyph's max.y becomes the lower edge.
      const glm::vec2 min(left + glyph.min.x, top - glyph.max.y);
      const glm::vec2 max(left + glyph.max.x, top - glyph.min.y);
      corner.halfSize = (max - min) * 0.5f;
      // The atlas runs top down: a glyph's bottom edge is its largest v.
      AddQuad(toCanvas, min, max, corner, {glyph.uvMin.x, glyph.uvMax.y},
              {glyph.uvMax.x, glyph.uvMin.y}, out);
    }
    top -= size * kLineSpacing;
  }
}

void UiDrawList::AddJoystick(const Joystick& joystick, float alpha,
                             std::vector<UiVertex>& out) const {
  // In window pixels, where the stick says; y runs down there, which a circle does not mind.
  const float range = joystick.handleRangeOnScreen();
  if (range <= 0.0f) return;
  const auto circle = [&](glm::vec2 centre, float radius, UiShape shape, glm::vec4 color) {
    UiVertex corner;
    corner.color = glm::vec4(glm::vec3(color), color.a * alpha);
    corner.shape = static_cast<float>(shape);
    corner.halfSize = glm::vec2(radius);
    AddQuad(glm::mat4(1.0f), centre - radius, centre + radius, corner, glm::vec2(-radius),
            glm::vec2(radius), out);
  };
  const glm::vec2 base = joystick.basePosition();
  // Later quads cover earlier ones: disc, rim, then knob. With a range of 80 the knob's radius is
  // 80 * 0.45 = 36.
  circle(base, range, UiShape::Circle, kStickBase);
  circle(base, range, UiShape::Ring, kStickRim);
  circle(joystick.knobPosition(), range * kKnobShare, UiShape::Circle, kStickKnob);
}

}  // namespace sushi
