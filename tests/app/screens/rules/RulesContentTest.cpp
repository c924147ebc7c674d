// The rules content: its pictures are boards the game could have laid, with
// pieces where the table offers them and the points the rules engine gives;
// every language tells the same rules around the same pictures, in letters
// the app's faces can draw.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "app/display/FontLibrary.h"
#include "app/screens/rules/RulesContent.h"
#include "core/rules/Placement.h"
#include "core/rules/RegionCalc.h"

namespace tessaland {
namespace {

using namespace rules;

// The figure's tiles laid one by one, each next to those already down, as
// a game would lay them; an empty string when every one was allowed.
std::string layTiles(const Figure& fig) {
  std::vector<const FigureTile*> left;
  for (const FigureTile& t : fig.tiles) left.push_back(&t);
  Board board;
  int id = 1;
  const auto add = [&](const FigureTile& t) {
    TilePtr tile = Tile::fromPic(t.pic, id++);
    tile->rotate(t.rotation);
    tile->position(t.x, t.y);
    board.add(tile);
  };
  add(*left.front());
  left.erase(left.begin());
  while (!left.empty()) {
    bool laid = false;
    for (auto it = left.begin(); it != left.end(); ++it) {
      const FigureTile& t = **it;
      const Cell c{t.x, t.y};
      bool touches = false;
      for (int side = 0; side < 4; ++side) touches = touches || board.occupied(acrossSide(c, side));
      if (!touches) continue;
      const TilePtr drawn = Tile::fromPic(t.pic, 0);
      if (!canPlace(board, *drawn, t.x, t.y, t.rotation)) {
        return "tile " + std::to_string(t.pic) + " turned " + std::to_string(t.rotation) + " does not fit at (" +
               std::to_string(t.x) + ", " + std::to_string(t.y) + ")";
      }
      add(t);
      left.erase(it);
      laid = true;
      break;
    }
    if (!laid) return "a tile touches none of the others";
  }
  return {};
}

TEST(RulesContentTest, EveryPictureIsABoardTheGameCouldLay) {
  for (const Figure& fig : figures()) {
    if (fig.tiles.empty()) continue;
    EXPECT_EQ(layTiles(fig), "") << fig.id;
  }
}

TEST(RulesContentTest, PiecesStandOnPlacesTheTableOffers) {
  for (const Figure& fig : figures()) {
    if (fig.tiles.empty()) continue;
    const Board board = figureBoard(fig);
    for (const FigurePiece& p : fig.pieces) {
      SCOPED_TRACE(fig.id + " " + p.colour);
      const Tile* tile = board.at(p.x, p.y);
      ASSERT_NE(tile, nullptr);
      const auto slot = static_cast<std::size_t>(p.slot);
      if (p.kind == PieceKind::Farmer) {
        ASSERT_LT(p.slot, 5);
        EXPECT_TRUE(tile->featureInRegion(p.slot).has_value());
        EXPECT_TRUE(tile->featureMarkerOverrides[slot].has_value());
      } else {
        ASSERT_LT(p.slot, 4);
        EXPECT_TRUE(tile->quadMarkerOverrides[slot].has_value());
      }
    }
  }
}

TEST(RulesContentTest, ScoredPicturesShowWhatTheTextSays) {
  // What the rules around each picture describe.
  const std::map<std::string, int> points{
      {"road", 6},        // a finished road over three tiles, 2 a tile
      {"field", 16},      // a finished field, 4 a tile and 8 for the emblem tile
      {"cloister", 18},   // a finished cloister
      {"windmill", 36},   // a finished windmill
      {"majority", 10},   // a finished road over five tiles
      {"endRoad", 4},     // an open road over two tiles
      {"endField", 4},    // an open field on one emblem tile
      {"endCloister", 8}, // a cloister with three tiles around it
      {"farm", 10},       // a farm next to two finished fields
  };
  std::set<std::string> scored;
  for (const Figure& fig : figures()) {
    if (!fig.scoredPiece) continue;
    scored.insert(fig.id);
    ASSERT_TRUE(points.count(fig.id)) << fig.id;
    EXPECT_EQ(figureScore(fig), points.at(fig.id)) << fig.id;
  }
  EXPECT_EQ(scored.size(), points.size());
}

TEST(RulesContentTest, FinishedAndOpenPicturesAreWhatTheirCaptionsCallThem) {
  for (const Figure& fig : figures()) {
    if (!fig.scoredPiece) continue;
    const FigurePiece& p = fig.pieces[*fig.scoredPiece];
    if (p.kind != PieceKind::Farmer) continue;
    const Board board = figureBoard(fig);
    RegionCalc calc;
    calc.traverseRegion(board, board.at(p.x, p.y), p.slot);
    const bool open = fig.id.rfind("end", 0) == 0;
    EXPECT_EQ(calc.getRegionCompletion({p.x, p.y}, p.slot), !open) << fig.id;
    EXPECT_EQ(fig.endOfGame, open) << fig.id;
  }
}

TEST(RulesContentTest, RedAloneHasTheMostFarmersOnTheMajorityRoad) {
  const Figure& fig = *figure("majority");
  const Board board = figureBoard(fig);
  const FigurePiece& p = fig.pieces[*fig.scoredPiece];
  RegionCalc calc;
  calc.traverseRegion(board, board.at(p.x, p.y), p.slot);
  std::map<int, int> count;
  for (const auto& m : calc.getMeepleList({p.x, p.y}, p.slot)) ++count[m->playerID];
  EXPECT_EQ(count, (std::map<int, int>{{playerOfColour("red"), 2}, {playerOfColour("blue"), 1}}));
  EXPECT_EQ(p.colour, "red");
}

// The kinds of a language's blocks, with the pictures they show.
std::vector<std::string> shape(const RulesText& r) {
  std::vector<std::string> out;
  for (const Block& b : r.blocks) {
    switch (b.kind) {
      case Block::Kind::Heading:
        out.push_back("heading");
        break;
      case Block::Kind::Paragraph:
        out.push_back("paragraph");
        break;
      case Block::Kind::Figures: {
        std::string row = "figures";
        for (const Caption& c : b.figures) row += " " + c.figure;
        out.push_back(row);
        break;
      }
    }
  }
  return out;
}

TEST(RulesContentTest, EveryLanguageTellsTheSameRulesAroundTheSamePictures) {
  const RulesText& english = rulesFor("EN");
  std::set<std::string> shown;
  for (const Block& b : english.blocks) {
    for (const Caption& c : b.figures) shown.insert(c.figure);
  }
  std::set<std::string> all;
  for (const Figure& f : figures()) all.insert(f.id);
  EXPECT_EQ(shown, all);

  for (const std::string& lang : languages()) {
    SCOPED_TRACE(lang);
    const RulesText& r = rulesFor(lang);
    EXPECT_EQ(r.lang, lang);
    EXPECT_EQ(shape(r), shape(english));
    for (const Block& b : r.blocks) {
      if (b.kind != Block::Kind::Figures) {
        EXPECT_FALSE(b.text.empty());
      }
      for (const Caption& c : b.figures) {
        const Figure* fig = figure(c.figure);
        ASSERT_NE(fig, nullptr) << c.figure;
        // A scored picture quotes its points; the filled caption has no mark left.
        EXPECT_EQ(c.text.find("[num]") != std::string::npos, fig->scoredPiece.has_value()) << c.figure;
        const std::string filled = captionText(c);
        EXPECT_EQ(filled.find('['), std::string::npos) << filled;
        if (const auto points = figureScore(*fig)) {
          EXPECT_NE(filled.find(std::to_string(*points)), std::string::npos) << filled;
        }
      }
    }
  }
  EXPECT_EQ(rulesFor("XX").lang, "EN");
}

TEST(RulesContentTest, EveryLetterHasAGlyphInTheFaceChosenForIt) {
  FontLibrary fonts;
  if (!fonts.file(FontFace::ComicNeue, false) || !fonts.file(FontFace::Comfortaa, false)) {
    GTEST_SKIP() << "the app's faces are not installed";
  }
  for (const std::string& lang : languages()) {
    for (const Block& b : rulesFor(lang).blocks) {
      std::vector<std::pair<std::string, bool>> texts;
      if (b.kind == Block::Kind::Heading) texts.emplace_back(b.text, true);
      if (b.kind == Block::Kind::Paragraph) texts.emplace_back(b.text, false);
      for (const Caption& c : b.figures) texts.emplace_back(captionText(c), false);
      for (const auto& [text, bold] : texts) {
        const FontFace face = fonts.faceFor(text, bold);
        EXPECT_TRUE(fonts.missingGlyphs(face, bold, text).empty()) << lang << ": " << text;
      }
    }
  }
}

}  // namespace
}  // namespace tessaland
