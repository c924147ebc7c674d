#include "app/screens/rules/RulesContent.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "core/model/TileCatalogue.h"
#include "core/rules/QuadCalc.h"
#include "core/rules/RegionCalc.h"
#include "core/text/TextUtils.h"

namespace tessaland::rules {

namespace {

using Kind = PieceKind;

// The ring of tiles around a cloister or windmill at (1, 1): every side that
// faces the centre or a ring neighbour is open farmland, except the two
// road ends above and below the windmill.
std::vector<FigureTile> ringAround(FigureTile centre, bool roadThrough) {
  std::vector<FigureTile> tiles{
      {14, 0, 0, 0},
      {roadThrough ? 32 : 28, 0, 1, 0},
      {14, 1, 2, 0},
      {21, 2, 0, 1},
      centre,
      {21, 0, 2, 1},
      {9, 0, 0, 2},
      {32, roadThrough ? 2 : 0, 1, 2},
      {15, 0, 2, 2},
  };
  return tiles;
}

std::vector<Figure> makeFigures() {
  std::vector<Figure> out;
  // Two roads and the corner of a field, every edge matching.
  out.push_back({"fit", {{20, 0, 0, 0}, {9, 0, 1, 0}, {24, 0, 0, 1}, {1, 0, 1, 1}}, {}, std::nullopt, false});
  // A player's supply: the pieces stand in a row, in the order given.
  {
    Figure f{"pieces", {}, {}, std::nullopt, false};
    for (int i = 0; i < 4; ++i) f.pieces.push_back({i, 0, Kind::Farmer, 4, "blue"});
    for (int i = 4; i < 7; ++i) f.pieces.push_back({i, 0, Kind::Tractor, 0, "blue"});
    out.push_back(f);
  }
  // A road between two houses.
  out.push_back({"road", {{32, 3, 0, 0}, {24, 1, 1, 0}, {32, 1, 2, 0}}, {{1, 0, Kind::Farmer, 2, "red"}}, 0, false});
  // A field closed by two hedge caps, across a bonus tile.
  out.push_back({"field", {{21, 0, 0, 0}, {7, 0, 1, 0}, {28, 3, 2, 0}}, {{1, 0, Kind::Farmer, 2, "blue"}}, 0, false});
  out.push_back({"cloister", ringAround({11, 0, 1, 1}, false), {{1, 1, Kind::Farmer, 4, "green"}}, 0, false});
  out.push_back({"windmill", ringAround({35, 0, 1, 1}, true), {{1, 1, Kind::Farmer, 4, "yellow"}}, 0, false});
  // Three farmers on one road: two red, one blue.
  out.push_back({"majority",
                 {{32, 3, 0, 0}, {24, 1, 1, 0}, {27, 1, 2, 0}, {24, 1, 3, 0}, {32, 1, 4, 0}},
                 {{1, 0, Kind::Farmer, 2, "red"}, {2, 0, Kind::Farmer, 2, "blue"}, {3, 0, Kind::Farmer, 2, "red"}},
                 0,
                 false});
  // What is left unfinished at the end.
  out.push_back({"endRoad", {{32, 3, 0, 0}, {24, 1, 1, 0}}, {{1, 0, Kind::Farmer, 2, "red"}}, 0, true});
  out.push_back({"endField", {{2, 0, 0, 0}}, {{0, 0, Kind::Farmer, 0, "blue"}}, 0, true});
  out.push_back({"endCloister",
                 {{11, 0, 0, 0}, {21, 0, 1, 0}, {28, 2, 0, 1}, {15, 0, 1, 1}},
                 {{0, 0, Kind::Farmer, 4, "green"}},
                 0,
                 true});
  // A farm between two finished fields.
  out.push_back({"farm", {{21, 0, 0, 0}, {6, 0, 1, 0}, {28, 3, 2, 0}}, {{1, 0, Kind::Tractor, 0, "purple"}}, 0, true});
  return out;
}

constexpr std::array<const char*, 5> COLOUR_ORDER{"blue", "red", "green", "purple", "yellow"};

}  // namespace

const std::vector<Figure>& figures() {
  static const std::vector<Figure> all = makeFigures();
  return all;
}

const Figure* figure(const std::string& id) {
  for (const Figure& f : figures()) {
    if (f.id == id) return &f;
  }
  return nullptr;
}

const std::vector<std::string>& languages() {
  static const std::vector<std::string> codes{"EN", "DE", "FR", "BG"};
  return codes;
}

const RulesText& rulesFor(const std::string& lang) {
  static const std::array<RulesText, 4> all{rulesEnglish(), rulesGerman(), rulesFrench(), rulesBulgarian()};
  for (const RulesText& r : all) {
    if (r.lang == lang) return r;
  }
  return all[0];
}

int playerOfColour(const std::string& colour) {
  const auto at = std::find(COLOUR_ORDER.begin(), COLOUR_ORDER.end(), colour);
  return at == COLOUR_ORDER.end() ? 0 : static_cast<int>(at - COLOUR_ORDER.begin()) + 1;
}

Board figureBoard(const Figure& fig) {
  std::vector<TilePtr> tiles;
  int id = 1;
  for (const FigureTile& t : fig.tiles) {
    TilePtr tile = Tile::fromPic(t.pic, id++, false);
    tile->rotate(t.rotation);
    tile->position(t.x, t.y);
    tiles.push_back(tile);
  }
  for (const FigurePiece& p : fig.pieces) {
    Tile* tile = getTileAt(tiles, p.x, p.y);
    if (!tile) continue;
    if (p.kind == PieceKind::Farmer) {
      tile->setModelMeeple(p.slot, -1, playerOfColour(p.colour));
    } else {
      tile->setModelMeeple(-1, p.slot, playerOfColour(p.colour));
    }
  }
  return Board(tiles);
}

std::optional<int> figureScore(const Figure& fig) {
  if (!fig.scoredPiece || *fig.scoredPiece >= fig.pieces.size()) return std::nullopt;
  const FigurePiece& piece = fig.pieces[*fig.scoredPiece];
  const Board board = figureBoard(fig);
  Tile* tile = board.at(piece.x, piece.y);
  if (!tile) return std::nullopt;
  const Cell cell{piece.x, piece.y};
  if (piece.kind == PieceKind::Tractor) {
    QuadCalc farms;
    farms.traverseQuadrant(board, tile, piece.slot);
    return farms.getNumCastles(cell, piece.slot);
  }
  RegionCalc regions(fig.endOfGame);
  regions.traverseRegion(board, tile, piece.slot);
  if (!fig.endOfGame && !regions.getRegionCompletion(cell, piece.slot)) return std::nullopt;
  // At the end of the game a windmill scores only when its block is full.
  if (fig.endOfGame && piece.slot == 4 && isWindmillPic(tile->picID)) {
    RegionCalc finished(false);
    finished.traverseRegion(board, tile, 4);
    if (!finished.getRegionCompletion(cell, 4)) return 0;
  }
  return regions.getScoreOfRegion(cell, piece.slot);
}

std::string captionText(const Caption& caption) {
  const Figure* fig = figure(caption.figure);
  const std::optional<int> score = fig ? figureScore(*fig) : std::nullopt;
  if (!score) return caption.text;
  TextUtils::TextMap values;
  values.put("num", std::to_string(*score));
  return TextUtils::replaceMap(caption.text, &values).value_or(caption.text);
}

}  // namespace tessaland::rules
