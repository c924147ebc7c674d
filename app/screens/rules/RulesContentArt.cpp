/*
 * Turns the rule blocks of one language into a column of display nodes, keeping a running y that
 * each heading, paragraph or row of figures moves down by its own height plus spacing. Rows of
 * figures are laid out at full tile size first and again with smaller tiles when they come out too
 * wide. Each picture is built from the figure's tiles, with pieces at the marker points of a Board
 * made from the same figure and a badge beside the scoring piece. An empty node closes the column,
 * and heightOf depends on it to measure the bottom margin too.
 */
#include "app/screens/rules/RulesContentArt.h"

#include <algorithm>
#include <numbers>

#include "app/display/Image.h"
#include "app/display/Rect.h"
#include "app/display/Text.h"
#include "app/display/TextureCache.h"

namespace tessaland::rules {

namespace {

constexpr Color INK = Color::rgb(0x4A2E14);
constexpr Color HEADING_INK = Color::rgb(0x7A3E10);
constexpr Color BOARD_EDGE = Color::rgb(0x4E6A30);
constexpr Color BADGE_TEXT = Color::rgb(0xFFFFFF);
constexpr double HEADING_SIZE = 40;
constexpr double PARAGRAPH_SIZE = 27;
constexpr double CAPTION_SIZE = 23;
constexpr double HEADING_SPACE_ABOVE = 26;
constexpr double HEADING_SPACE_BELOW = 10;
constexpr double PARAGRAPH_SPACE = 14;
constexpr double FIGURE_GAP = 48;
// Three cells of this width and two gaps take 3 * 300 + 2 * 48 = 996, which still fits the column
// of 1040. Narrow pictures get this much so that their captions have room to wrap.
constexpr double FIGURE_MIN_CELL = 300;
constexpr double CAPTION_SPACE = 10;
constexpr double ROW_SPACE_BELOW = 26;
constexpr double BOTTOM_MARGIN = 40;
constexpr double BOARD_PAD = 5;
// Pieces are drawn a little larger than on the table, to be seen at this size.
constexpr double PIECE_SHARE = 0.36;
constexpr double SUPPLY_PIECE_SHARE = 0.62;
constexpr double TILE_PIXELS = 512;

Color colourOf(const std::string& colour) {
  if (colour == "blue") return Color::rgb(0x3B6FD1);
  if (colour == "red") return Color::rgb(0xD0392B);
  if (colour == "green") return Color::rgb(0x3E9A3A);
  if (colour == "purple") return Color::rgb(0x8E4BB5);
  if (colour == "yellow") return Color::rgb(0xD9A514);
  // A name not listed gets the dark ink, which keeps the white badge text readable.
  return INK;
}

std::shared_ptr<Image> piece(TextureCache& textures, const FigurePiece& p, double size) {
  // The suffixes follow the texture names, not the enum: a blue Farmer loads "blue_follower",
  // another kind loads "blue_farmer".
  const std::string name = p.colour + (p.kind == PieceKind::Farmer ? "_follower" : "_farmer");
  auto image = std::make_shared<Image>(textures.get(name), name);
  image->width = size;
  image->height = size;
  image->setPivot(size / 2, size / 2);
  return image;
}

std::shared_ptr<Text> text(const std::string& s, double size, Color color, bool bold, HAlign align, double wrap) {
  TextStyle style;
  style.size = size;
  style.color = color;
  style.bold = bold;
  style.align = align;
  auto t = std::make_shared<Text>(s, style);
  // Callers read height() to place what comes next, so the wrap width has to be set before the
  // text is handed back.
  t->setWrapWidth(wrap);
  return t;
}

std::shared_ptr<Node> badge(int points, Color colour) {
  auto label = text(std::string("+").append(std::to_string(points)), 24, BADGE_TEXT, true, HAlign::Left, 0);
  // The extra 18 and 4 are twice the label's offset of 9 and 2, which centres the label in the
  // box.
  const double w = label->width() + 18;
  const double h = label->height() + 4;
  auto box = std::make_shared<Rect>(w, h, colour, "badge");
  box->outlineWidth = 2;
  box->outline = BADGE_TEXT;
  label->setPosition(9, 2);
  box->addChild(label);
  return box;
}

}  // namespace

std::shared_ptr<Container> RulesContentArt::figurePicture(TextureCache& textures, const Figure& fig,
                                                          double tileSize) {
  auto out = std::make_shared<Container>("figure_" + fig.id);
  if (fig.tiles.empty()) {
    // A supply of pieces, side by side.
    const double size = tileSize * SUPPLY_PIECE_SHARE;
    for (const FigurePiece& p : fig.pieces) {
      auto image = piece(textures, p, size);
      // The pivot is the piece's middle, hence the half size. At tile size 100 a piece is 62 wide,
      // so columns 0 and 1 have their centres at 31 and 96.1; p.y plays no part here.
      image->setPosition(size / 2 + p.x * size * 1.05, size / 2);
      out->addChild(image);
    }
    return out;
  }
  // Figure coordinates may start anywhere, even below zero. The extent starts from the first tile,
  // which exists because the empty case has already returned.
  int minX = fig.tiles.front().x, maxX = minX, minY = fig.tiles.front().y, maxY = minY;
  for (const FigureTile& t : fig.tiles) {
    minX = std::min(minX, t.x);
    maxX = std::max(maxX, t.x);
    minY = std::min(minY, t.y);
    maxY = std::max(maxY, t.y);
  }
  const double step = tileSize + TILE_GAP;
  // Each tile brings a gap with it, so the one after the last tile is taken off again. Two columns
  // at tile size 100 give 2 * 103 - 3 + 10 = 213.
  const double w = (maxX - minX + 1) * step - TILE_GAP + 2 * BOARD_PAD;
  const double h = (maxY - minY + 1) * step - TILE_GAP + 2 * BOARD_PAD;
  out->addChild(std::make_shared<Rect>(w, h, BOARD_EDGE, "board"));
  const auto origin = [&](int x, int y) {
    return PointF{BOARD_PAD + (x - minX) * step, BOARD_PAD + (y - minY) * step};
  };
  for (const FigureTile& t : fig.tiles) {
    const std::string name = "tile" + std::to_string(t.pic);
    auto image = std::make_shared<Image>(textures.get(name, true), name);
    image->width = tileSize;
    image->height = tileSize;
    image->setPivot(tileSize / 2, tileSize / 2);
    // Rotation counts quarter turns; turning about the centre keeps the square tile inside its own
    // cell.
    image->rotation = t.rotation * std::numbers::pi / 2;
    const PointF o = origin(t.x, t.y);
    image->setPosition(o.x + tileSize / 2, o.y + tileSize / 2);
    out->addChild(image);
  }

  const Board board = figureBoard(fig);
  const double k = tileSize / TILE_PIXELS;
  const double pieceSize = tileSize * PIECE_SHARE;
  std::optional<PointF> scoredAt;
  for (std::size_t i = 0; i < fig.pieces.size(); ++i) {
    const FigurePiece& p = fig.pieces[i];
    const Tile* tile = board.at(p.x, p.y);
    // A piece on a cell without a tile is left out, and if it is the scoring piece the badge goes
    // with it.
    if (!tile) continue;
    // Pieces stand where the table offers them: on the slot's marker point.
    const auto slot = static_cast<std::size_t>(p.slot);
    // The kind decides which marker table the slot indexes, so the same slot number means
    // different places for a Farmer and for other pieces.
    const MarkerSlot place =
        p.kind == PieceKind::Farmer ? tile->featureMarkerOverrides[slot] : tile->quadMarkerOverrides[slot];
    const PointF o = origin(p.x, p.y);
    // Marker points are in pixels of the 512 wide tile art, so k brings them to figure units: at
    // tile size 100, a marker at 256 lands 50 from the corner. The tile's rotation is not applied
    // here. A slot without a marker puts the piece in the middle of the tile.
    const PointF at = place ? PointF{o.x + place->x * k, o.y + place->y * k}
                            : PointF{o.x + tileSize / 2, o.y + tileSize / 2};
    auto image = piece(textures, p, pieceSize);
    image->setPosition(at.x, at.y);
    out->addChild(image);
    if (fig.scoredPiece && *fig.scoredPiece == i) scoredAt = at;
  }
  // scoredAt is set only when scoredPiece holds a valid index, so testing it also guards the
  // lookup of the colour below.
  if (const auto points = figureScore(fig); points && scoredAt) {
    auto mark = badge(*points, colourOf(fig.pieces[*fig.scoredPiece].colour));
    const RectF b = mark->bounds(mark.get());
    // The badge goes up and to the right of the piece, then is pushed back inside the board. A
    // clamp needs its lower limit not to exceed the upper, so the board must be at least as large
    // as the badge.
    const double x = std::clamp(scoredAt->x + pieceSize * 0.3, 0.0, w - b.width);
    const double y = std::clamp(scoredAt->y - pieceSize * 0.5 - b.height, 0.0, h - b.height);
    mark->setPosition(x, y);
    out->addChild(mark);
  }
  return out;
}

std::shared_ptr<Container> RulesContentArt::build(TextureCache& textures, const std::string& lang) {
  const RulesText& rules = rulesFor(lang);
  auto column = std::make_shared<Container>(NAME_PREFIX + rules.lang);
  double y = 0;
  for (const Block& block : rules.blocks) {
    switch (block.kind) {
      case Block::Kind::Heading: {
        // The first heading sits at the very top, without space above it.
        if (y > 0) y += HEADING_SPACE_ABOVE;
        auto t = text(block.text, HEADING_SIZE, HEADING_INK, true, HAlign::Left, WIDTH);
        t->name = "heading";
        t->setPosition(0, y);
        y += t->height() + HEADING_SPACE_BELOW;
        column->addChild(t);
        break;
      }
      case Block::Kind::Paragraph: {
        auto t = text(block.text, PARAGRAPH_SIZE, INK, false, HAlign::Left, WIDTH);
        t->name = "paragraph";
        t->setPosition(0, y);
        y += t->height() + PARAGRAPH_SPACE;
        column->addChild(t);
        break;
      }
      case Block::Kind::Figures: {
        // One row of pictures with their captions under them; a row wider
        // than the column is drawn with smaller tiles.
        struct Row {
          std::vector<std::shared_ptr<Container>> pictures;
          std::vector<double> cells;
          double total = 0;
          double tallest = 0;
        };
        const double gaps = FIGURE_GAP * static_cast<double>(block.figures.size() - 1);
        const auto layOut = [&](double tile) {
          Row row;
          row.total = gaps;
          for (const Caption& c : block.figures) {
            const Figure* f = figure(c.figure);
            // An unknown figure id leaves an empty picture, but its cell and caption keep their
            // place in the row.
            auto pic = f ? figurePicture(textures, *f, tile) : std::make_shared<Container>();
            const RectF b = pic->bounds(pic.get());
            row.cells.push_back(std::max(b.right(), FIGURE_MIN_CELL));
            row.total += row.cells.back();
            row.tallest = std::max(row.tallest, b.bottom());
            row.pictures.push_back(pic);
          }
          return row;
        };
        Row row = layOut(TILE_SIZE);
        // Gaps keep their size, so they are taken out of both sums before scaling. Two pictures
        // 522 wide make 1092 with the gap, and the tile becomes 100 * 992 / 1044, about 95. The
        // pictures are built anew, not scaled, so that the pieces and badges are placed for the
        // new size.
        if (row.total > WIDTH) row = layOut(TILE_SIZE * (WIDTH - gaps) / (row.total - gaps));
        const auto& pics = row.pictures;
        const auto& cells = row.cells;
        const double total = row.total;
        const double tallest = row.tallest;
        double x = (WIDTH - total) / 2;
        double captionHeight = 0;
        for (std::size_t i = 0; i < pics.size(); ++i) {
          const RectF b = pics[i]->bounds(pics[i].get());
          // Pictures are centred both ways in their cell: one 110 high beside one 316 high starts
          // 103 lower.
          pics[i]->setPosition(x + (cells[i] - b.right()) / 2, y + (tallest - b.bottom()) / 2);
          column->addChild(pics[i]);
          auto caption = text(captionText(block.figures[i]), CAPTION_SIZE, INK, false, HAlign::Center, cells[i]);
          caption->name = "caption";
          caption->setPosition(x, y + tallest + CAPTION_SPACE);
          // Captions may wrap to different heights; the tallest one decides where the next block
          // starts.
          captionHeight = std::max(captionHeight, caption->height());
          column->addChild(caption);
          x += cells[i] + FIGURE_GAP;
        }
        y += tallest + CAPTION_SPACE + captionHeight + ROW_SPACE_BELOW;
        break;
      }
    }
  }
  // The column's extent, with room below the last line.
  auto end = std::make_shared<Container>("end");
  end->setPosition(0, y + BOTTOM_MARGIN);
  column->addChild(end);
  return column;
}

// Measured in the content's own space, so its position or scale on a page does not change the
// result.
double RulesContentArt::heightOf(const Node& content) { return content.bounds(&content).bottom(); }

}  // namespace tessaland::rules
