/*
 * Keeps a tile model and its picture group in step: turning, placing and piece changes go to the
 * model and to the nodes in the same call. The constructor builds the group once, with the holders
 * as layers; later methods fill and empty those layers. Piece and marker positions come from the
 * model's slots through slotPoint, and where a slot is empty no picture is made. Tweens live in a
 * manager outside the tile, so the removing methods drop a node's tweens before the node.
 */
#include "app/table/DrawnTile.h"

#include <numbers>
#include <stdexcept>

#include "app/table/BoardCamera.h"
#include "app/table/PlayerColors.h"

namespace tessaland {

namespace {

constexpr double QUARTER_TURN = std::numbers::pi / 2;

template <std::size_t N>
std::optional<PointF> slotPoint(const std::array<MarkerSlot, N>& slots, int index) {
  // An index of -1 stands for an unused side or quadrant and ends here, as does N or more; with N
  // of 4, indexes 0 to 3 go on.
  if (index < 0 || static_cast<std::size_t>(index) >= N) return std::nullopt;
  const MarkerSlot& slot = slots[static_cast<std::size_t>(index)];
  if (!slot) return std::nullopt;
  return PointF{static_cast<double>(slot->x), static_cast<double>(slot->y)};
}

// Walks the whole subtree, because tweens may sit on a piece or frame below the given node.
void dropTweens(TweenManager& tweens, const Node& node) {
  tweens.removeTweensOf(node);
  for (const auto& child : node.children()) dropTweens(tweens, *child);
}

}  // namespace

DrawnTile::DrawnTile(TextureCache& textures, TweenManager& tweens, TilePtr model)
    : tile(std::move(model)), textures_(textures), tweens_(tweens) {
  if (!tile) throw std::invalid_argument("a drawn tile needs a tile");
  if (tile->modelOnly) throw std::invalid_argument("a drawn tile needs a tile with pictures");

  image = std::make_shared<Container>(NAME);
  image->setPivot(HALF_TILE, HALF_TILE);

  auto art = std::make_shared<Image>(textures_.get(ART_PREFIX + std::to_string(tile->picID), true),
                                     ART_PREFIX + std::to_string(tile->picID));
  // Pivot and position are both the tile's centre, so the art turns in place. Only the art turns,
  // not the group, which keeps pieces and the hint upright.
  art->setPivot(HALF_TILE, HALF_TILE);
  art->setPosition(HALF_TILE, HALF_TILE);
  art->rotation = tile->rotation * QUARTER_TURN;
  // The group owns its children, and these raw pointers rely on it to keep them alive.
  img = &image->addChild(std::move(art));
  frameHolder = &image->addChild(std::make_shared<Container>("frameHolder"));
  markersHolder = &image->addChild(std::make_shared<Container>("markersHolder"));
  meepleHolder = &image->addChild(std::make_shared<Container>("meepleHolder"));
  auto hint = std::make_shared<Image>(textures_.get(ROTATE_PICTURE), ROTATE_PICTURE);
  hint->visible = false;
  rotateImage = &image->addChild(std::move(hint));
}

std::shared_ptr<DrawnTile> DrawnTile::fromPic(TextureCache& textures, TweenManager& tweens, int pic, int id) {
  return std::make_shared<DrawnTile>(textures, tweens, Tile::fromPic(pic, id, false));
}

void DrawnTile::rotate(int d) {
  tile->rotate(d, true);
  // Set from the model's total, not by adding d, so art and model cannot drift apart: a rotation
  // of 3 gives 3π/2.
  img->rotation = tile->rotation * QUARTER_TURN;
}

void DrawnTile::placeAt(int x, int y) {
  tile->position(x, y);
  const PointF p = BoardCamera::getPointByIndex(x, y);
  image->setPosition(p.x, p.y);
}

std::optional<PointF> DrawnTile::regionPoint(int region) const {
  return slotPoint(tile->featureMarkerOverrides, region);
}

std::optional<PointF> DrawnTile::quadrantPoint(int quadrant) const {
  return slotPoint(tile->quadMarkerOverrides, quadrant);
}

std::optional<PointF> DrawnTile::placeOf(int region, int quadrant) const {
  // The region wins when both are given.
  return region > -1 ? regionPoint(region) : quadrantPoint(quadrant);
}

// ----- pieces

void DrawnTile::setMeeple(int region, int quadrant, int playerID, const std::string& colour) {
  // Leaves before removeMeeple, so a call naming no place keeps the present piece.
  if (region < 0 && quadrant < 0) return;
  removeMeeple();
  // The model takes the meeple even if the slot turns out empty and no picture follows.
  tile->setModelMeeple(region, quadrant, playerID);
  const auto p = placeOf(region, quadrant);
  if (!p) return;
  const std::string picture = region > -1 ? PlayerColors::follower(colour) : PlayerColors::farmer(colour);
  auto piece = std::make_shared<Image>(textures_.get(picture), MEEPLE_NAME);
  centrePivot(*piece);
  piece->setPosition(p->x, p->y);
  meepleInst = &meepleHolder->addChild(std::move(piece));
}

void DrawnTile::setExternalMeeple(int region, int quadrant, int playerID, const std::string& colour) {
  if (!placeOf(region, quadrant)) return;
  setMeeple(region, quadrant, playerID, colour);
}

bool DrawnTile::removeMeeple() {
  const bool shown = meepleInst != nullptr;
  if (meepleInst) {
    // The growing tween is given a shared pointer to the piece, so taking the node off its layer
    // would not by itself end it.
    tweens_.removeTweensOf(*meepleInst);
    meepleHolder->removeChildren();
    meepleInst = nullptr;
  }
  // Runs without a picture too, since setMeeple can leave a meeple in the model alone.
  tile->removeModelMeeple();
  return shown;
}

void DrawnTile::enlargeMeeple() {
  if (!meepleInst) return;
  auto grow = std::make_shared<Tween>(meepleInst->shared_from_this(), ENLARGE_MS);
  grow->delay(ENLARGE_DELAY_MS).to(TweenProperty::Scale, ENLARGE_SCALE);
  tweens_.add(std::move(grow));
}

// ----- piece markers

MeepleMarkerImage* DrawnTile::addRegionMarker(int side) {
  const auto p = regionPoint(side);
  if (!p) return nullptr;
  auto marker = std::make_shared<MeepleMarkerImage>(textures_.get(MeepleMarkerImage::FOLLOWER_NAME), side, -1, *p);
  regionMarkers.push_back(side);
  return &markersHolder->addChild(std::move(marker));
}

MeepleMarkerImage* DrawnTile::addQuadrantMarker(int quadrant) {
  const auto p = quadrantPoint(quadrant);
  if (!p) return nullptr;
  auto marker = std::make_shared<MeepleMarkerImage>(textures_.get(MeepleMarkerImage::FARMER_NAME), -1, quadrant, *p);
  quadrantMarkers.push_back(quadrant);
  return &markersHolder->addChild(std::move(marker));
}

void DrawnTile::removeMarkers() {
  // The nodes must still be children here, or the walk would not find their tweens.
  dropTweens(tweens_, *markersHolder);
  markersHolder->removeChildren();
  regionMarkers.clear();
  quadrantMarkers.clear();
}

// ----- frames

void DrawnTile::setFrame(const std::string& colour, double fadeMs) {
  clearFrame();
  auto frame = std::make_shared<Image>(textures_.get(PlayerColors::frame(colour), true), FRAME_NAME);
  if (fadeMs > 0) {
    // Hidden at once, so the frame does not show fully before the first tween step.
    frame->alpha = 0;
    auto fade = std::make_shared<Tween>(frame, fadeMs);
    fade->to(TweenProperty::Alpha, 1);
    tweens_.add(std::move(fade));
  }
  frameHolder->addChild(std::move(frame));
  lastFrameColor = colour;
}

void DrawnTile::clearFrame() {
  dropTweens(tweens_, *frameHolder);
  frameHolder->removeChildren();
}

void DrawnTile::setRotateVisible(bool visible) { rotateImage->visible = visible; }

void DrawnTile::stopAnimations() { dropTweens(tweens_, *image); }

}  // namespace tessaland
