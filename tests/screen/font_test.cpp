/*
 * Checks font loading and its error messages, then the layout, measuring and fallback of the
 * default font. The FontLoad tests call Font::Load themselves with bad paths. The FontTest ones
 * share a single font, loaded before the first of them and deleted after the last, so they must
 * leave it unchanged.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "picture.h"
#include "render/font.h"

namespace sushi {
namespace {

class FontTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    // release() hands ownership to the static pointer, so TearDownTestSuite has to delete the
    // font.
    font_ = Font::Load(Font::kDefaultPath, error).release();
    ASSERT_NE(font_, nullptr) << error;
  }
  static void TearDownTestSuite() {
    delete font_;
    font_ = nullptr;
  }

  static Font* font_;
};

Font* FontTest::font_ = nullptr;

TEST(FontLoad, MissingFileIsAClearError) {
  std::string error;
  EXPECT_EQ(Font::Load("/nonexistent/Nothing.ttf", error), nullptr);
  EXPECT_NE(error.find("/nonexistent/Nothing.ttf"), std::string::npos) << error;
  EXPECT_NE(error.find("--font"), std::string::npos) << error;
}

TEST(FontLoad, FileThatIsNoFontIsAClearError) {
  const auto path = testing::TempPath("not-a-font.ttf");
  // The temporary stream closes at the end of this statement, so the text is in the file before
  // Load opens it.
  std::ofstream(path) << "this is a text file, not a font";
  std::string error;
  EXPECT_EQ(Font::Load(path.string(), error), nullptr);
  EXPECT_NE(error.find("not a TrueType font"), std::string::npos) << error;
  std::filesystem::remove(path);
}

TEST_F(FontTest, LaysOutOneGlyphPerVisibleCharacterLeftToRight) {
  const auto glyphs = font_->Layout("Earn $25", 40.0f);
  ASSERT_EQ(glyphs.size(), 7u);  // the space draws nothing
  for (std::size_t i = 1; i < glyphs.size(); ++i) {
    EXPECT_GT(glyphs[i].min.x, glyphs[i - 1].min.x);
  }
  for (const auto& g : glyphs) {
    EXPECT_LT(g.min.y, g.max.y);
    // Inside the line, give or take the distance field's margin.
    EXPECT_GT(g.min.y, -10.0f);
    EXPECT_LT(g.max.y, 50.0f);
    EXPECT_LT(g.uvMin.x, g.uvMax.x);
    EXPECT_LT(g.uvMin.y, g.uvMax.y);
  }
}

TEST_F(FontTest, MeasureScalesWithSizeAndLength) {
  const glm::vec2 small = font_->Measure("MAX", 20.0f);
  const glm::vec2 large = font_->Measure("MAX", 40.0f);
  // Doubling the size should double the width, within 1% of the larger one.
  EXPECT_NEAR(large.x, 2.0f * small.x, 0.01f * large.x);
  EXPECT_FLOAT_EQ(large.y, 40.0f);
  EXPECT_GT(font_->Measure("Level 10", 40.0f).x, font_->Measure("Level 1", 40.0f).x);
  EXPECT_EQ(font_->Measure("", 40.0f).x, 0.0f);
}

TEST_F(FontTest, UnknownAndBrokenCharactersDrawAsQuestionMarks) {
  const auto question = font_->Layout("?", 40.0f);
  ASSERT_EQ(question.size(), 1u);
  // U+4E2D is not in the font; 0xFF is not UTF-8.
  for (const char* text : {"\xE4\xB8\xAD", "\xFF"}) {
    // The three bytes of U+4E2D must give one glyph, not three.
    const auto glyphs = font_->Layout(text, 40.0f);
    ASSERT_EQ(glyphs.size(), 1u) << text;
    // Sharing the question mark's texture corner shows that the same glyph is drawn.
    EXPECT_EQ(glyphs[0].uvMin, question[0].uvMin);
  }
  EXPECT_TRUE(font_->HasGlyph(U'€'));
  EXPECT_TRUE(font_->HasGlyph(U'é'));
}

}  // namespace
}  // namespace sushi
