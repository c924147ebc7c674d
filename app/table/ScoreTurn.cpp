/*
 * Turns a list of scoring records into one timeline, built whole in advance and then handed to the
 * tween manager. play() reads the records and calls addEntry for each one that has tiles; addEntry
 * places its steps on the shared timeline_ from a running time mark. The dimmer rises in a tween
 * of its own beside the timeline, and the last shown entry lowers it again. Because the timeline
 * refers to the view's tiles and score records, the view must outlive the list.
 */
#include "app/table/ScoreTurn.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "app/display/Rect.h"
#include "app/platform/App.h"
#include "app/shell/SoundUtils.h"
#include "app/table/DrawnTile.h"
#include "app/table/GameTableView.h"
#include "app/table/PointsIcon.h"
#include "core/util/UtilsAPI.h"

namespace tessaland {

namespace {

std::shared_ptr<Tween> fadeTo(std::shared_ptr<Node> node, double alpha, double ms) {
  auto t = std::make_shared<Tween>(std::move(node), ms);
  t->to(TweenProperty::Alpha, alpha);
  return t;
}

}  // namespace

ScoreTurn::ScoreTurn(GameTableView& view) : view_(view), tweens_(view.app().tweens()) {}

ScoreTurn::~ScoreTurn() { stop(); }

// timeline_ is not reset when the list ends by itself, so the manager is asked whether it still
// runs.
bool ScoreTurn::playing() const { return timeline_ && tweens_.contains(*timeline_); }

void ScoreTurn::stop() {
  if (timeline_) tweens_.remove(*timeline_);
  if (dimming_) tweens_.remove(*dimming_);
  timeline_.reset();
  dimming_.reset();
}

void ScoreTurn::playScoreSound() { SoundUtils::instance().playEffect(SoundUtils::SCORE_SMALL); }

// Null when no drawn tile lies at the cell; addEntry then leaves out the camera step.
std::shared_ptr<DrawnTile> ScoreTurn::boardTile(const Cell& cell) const {
  const auto it = std::find_if(view_.tilesBoard.begin(), view_.tilesBoard.end(),
                               [&](const auto& t) { return t->tile->indexes == cell; });
  return it == view_.tilesBoard.end() ? nullptr : *it;
}

void ScoreTurn::play(const nlohmann::json& animations, std::function<void()> onFinish) {
  stop();
  animations_.clear();
  if (animations.is_array()) {
    for (const auto& record : animations) {
      // A record that cannot be read stays in the list as a default entry, so those after it keep
      // their indexes.
      ScoreAnimation entry;
      try {
        entry = record.get<ScoreAnimation>();
      } catch (const std::exception& e) {
        UtilsAPI::traceText(std::string("score animation skipped: ") + e.what());
      }
      animations_.push_back(std::move(entry));
    }
  }
  if (animations_.empty()) {
    if (onFinish) onFinish();
    return;
  }

  // Searched from the back, because the entry that lifts the dimmer is the last one with tiles,
  // not simply the last in the list.
  const auto lastWithTiles = std::find_if(animations_.rbegin(), animations_.rend(),
                                          [](const ScoreAnimation& a) { return !a.tiles.empty(); });
  if (lastWithTiles == animations_.rend()) {
    // Nothing to show: the dimmer would fall back as soon as it rose.
    if (view_.backgroundFade) view_.backgroundFade->alpha = 0;
    animations_.clear();
    if (onFinish) onFinish();
    return;
  }
  dimming_ = fadeTo(view_.backgroundFade, DIM_ALPHA, DIM_MS);
  tweens_.add(dimming_);

  timeline_ = std::make_shared<Timeline>();
  if (onFinish) timeline_->onComplete(std::move(onFinish));
  // Turns the reverse position into a forward index. In a list of four whose last entry with tiles
  // is at index 2, rend minus the iterator is 3, and less one gives 2.
  const std::size_t lastIndex = static_cast<std::size_t>(animations_.rend() - lastWithTiles) - 1;
  double t = 0;
  for (std::size_t a = 0; a < animations_.size(); ++a) {
    if (animations_[a].tiles.empty()) continue;
    addEntry(animations_[a], a, a == lastIndex, t);
  }
  animations_.clear();
  tweens_.add(timeline_);
}

// With a centre tile and t at 0, the camera moves at 0, tiles fade from 500 to 1300, the sound
// plays at 1350, the badge grows from 1300 to 1900 and bursts from 2500 to 2800, and the tiles
// return from 3700 to 4500. That return runs into the next entry, which starts at 4000. Without a
// centre tile each step comes 500 earlier.
void ScoreTurn::addEntry(const ScoreAnimation& entry, std::size_t index, bool lastWithTiles, double& t) {
  GameTableView& view = view_;
  auto badge = std::make_shared<PointsIcon>(view.textures(), entry.score);
  badge->setScale(BADGE_START_SCALE);
  badge->alpha = 0;
  // The pivot is the badge's centre: its top-left corner lies at the screen
  // centre less half its size at this scale, and it grows in place.
  const double half = badge->size() * BADGE_START_SCALE / 2;
  // With the pivot at the centre the two offsets cancel: a badge of size 300 gives a half of 15
  // and a scaled pivot of 15, so the pivot lands on the screen centre.
  badge->setPosition(view.W / 2.0 - half + badge->pivotX * BADGE_START_SCALE,
                     view.H / 2.0 - half + badge->pivotY * BADGE_START_SCALE);
  // Badges of all shown entries join the view while the list is being built, and stay invisible
  // until their own growing step.
  view.addChild(badge);

  const std::shared_ptr<DrawnTile> centre = boardTile(entry.center);

  // Both groups are filled in one pass over the board but start at different marks, so each fade
  // sits at 0 within its group.
  auto fadeOut = std::make_shared<Timeline>();
  auto fadeIn = std::make_shared<Timeline>();
  const auto inFeature = [&](const Cell& c) {
    return std::find(entry.tiles.begin(), entry.tiles.end(), c) != entry.tiles.end();
  };
  for (const auto& tile : view.tilesBoard) {
    const Cell at = tile->tile->indexes;
    if (!inFeature(at)) {
      fadeOut->add(fadeTo(tile->image, FADED_TILE_ALPHA, FADE_MS), 0);
      fadeIn->add(fadeTo(tile->image, 1, FADE_MS), 0);
      continue;
    }
    const Meeple* piece = tile->tile->meeple.get();
    if (!piece || !piece->isFarmer() || !tile->meepleInst) continue;
    // Only the feature's own farmers go home; tractors stay for the farms.
    const bool scored = std::any_of(entry.meeps.begin(), entry.meeps.end(), [&](const MeepleRaw& m) {
      return m.tileIndexes.x == at.x && m.tileIndexes.y == at.y && m.playerID == piece->playerID &&
             m.regionOnTile == piece->regionOnTile && m.quadrantOnTile == piece->quadrantOnTile;
    });
    if (scored) fadeIn->add(fadeTo(tile->meepleInst->shared_from_this(), 0, FADE_MS), 0);
  }
  if (lastWithTiles) fadeIn->add(fadeTo(view.backgroundFade, 0, FADE_MS), 0);

  if (centre) {
    timeline_->call(t, [&view, centre] { view.zoomAndCenterTile(centre.get(), GameTableView::ZOOM_OUT_NUM_VERTICAL_TILES); });
    t += CENTRE_STEP_MS;
  }
  timeline_->add(fadeOut, t);
  t += FADE_MS;
  timeline_->call(t + SOUND_DELAY_MS, [] { playScoreSound(); });
  auto grow = std::make_shared<Tween>(badge, BADGE_GROW_MS, Easing::EaseOutBack);
  grow->to(TweenProperty::Scale, 1);
  timeline_->add(grow, t);
  timeline_->add(fadeTo(badge, 1, BADGE_GROW_MS), t);
  t += BADGE_SHOW_MS;
  auto burst = std::make_shared<Tween>(badge, BURST_MS, Easing::EaseOut);
  burst->to(TweenProperty::Scale, BURST_SCALE).to(TweenProperty::Alpha, 0);
  // Copied out because play() clears the entries long before the burst ends.
  const int playerID = entry.playerID;
  const int score = entry.score;
  // The score is added only when the burst completes, so an entry stopped before that leaves the
  // player's record unchanged.
  burst->onComplete([&view, badge, playerID, score] {
    badge->removeFromParent();
    view.getPlayerByID(playerID).score += score;
    view.syncOwnPlayer();
  });
  timeline_->add(burst, t);
  t += RETURN_DELAY_MS;
  timeline_->add(fadeIn, t);
  // The next start is set from the list index, not from the steps above, so it does not depend on
  // whether the camera moved: index 0 gives 4000, index 1 gives 8000.
  t = static_cast<double>(index + 1) * ENTRY_MS;
}

}  // namespace tessaland
