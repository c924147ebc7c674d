/*
 * Shows badges with the points the move now on the table would earn. refresh() reads the move from
 * the table, compares it with the one last shown, and has rebuild() run the scoring and make new
 * badges when they differ. place() then runs on every refresh, because the camera can shift the
 * badges while the move stays the same. Badge positions are held in board units and turned into
 * screen positions there.
 */
#include "app/table/MovePreview.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/display/Rect.h"
#include "app/display/Text.h"
#include "app/platform/SettingsStore.h"
#include "app/table/BoardCamera.h"
#include "app/table/DrawnTile.h"
#include "app/table/GameTableView.h"
#include "app/table/PlayerColors.h"
#include "app/table/TablePosition.h"
#include "app/widgets/Button.h"
#include "core/session/SinglePlayerController.h"

namespace tessaland {

MovePreview::MovePreview(GameTableView& table) : table_(table) {
  layer_ = std::make_shared<Container>(LAYER);
  layer_->touchable = false;
  // Over the board, under every control.
  table.addChildAt(layer_, static_cast<std::size_t>(table.childIndex(*table.viewContainer) + 1));
}

bool MovePreview::enabled() const { return table_.settings().getBool(SETTING_KEY, true); }

void MovePreview::setEnabled(bool on) {
  table_.settings().setBool(SETTING_KEY, on);
  table_.settings().flush();
  refresh();
}

std::optional<MovePreview::Move> MovePreview::currentMove() const {
  const auto& tile = table_.currentTile();
  // OK shows while the tile lies on a place and while its piece is chosen,
  // and goes once the move is sent.
  if (!enabled() || table_.destroyed || !tile || !table_.isMyTurn() ||
      !table_.okBtn->visible || !tile->tile->positioned() || tile->image->parent() != table_.mapContainer.get()) {
    return std::nullopt;
  }
  // The tile's address serves for comparison alone. The board size is part of the move, so a
  // change in the number of laid tiles forces a rebuild even when the rest is equal.
  Move m{tile.get(), tile->tile->indexes, tile->tile->rotation, -1, -1, table_.board().size()};
  // Until a piece is being chosen, region and quadrant stay -1 and the move is scored without a
  // piece.
  if (table_.selectingMeeple() && tile->tile->meeple) {
    m.region = tile->tile->meeple->regionOnTile;
    m.quadrant = tile->tile->meeple->quadrantOnTile;
  }
  return m;
}

void MovePreview::refresh() {
  const std::optional<Move> move = currentMove();
  if (move != shown_) rebuild(move);
  place();
}

void MovePreview::rebuild(const std::optional<Move>& move) {
  // Recorded before anything can return early, so a move that yields no awards is not scored again
  // on each refresh.
  shown_ = move;
  badges_.clear();
  awards_.clear();
  layer_->removeChildren();
  if (!move) return;
  const SinglePlayerController* server = table_.localServer();
  const auto awards =
      GameSession::previewPlace(server ? server->turnPosition() : tablePosition(table_),
                                PlaceRequest{move->at.x, move->at.y, move->rotation, move->region, move->quadrant});
  if (!awards) return;
  // Stored before the loop below, which keeps pointers to the tile lists inside awards_; the
  // vector must not change while features is in use.
  awards_ = *awards;
  // A tie awards the same feature once per tied player: one badge for it.
  std::vector<const std::vector<Cell>*> features;
  for (const ScoreAnimation& a : awards_) {
    // Without tiles there is no centre to compute, and the division by n below would be by zero.
    if (a.tiles.empty()) continue;
    std::size_t i = 0;
    while (i < features.size() && *features[i] != a.tiles) ++i;
    // No earlier feature has the same cells in the same order, so a new badge starts at index i,
    // keeping features and badges_ in step.
    if (i == features.size()) {
      features.push_back(&a.tiles);
      PointF sum;
      for (const Cell& c : a.tiles) {
        const PointF p = BoardCamera::getPointByIndex(c.x, c.y);
        sum.x += p.x;
        sum.y += p.y;
      }
      const double n = static_cast<double>(a.tiles.size());
      // The badge goes to the mean of the cell points: (0,0), (100,0) and (100,100) give about
      // (66.7, 33.3).
      badges_.push_back(Badge{{sum.x / n, sum.y / n}, {}});
    }
    badges_[i].awards.push_back(Award{a.playerID, a.score});
  }

  // Containers are added in the order of badges_, which lets place() match child i with badge i.
  for (const Badge& b : badges_) {
    auto badge = std::make_shared<Container>(BADGE);
    auto back = std::make_shared<Rect>(0, 0, Color::rgb(0xF7EDCF), "badgeBack");
    back->outlineWidth = 2;
    back->outline = Color::rgb(0x4A2E14);
    badge->addChild(back);
    // x is where the next text starts and ends up as the full width. Texts 40 and 30 wide start at
    // 6 and 52, and the back becomes 88 wide, with PAD at both ends and between them.
    double x = PAD;
    double h = 0;
    for (const Award& a : b.awards) {
      TextStyle style;
      style.size = TEXT_SIZE;
      style.bold = true;
      style.color = PlayerColors::onPaper(table_.getPlayerByID(a.playerID).color);
      auto text = std::make_shared<Text>("+" + std::to_string(a.points), style, "badgePoints");
      text->setPosition(x, PAD);
      badge->addChild(text);
      x += text->width() + PAD;
      h = std::max(h, text->height());
    }
    back->width = x;
    back->height = h + 2 * PAD;
    badge->setPivot(back->width / 2, back->height / 2);
    layer_->addChild(badge);
  }
}

void MovePreview::place() {
  for (std::size_t i = 0; i < badges_.size() && i < layer_->numChildren(); ++i) {
    // The layer lies outside the map container, so the board point is converted through the map's
    // current transform; whole pixels are used for the result.
    const PointF at = table_.mapContainer->localToGlobal(badges_[i].boardPoint);
    layer_->childAt(i).setPosition(std::trunc(at.x), std::trunc(at.y));
  }
}

}  // namespace tessaland
