#pragma once
// What the move on the table would score. While the person's tile lies on a
// place (before the first OK) and while a piece is being chosen, a small
// badge by each feature the tile would finish shows the points and whose
// they would be, "+8" in the player's colour, one number per player on a
// tie. The numbers are the game session's own: its check of the request and
// the turn's scoring, run on copies of the position (the local game
// server's, or online the one the table keeps from the game's commands). On
// the last tile the turn is the game's end, and the badges show what it
// awards for the features the tile is part of. A setting turns the badges
// off.

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "app/display/Geometry.h"
#include "core/rules/ScoreAnimation.h"
#include "core/util/Cell.h"

namespace tessaland {

class Container;
class GameTableView;

class MovePreview {
 public:
  static constexpr const char* BADGE = "preview_badge";
  static constexpr const char* LAYER = "previewBadges";
  // Settings store key; on when absent.
  static constexpr const char* SETTING_KEY = "movePreview";
  static constexpr const char* SETTING_TEXT = "Show what a move scores";
  static constexpr double TEXT_SIZE = 30;
  static constexpr double PAD = 6;

  struct Award {
    int playerID = 0;
    int points = 0;
  };
  // One finished feature: where its badge goes (board units) and who gains.
  struct Badge {
    PointF boardPoint;
    std::vector<Award> awards;
  };

  explicit MovePreview(GameTableView& table);
  MovePreview(const MovePreview&) = delete;
  MovePreview& operator=(const MovePreview&) = delete;

  bool enabled() const;
  // Stores the choice and shows or hides the badges at once.
  void setEnabled(bool on);
  // Follows the turn: works the badges out again when the tile, its turn or
  // its piece changed, and keeps them by their features as the camera moves.
  void refresh();
  const std::vector<Badge>& badges() const { return badges_; }
  // The awards the badges show, as the session lists them.
  const std::vector<ScoreAnimation>& awards() const { return awards_; }
  Container& layer() const { return *layer_; }

 private:
  struct Move {
    const void* tile = nullptr;
    Cell at;
    int rotation = 0;
    int region = -1;
    int quadrant = -1;
    // The table's board: a move laid or refused is worked out again.
    std::size_t laid = 0;
    bool operator==(const Move&) const = default;
  };
  std::optional<Move> currentMove() const;
  void rebuild(const std::optional<Move>& move);
  void place();

  GameTableView& table_;
  std::shared_ptr<Container> layer_;
  std::optional<Move> shown_;
  std::vector<Badge> badges_;
  std::vector<ScoreAnimation> awards_;
};

}  // namespace tessaland
