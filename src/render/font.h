#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace sushi {

// A TrueType font baked into a one-channel signed distance field atlas, so one atlas draws text
// crisp at every size and with outlines. Lays out single lines of UTF-8 text. No GL here.
class Font {
 public:
  // Where the game looks for its font unless a setting says otherwise.
  static constexpr const char* kDefaultPath =
      "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  // The glyph size in the atlas; text at other sizes scales the distance field.
  static constexpr float kBakePixels = 44.0f;
  // Distance-field pixels on either side of a glyph's edge that the atlas still tells apart.
  static constexpr int kFieldPixels = 6;
  // The atlas value on a glyph's edge, 0..1.
  static constexpr float kEdgeValue = 0.5f;

  // A glyph placed by `Layout`, in pixels with y down, and where it is in the atlas.
  struct PlacedGlyph {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{0.0f};
  };

  // Reads and bakes the font; null when the file is missing or is not a font, with `error`
  // naming the file and saying what to do.
  static std::unique_ptr<Font> Load(const std::string& path, std::string& error);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // One line of text at `pixelSize` (the distance from ascender to descender), the pen starting
  // at x = 0 with the top of the line at y = 0.
  std::vector<PlacedGlyph> Layout(std::string_view utf8, float pixelSize) const;
  // The width of the line and its height (`pixelSize`).
  glm::vec2 Measure(std::string_view utf8, float pixelSize) const;
  bool HasGlyph(char32_t codepoint) const { return glyphs_.count(codepoint) > 0; }

  const std::vector<std::uint8_t>& atlas() const { return atlas_; }
  glm::ivec2 atlasSize() const { return atlasSize_; }
  // How many atlas value steps (0..1) one pixel of the baked size spans across an edge.
  static float FieldPerPixel() { return kEdgeValue / static_cast<float>(kFieldPixels); }

 private:
  struct Glyph {
    int glyphIndex = 0;
    glm::vec2 offset{0.0f};  // from the pen on the baseline to the bitmap's top left, baked px
    glm::vec2 size{0.0f};    // bitmap size, baked px
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{0.0f};
    float advance = 0.0f;  // baked px
  };
  struct FontData;  // the file's bytes and stb_truetype's view of them

  Font();
  bool Bake(std::string& error);
  const Glyph* Find(char32_t codepoint) const;
  static std::vector<char32_t> Decode(std::string_view utf8);

  std::unique_ptr<FontData> data_;
  std::map<char32_t, Glyph> glyphs_;
  std::vector<std::uint8_t> atlas_;
  glm::ivec2 atlasSize_{0};
  float ascent_ = 0.0f;  // baked px above the baseline
  float lineHeight_ = 0.0f;
};

}  // namespace sushi
