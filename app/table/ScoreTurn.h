#pragma once
// Shows the features just scored, one after the other on the table: the
// board dims, the camera goes to a piece of the feature, the tiles outside
// the feature fade, a badge with the points grows in the middle of the
// screen with a sound and bursts, and the winner's score rises in the
// view's player records; then the board comes back and the feature's
// farmers fade from its tiles. Entries start 4 s apart, each overlapping the
// return of the one before.
//
// One list plays at a time, on the loop's tweens. The numbers on the player
// panels are not touched: they follow the scores the game sends.

#include <functional>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/display/Tween.h"
#include "core/rules/ScoreAnimation.h"

namespace tessaland {

class DrawnTile;
class GameTableView;

class ScoreTurn {
 public:
  static constexpr double DIM_ALPHA = 0.5;
  static constexpr double DIM_MS = 800;
  static constexpr double FADED_TILE_ALPHA = 0.25;
  static constexpr double FADE_MS = 800;
  // The camera takes 300 ms; the tiles start fading a little after it stops.
  static constexpr double CENTRE_STEP_MS = 500;
  static constexpr double SOUND_DELAY_MS = 50;
  static constexpr double BADGE_START_SCALE = 0.1;
  static constexpr double BADGE_GROW_MS = 600;
  // From the end of the fade-out to the burst, and from the burst to the fade-in.
  static constexpr double BADGE_SHOW_MS = 1200;
  static constexpr double BURST_SCALE = 2;
  static constexpr double BURST_MS = 300;
  static constexpr double RETURN_DELAY_MS = 1200;
  static constexpr double ENTRY_MS = 4000;

  // The view must be shown and outlive this object.
  explicit ScoreTurn(GameTableView& view);
  ~ScoreTurn();
  ScoreTurn(const ScoreTurn&) = delete;
  ScoreTurn& operator=(const ScoreTurn&) = delete;

  // Plays a list of score animation records, after stopping the list still
  // playing. onFinish runs when the last animation has ended, or at once when
  // no entry has tiles to show. An entry that cannot be read is traced and
  // shows nothing.
  void play(const nlohmann::json& animations, std::function<void()> onFinish = {});
  // Stops the list where it stands: a badge not yet burst, faded tiles and
  // the dimmer keep their state, and onFinish does not run.
  void stop();
  bool playing() const;

  static void playScoreSound();

 private:
  // Adds one entry at list index `index` from mark t (ms) on; t becomes the
  // next entry's start.
  void addEntry(const ScoreAnimation& entry, std::size_t index, bool lastWithTiles, double& t);
  std::shared_ptr<DrawnTile> boardTile(const Cell& cell) const;

  GameTableView& view_;
  TweenManager& tweens_;
  std::vector<ScoreAnimation> animations_;
  std::shared_ptr<Timeline> timeline_;
  std::shared_ptr<Tween> dimming_;
};

}  // namespace tessaland
