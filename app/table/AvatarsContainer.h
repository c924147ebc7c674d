#pragma once
// The row of player panels across the top of the table, one per seat in
// seat order, drawn on the overlay layer above the whole table.

#include <functional>
#include <map>
#include <vector>

#include "app/display/Node.h"
#include "core/model/PlayerVO.h"

namespace tessaland {

class App;
class PlayerView;

class AvatarsContainer : public Container {
 public:
  static constexpr int AVATARS_GAP = 0;
  static constexpr double X = 5;
  static constexpr double Y = 2;
  // The row of five panels takes 0.8 of a screen 2560 wide.
  static constexpr double WIDTH_SHARE = 0.8;
  static constexpr double DESIGN_WIDTH = 2560;

  // One panel per seat of places, the player's record from playerById; the
  // panel of localPlayerId is the own one. W: the screen's width.
  AvatarsContainer(App& app, const std::vector<int>& places, std::function<PlayerVO(int id)> playerById,
                   int localPlayerId, int W);

  std::string typeName() const override { return "AvatarsContainer"; }

  // Scales the row to a screen W pixels wide.
  void fitTo(int W);
  // The player's panel, or null.
  PlayerView* getPlayerViewByID(int id) const;
  // Every panel's clearTurn.
  void clearTurns();
  const std::map<int, PlayerView*>& playerViews() const { return playerViews_; }

 private:
  std::map<int, PlayerView*> playerViews_;
};

}  // namespace tessaland
