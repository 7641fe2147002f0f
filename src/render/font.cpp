/*
 * Turns a TrueType file into an atlas of signed distance fields and lays out single lines of text
 * from it. Load reads the file and has Bake fill the glyph table, the atlas and the line metrics,
 * all measured at kBakePixels. Layout and Measure then decode UTF-8 and scale those metrics to the
 * size asked for. The font data stays loaded after baking, because both still read kerning from
 * it.
 */
#include "render/font.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace sushi {

namespace {

constexpr int kAtlasWidth = 1024;
constexpr int kGlyphGap = 1;

// The characters the game's texts use: ASCII, Latin-1 and a few signs.
std::vector<char32_t> BakedCodepoints() {
  std::vector<char32_t> codepoints;
  for (char32_t c = 32; c < 127; ++c) codepoints.push_back(c);
  for (char32_t c = 160; c < 256; ++c) codepoints.push_back(c);
  for (char32_t c : {U'€', U'…', U'→', U'←', U'↑', U'↓', U'★', U'✓', U'✔', U'♥', U'•', U'−'}) {
    codepoints.push_back(c);
  }
  return codepoints;
}

}  // namespace

// `info` points into `bytes`, so the bytes must live as long as it does and must not be
// reallocated once stbtt_InitFont has run.
struct Font::FontData {
  std::vector<unsigned char> bytes;
  stbtt_fontinfo info{};
  float scale = 0.0f;  // font units to baked pixels
};

Font::Font() : data_(std::make_unique<FontData>()) {}
// Defined here, where FontData is complete, as the unique_ptr needs in order to delete it.
Font::~Font() = default;

std::unique_ptr<Font> Font::Load(const std::string& path, std::string& error) {
  const std::string hint =
      "install the fonts-dejavu-core package, or name another TrueType file with --font";
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = fmt::format("font \"{}\" cannot be read: {}", path, hint);
    return nullptr;
  }
  std::unique_ptr<Font> font(new Font());
  FontData& data = *font->data_;
  data.bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  // An empty file gives stb nothing to read, so it takes the same error path as a bad offset.
  const int offset = data.bytes.empty() ? -1 : stbtt_GetFontOffsetForIndex(data.bytes.data(), 0);
  if (offset < 0 || stbtt_InitFont(&data.info, data.bytes.data(), offset) == 0) {
    error = fmt::format("font \"{}\" is not a TrueType font: {}", path, hint);
    return nullptr;
  }
  if (!font->Bake(error)) {
    error = fmt::format("font \"{}\": {}", path, error);
    return nullptr;
  }
  return font;
}

bool Font::Bake(std::string& error) {
  FontData& data = *data_;
  data.scale = stbtt_ScaleForPixelHeight(&data.info, kBakePixels);
  int ascent = 0;
  int descent = 0;
  int lineGap = 0;
  stbtt_GetFontVMetrics(&data.info, &ascent, &descent, &lineGap);
  ascent_ = static_cast<float>(ascent) * data.scale;
  // The descent is negative below the baseline, so subtracting it adds: 1900 and -500 font units
  // make a line of 2400. The line gap is left out.
  lineHeight_ = static_cast<float>(ascent - descent) * data.scale;

  // Distance fields of every glyph, shelf-packed row by row into a fixed-width atlas.
  struct Bitmap {
    char32_t codepoint = 0;
    unsigned char* pixels = nullptr;
    glm::ivec2 size{0};
    glm::ivec2 place{0};
  };
  std::vector<Bitmap> bitmaps;
  glm::ivec2 pen{0};
  int rowHeight = 0;
  // Field units per pixel, chosen so that the value drops from the edge value to 0 just as the
  // padding of kFieldPixels ends.
  const float fieldScale = 255.0f * kEdgeValue / static_cast<float>(kFieldPixels);
  for (char32_t codepoint : BakedCodepoints()) {
    const int glyphIndex = stbtt_FindGlyphIndex(&data.info, static_cast<int>(codepoint));
    // Index 0 is the font's missing-glyph box. Skipping it lets Find fall back to '?', while a
    // space is kept for its advance.
    if (glyphIndex == 0 && codepoint != U' ') continue;  // not in this font
    Glyph glyph;
    glyph.glyphIndex = glyphIndex;
    int advance = 0;
    int bearing = 0;
    stbtt_GetGlyphHMetrics(&data.info, glyphIndex, &advance, &bearing);
    glyph.advance = static_cast<float>(advance) * data.scale;
    Bitmap bitmap;
    bitmap.codepoint = codepoint;
    int xoff = 0;
    int yoff = 0;
    bitmap.pixels = stbtt_GetGlyphSDF(&data.info, data.scale, glyphIndex, kFieldPixels,
                                      static_cast<unsigned char>(255.0f * kEdgeValue), fieldScale,
                                      &bitmap.size.x, &bitmap.size.y, &xoff, &yoff);
    glyph.offset = {static_cast<float>(xoff), static_cast<float>(yoff)};
    glyph.size = glm::vec2(bitmap.size);
    // A glyph with no outline, such as the space, has no bitmap: it takes no atlas room but still
    // gets its table entry below.
    if (bitmap.pixels != nullptr) {
      // A glyph that would cross the right edge opens a new row under the tallest one so far: at x
      // 1000, a width of 40 would end at 1040, past 1024.
      if (pen.x + bitmap.size.x > kAtlasWidth) {
        pen = {0, pen.y + rowHeight + kGlyphGap};
        rowHeight = 0;
      }
      bitmap.place = pen;
      pen.x += bitmap.size.x + kGlyphGap;
      rowHeight = std::max(rowHeight, bitmap.size.y);
      bitmaps.push_back(bitmap);
    }
    glyphs_[codepoint] = glyph;
  }
  // Find relies on '?' as its fallback, so a font without it is refused. The bitmaps belong to stb
  // and must be freed on this path too.
  if (glyphs_.count(U'?') == 0) {
    for (Bitmap& b : bitmaps) stbtt_FreeSDF(b.pixels, nullptr);
    error = "it has no glyphs for plain Latin text";
    return false;
  }
  // The height is known only after packing and is rounded up to a power of two: 300 used rows give
  // 512.
  int height = 1;
  while (height < pen.y + rowHeight) height *= 2;
  atlasSize_ = {kAtlasWidth, height};
  atlas_.assign(static_cast<std::size_t>(kAtlasWidth * height), 0);
  for (Bitmap& b : bitmaps) {
    for (int y = 0; y < b.size.y; ++y) {
      std::copy_n(b.pixels + y * b.size.x, b.size.x,
                  atlas_.begin() + (b.place.y + y) * kAtlasWidth + b.place.x);
    }
    stbtt_FreeSDF(b.pixels, nullptr);
    // The texture coordinates wait until now because they are fractions of the final atlas height.
    Glyph& glyph = glyphs_[b.codepoint];
    glyph.uvMin = glm::vec2(b.place) / glm::vec2(atlasSize_);
    glyph.uvMax = glm::vec2(b.place + b.size) / glm::vec2(atlasSize_);
  }
  return true;
}

const Font::Glyph* Font::Find(char32_t codepoint) const {
  auto it = glyphs_.find(codepoint);
  // Bake refuses a font without '?', so after a successful Load this lookup succeeds.
  if (it == glyphs_.end()) it = glyphs_.find(U'?');
  return it == glyphs_.end() ? nullptr : &it->second;
}

// Lays out one line: a newline is not among the baked characters and comes out as '?'.
std::vector<Font::PlacedGlyph> Font::Layout(std::string_view utf8, float pixelSize) const {
  std::vector<PlacedGlyph> placed;
  const float scale = pixelSize / kBakePixels;
  const std::vector<char32_t> codepoints = Decode(utf8);
  float penX = 0.0f;
  for (std::size_t i = 0; i < codepoints.size(); ++i) {
    const Glyph* glyph = Find(codepoints[i]);
    if (glyph == nullptr) continue;
    if (glyph->size.x > 0.0f) {
      PlacedGlyph p;
      // The origin is the top of the line with y down, so the baseline lies at ascent_. With an
      // ascent of 40 and an offset of -30, the glyph's top is at 10 baked pixels.
      p.min = glm::vec2(penX + glyph->offset.x * scale, (ascent_ + glyph->offset.y) * scale);
      p.max = p.min + glyph->size * scale;
      p.uvMin = glyph->uvMin;
      p.uvMax = glyph->uvMax;
      placed.push_back(p);
    }
    penX += glyph->advance * scale;
    if (i + 1 < codepoints.size()) {
      const Glyph* next = Find(codepoints[i + 1]);
      if (next != nullptr) {
        // Kerning comes in font units: data_->scale takes it to baked pixels, then `scale` to the
        // size asked for.
        penX += static_cast<float>(
                    stbtt_GetGlyphKernAdvance(&data_->info, glyph->glyphIndex, next->glyphIndex)) *
                data_->scale * scale;
      }
    }
  }
  return placed;
}

// Must add up the same advances and kerning as Layout, or measured and placed text would drift
// apart. Empty text has width 0 but still a full line's height.
glm::vec2 Font::Measure(std::string_view utf8, float pixelSize) const {
  const float scale = pixelSize / kBakePixels;
  const std::vector<char32_t> codepoints = Decode(utf8);
  float width = 0.0f;
  for (std::size_t i = 0; i < codepoints.size(); ++i) {
    const Glyph* glyph = Find(codepoints[i]);
    if (glyph == nullptr) continue;
    width += glyph->advance;
    if (i + 1 < codepoints.size()) {
      if (const Glyph* next = Find(codepoints[i + 1])) {
        width += static_cast<float>(
                     stbtt_GetGlyphKernAdvance(&data_->info, glyph->glyphIndex, next->glyphIndex)) *
                 data_->scale;
      }
    }
  }
  return {width * scale, lineHeight_ * scale};
}

std::vector<char32_t> Font::Decode(std::string_view utf8) {
  // Malformed bytes come out as U+FFFD, which draws as '?'.
  std::vector<char32_t> out;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    int length = 1;
    char32_t codepoint = lead;
    if (lead >= 0xF0) {
      length = 4;
      codepoint = lead & 0x07u;
    } else if (lead >= 0xE0) {
      length = 3;
      codepoint = lead & 0x0Fu;
    } else if (lead >= 0xC0) {
      length = 2;
      codepoint = lead & 0x1Fu;
    } else if (lead >= 0x80) {
      // A continuation byte cannot start a character; length 0 marks it invalid.
      length = 0;
    }
    // Also catches a sequence cut off by the end of the text, before the loop reads past it.
    bool isValid = length > 0 && i + static_cast<std::size_t>(length) <= utf8.size();
    for (int k = 1; isValid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
      isValid = (next & 0xC0u) == 0x80u;
      // Each following byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC, the euro
      // sign.
      codepoint = (codepoint << 6) | (next & 0x3Fu);
    }
    if (!isValid) {
      out.push_back(U'\uFFFD');
      // Skips just one byte, so that a good character right after a broken sequence survives: E2
      // 82 'A' gives two U+FFFD and then 'A'.
      ++i;
      continue;
    }
    out.push_back(codepoint);
    i += static_cast<std::size_t>(length);
  }
  return out;
}

}  // namespace sushi
