/*
 * Checks how Text picks a font face, breaks its string into lines, aligns them, maps between caret
 * indexes and points, and draws itself. The fixture opens the fonts and skips a test when they are
 * missing, because the other results depend on real glyph widths. The line tests cut byte ranges
 * out of text() with the offsets from lines(). The last test draws into a software canvas and
 * counts dark pixels.
 */
#include "app/display/Text.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/app/AppTestSupport.h"
#include "app/display/RenderContext.h"

namespace tessaland {
namespace {

using test::Fonts;
using test::SoftwareCanvas;

class TextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // GTEST_SKIP returns from SetUp and keeps the test body from running. Only the regular weights
    // are looked up here, so a missing bold file shows up as a failure in the first test.
    if (!fonts.library.file(FontFace::ComicNeue, false) || !fonts.library.file(FontFace::Comfortaa, false)) {
      GTEST_SKIP() << "fonts-comic-neue and fonts-comfortaa are not installed";
    }
  }
  Fonts fonts;

  // begin and end are byte offsets with end exclusive. at() throws for a line that does not exist
  // instead of reading past the vector.
  static std::string lineText(const Text& t, std::size_t i) {
    const auto& l = t.lines().at(i);
    return t.text().substr(l.begin, l.end - l.begin);
  }
};

TEST_F(TextTest, FindsBothFacesInBothWeights) {
  for (const FontFace face : {FontFace::ComicNeue, FontFace::Comfortaa}) {
    for (const bool bold : {false, true}) {
      EXPECT_TRUE(fonts.library.file(face, bold));
      EXPECT_NE(fonts.library.font(face, bold, 20), nullptr);
    }
  }
}

TEST_F(TextTest, ChoosesComfortaaOnlyForTextsComicNeueCannotShow) {
  struct Case {
    const char* text;
    FontFace face;
  };
  const Case cases[] = {
      {"PLAY SOLO", FontFace::ComicNeue},
      {"Spielregeln: Zähle die Felder!", FontFace::ComicNeue},
      {"Règles du jeu", FontFace::ComicNeue},
      {"Играй сам", FontFace::Comfortaa},
      {"Anna и Борис", FontFace::Comfortaa},
      {"   \n\t", FontFace::ComicNeue},
  };
  for (const auto& c : cases) {
    Text t(c.text);
    EXPECT_EQ(t.face(), c.face) << c.text;
    EXPECT_TRUE(fonts.library.missingGlyphs(t.face(), false, c.text).empty()) << c.text;
  }
}

TEST_F(TextTest, WrapsAtSpacesWithinTheWidth) {
  TextStyle style;
  style.size = 24;
  Text t("the quick brown fox jumps over the lazy dog", style);
  const double oneLine = t.width();
  // Two lines of this width hold at most 2 / 2.5 = 80 % of the text, so at least three are needed.
  t.setWrapWidth(oneLine / 2.5);
  ASSERT_GE(t.lines().size(), 3u);
  std::string joined;
  for (std::size_t i = 0; i < t.lines().size(); ++i) {
    EXPECT_LE(t.lines()[i].width, t.wrapWidth()) << lineText(t, i);
    const std::string part = lineText(t, i);
    EXPECT_NE(part.front(), ' ');
    EXPECT_NE(part.back(), ' ');
    joined += (i ? " " : "") + part;
  }
  // Each break swallows exactly one space, so joining the parts with single spaces must give back
  // the whole text.
  EXPECT_EQ(joined, t.text());
  EXPECT_DOUBLE_EQ(t.width(), t.wrapWidth());
  EXPECT_DOUBLE_EQ(t.height(), t.lineHeight() * static_cast<double>(t.lines().size()));
}

TEST_F(TextTest, BreaksLineFeedsAndOverlongWords) {
  Text t("ab\n\nsupercalifragilistic");
  ASSERT_EQ(t.lines().size(), 3u);
  EXPECT_EQ(lineText(t, 1), "");
  t.setWrapWidth(t.measure("supercal"));
  ASSERT_GT(t.lines().size(), 3u);
  std::string word;
  for (std::size_t i = 2; i < t.lines().size(); ++i) word += lineText(t, i);
  EXPECT_EQ(word, "supercalifragilistic");
}

TEST_F(TextTest, AlignsEachLineInTheBox) {
  for (const HAlign align : {HAlign::Left, HAlign::Center, HAlign::Right}) {
    TextStyle style;
    style.align = align;
    Text t("wide line here\nx", style);
    const auto& shortLine = t.lines()[1];
    const double slack = t.width() - shortLine.width;
    const double expected = align == HAlign::Left ? 0 : align == HAlign::Center ? slack / 2 : slack;
    EXPECT_NEAR(shortLine.x, expected, 1e-9);
  }
}

TEST_F(TextTest, CaretPositionsAndIndexesAgree) {
  Text t("Héllo wörld");
  double lastX = -1;
  // Indexes count bytes: é and ö take two each in UTF-8, so 11 characters make 13 bytes. The loop
  // includes size() itself, the caret behind the last character.
  for (std::size_t i = 0; i <= t.text().size(); ++i) {
    // Only character boundaries are caret positions.
    if (i < t.text().size() && (static_cast<unsigned char>(t.text()[i]) & 0xC0) == 0x80) continue;
    const PointF c = t.caretPosition(i);
    EXPECT_GT(c.x, lastX);
    lastX = c.x;
    // The small offset moves the point off the exact boundary but keeps it nearest to this caret.
    EXPECT_EQ(t.indexAt({c.x + 0.5, c.y + 1}), i);
  }
  EXPECT_EQ(t.indexAt({-50, 0}), 0u);
  EXPECT_EQ(t.indexAt({1e6, 0}), t.text().size());
}

TEST_F(TextTest, RendersSomethingAtTheSizeItIsDrawn) {
  SoftwareCanvas canvas(400, 120);
  SDL_SetRenderDrawColor(canvas.renderer->get(), 255, 255, 255, 255);
  SDL_RenderClear(canvas.renderer->get());
  TextStyle style;
  style.size = 40;
  style.color = {0, 0, 0, 255};
  auto t = std::make_shared<Text>("Tessaland", style);
  RenderContext ctx(*canvas.renderer);
  t->draw(ctx, Affine::scaling(2, 2), 1);
  SDL_RenderPresent(canvas.renderer->get());
  int dark = 0;
  int darkRight = 0;
  auto* s = canvas.surface.get();
  for (int y = 0; y < s->h; ++y) {
    for (int x = 0; x < s->w; ++x) {
      Uint8 r, g, b;
      // pitch counts bytes while the pixels are read as 32-bit values, hence the division by 4.
      SDL_GetRGB(static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x], s->format, &r, &g, &b);
      if (r < 128) {
        ++dark;
        if (x > t->width()) ++darkRight;
      }
    }
  }
  EXPECT_GT(dark, 500);
  EXPECT_GT(darkRight, 100) << "drawn at twice the size, the text reaches past its local width";
}

}  // namespace
}  // namespace tessaland
