#pragma once
// The rules as the rules screen shows them: per language, a run of headings,
// paragraphs and rows of small pictures with captions. The pictures are laid
// out once for every language: a few tiles of the catalogue on a small board,
// with pieces on their places. A picture that scores shows the points the
// rules engine gives its piece's feature, and its caption quotes them through
// the placeholder [num], so picture, caption and game can never disagree.

#include <optional>
#include <string>
#include <vector>

#include "core/model/Board.h"

namespace tessaland::rules {

enum class PieceKind { Farmer, Tractor };

struct FigureTile {
  int pic = 0;
  int rotation = 0;  // quarter turns clockwise from the catalogue row
  int x = 0;
  int y = 0;
};

struct FigurePiece {
  int x = 0;
  int y = 0;
  PieceKind kind = PieceKind::Farmer;
  // The side (0..4) of a farmer, the quadrant (0..3) of a tractor.
  int slot = 0;
  std::string colour;
};

struct Figure {
  std::string id;
  std::vector<FigureTile> tiles;
  std::vector<FigurePiece> pieces;
  // The piece whose feature the picture scores, and whether it is scored as
  // at the end of the game; none for a picture without points.
  std::optional<std::size_t> scoredPiece;
  bool endOfGame = false;
};

struct Caption {
  std::string figure;
  // May hold [num]: the points of the figure.
  std::string text;
};

struct Block {
  enum class Kind { Heading, Paragraph, Figures };
  Kind kind = Kind::Paragraph;
  std::string text;
  std::vector<Caption> figures;
};

struct RulesText {
  std::string lang;
  std::vector<Block> blocks;
};

inline Block heading(std::string text) { return Block{Block::Kind::Heading, std::move(text), {}}; }
inline Block paragraph(std::string text) { return Block{Block::Kind::Paragraph, std::move(text), {}}; }
inline Block pictures(std::vector<Caption> captions) { return Block{Block::Kind::Figures, {}, std::move(captions)}; }

// Every picture, in the order the rules show them.
const std::vector<Figure>& figures();
// The picture of that id, or null.
const Figure* figure(const std::string& id);

// The codes with rules of their own: "EN", "DE", "FR", "BG".
const std::vector<std::string>& languages();
// The rules of a language; the English ones for any other code.
const RulesText& rulesFor(const std::string& lang);

// The board of a figure: its tiles turned and on their cells, its pieces on
// them (each colour a player of its own). Throws std::invalid_argument for
// a figure whose tiles share a cell.
Board figureBoard(const Figure& figure);
// The player a colour stands for on a figure's board.
int playerOfColour(const std::string& colour);
// What the engine gives the scored piece's feature: at the end of a turn
// (the feature must be finished) or at the end of the game; none for a
// figure without a scored piece.
std::optional<int> figureScore(const Figure& figure);
// A caption's text with [num] filled from its figure's score.
std::string captionText(const Caption& caption);

// The rules of each language, one table per file.
RulesText rulesEnglish();
RulesText rulesGerman();
RulesText rulesFrench();
RulesText rulesBulgarian();

}  // namespace tessaland::rules
