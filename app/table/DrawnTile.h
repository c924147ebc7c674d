#pragma once
// The tile as the table draws it: a core Tile that keeps its marker points
// turned with it, and the tile's picture group. The group's pivot is the
// tile's centre and its local units are tile units (origin at the art's
// top-left corner), so a piece place of the model is a position in the group.
// Back to front it holds the art, the frame layer, the piece-marker layer,
// the piece layer and the rotate hint.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/display/Geometry.h"
#include "app/display/Image.h"
#include "app/display/Node.h"
#include "app/display/TextureCache.h"
#include "app/display/Tween.h"
#include "app/table/MarkerImage.h"
#include "core/model/Point.h"
#include "core/model/Tile.h"

namespace tessaland {

class DrawnTile {
 public:
  static constexpr const char* NAME = "tile";
  static constexpr const char* ART_PREFIX = "tile";
  static constexpr const char* ROTATE_PICTURE = "rotate";
  static constexpr const char* FRAME_NAME = "frame";
  static constexpr const char* MEEPLE_NAME = "meeple";
  static constexpr int TILE_SIZE = tessaland::TILE_SIZE;
  static constexpr int HALF_TILE = TILE_SIZE / 2;
  static constexpr double FRAME_FADE_MS = 700;
  // A piece just placed grows after a pause, so the player sees it land first.
  static constexpr double ENLARGE_DELAY_MS = 1000;
  static constexpr double ENLARGE_MS = 800;
  static constexpr double ENLARGE_SCALE = 1.7;

  // Throws std::invalid_argument for a null or model-only tile: only a tile
  // with pictures turns its marker points with its art.
  DrawnTile(TextureCache& textures, TweenManager& tweens, TilePtr tile);
  // A tile of catalogue picture `pic` (1..35) with pictures; throws
  // std::out_of_range for another number.
  static std::shared_ptr<DrawnTile> fromPic(TextureCache& textures, TweenManager& tweens, int pic, int id);
  DrawnTile(const DrawnTile&) = delete;
  DrawnTile& operator=(const DrawnTile&) = delete;

  TilePtr tile;
  std::shared_ptr<Container> image;
  Image* img = nullptr;
  Container* frameHolder = nullptr;
  Container* markersHolder = nullptr;
  Container* meepleHolder = nullptr;
  Image* rotateImage = nullptr;
  // Colour of the frame last drawn; empty until one is.
  std::string lastFrameColor;
  std::vector<int> regionMarkers;
  std::vector<int> quadrantMarkers;
  Image* meepleInst = nullptr;

  // d clockwise quarter turns of the model and the art. Turn before adding
  // markers or a piece: the model's meeple keeps its side, so pictures
  // already shown stay where they are.
  void rotate(int d);
  // Sets the cell and puts the group on that board place.
  void placeAt(int x, int y);

  // A piece place in tile units; none where the slot holds no point (or the
  // number is no side or quadrant).
  std::optional<PointF> regionPoint(int region) const;
  std::optional<PointF> quadrantPoint(int quadrant) const;

  // ----- pieces
  // Puts a meeple of playerID on the side (region > -1) or the quadrant and
  // replaces the piece picture with the colour's farmer or tractor, centred
  // on the place; the picture is left out where the slot holds no point.
  void setMeeple(int region, int quadrant, int playerID, const std::string& colour);
  // The same for pieces that others placed and for restored boards, but
  // nothing at all, model included, where the slot holds no point.
  void setExternalMeeple(int region, int quadrant, int playerID, const std::string& colour);
  // Clears the model's meeple and the picture; whether a picture was shown.
  bool removeMeeple();
  // After ENLARGE_DELAY_MS grows the piece picture to ENLARGE_SCALE over ENLARGE_MS.
  void enlargeMeeple();

  // ----- piece markers
  // A marker on that side's (quadrant's) place, recorded in regionMarkers
  // (quadrantMarkers); null and nothing recorded where the slot holds no point.
  MeepleMarkerImage* addRegionMarker(int side);
  MeepleMarkerImage* addQuadrantMarker(int quadrant);
  void removeMarkers();

  // ----- frames
  // Replaces the frame with the colour's, fading in over fadeMs (at once for
  // 0), and remembers the colour.
  void setFrame(const std::string& colour, double fadeMs = FRAME_FADE_MS);
  // Takes the frame picture off. lastFrameColor stays: it names the frame
  // last drawn, not one still shown.
  void clearFrame();
  bool hasFrame() const { return frameHolder->numChildren() > 0; }

  void setRotateVisible(bool visible);
  // Drops every tween that moves a node of the group.
  void stopAnimations();

 private:
  std::optional<PointF> placeOf(int region, int quadrant) const;

  TextureCache& textures_;
  TweenManager& tweens_;
};

using DrawnTilePtr = std::shared_ptr<DrawnTile>;

}  // namespace tessaland
