#pragma once
// The rules of one language drawn as one column of design units: headings,
// paragraphs and the rows of small pictures made from the tile art, with
// the pieces on their places and the points they score.

#include <memory>
#include <string>

#include "app/display/Color.h"
#include "app/display/Node.h"
#include "app/screens/rules/RulesContent.h"

namespace tessaland {
class TextureCache;
}

namespace tessaland::rules {

class RulesContentArt {
 public:
  static constexpr double WIDTH = 1040;
  static constexpr double TILE_SIZE = 100;
  static constexpr double TILE_GAP = 3;
  static constexpr Color PAGE = Color::rgb(0xF7EDCF);
  static constexpr const char* NAME_PREFIX = "rules_content_";

  // The rules of lang (English for a code without rules of its own), named
  // "rules_content_" followed by the code of the rules shown.
  static std::shared_ptr<Container> build(TextureCache& textures, const std::string& lang);
  // The column's height in design units.
  static double heightOf(const Node& content);

  // One figure at tileSize units a tile, its top-left corner at the origin.
  static std::shared_ptr<Container> figurePicture(TextureCache& textures, const Figure& figure, double tileSize);
};

}  // namespace tessaland::rules
