#include "app/table/AvatarsContainer.h"

#include <memory>

#include "app/table/PlayerView.h"

namespace tessaland {

AvatarsContainer::AvatarsContainer(App& app, const std::vector<int>& places,
                                   std::function<PlayerVO(int id)> playerById, int localPlayerId, int W)
    : Container("AvatarsContainer") {
  setPosition(X, Y);
  // Last seat first, so that each panel lies above those of the later seats
  // (a long chat balloon reaches over the next panel).
  for (std::size_t i = places.size(); i-- > 0;) {
    const int id = places[i];
    const int seat = static_cast<int>(i);
    auto view = std::make_shared<PlayerView>(app, playerById(id), id == localPlayerId);
    view->x = PlayerView::WIDTH * seat + AVATARS_GAP * seat;
    playerViews_[id] = view.get();
    addChild(std::move(view));
  }
  fitTo(W);
}

void AvatarsContainer::fitTo(int W) { setScale(WIDTH_SHARE * W / DESIGN_WIDTH); }

PlayerView* AvatarsContainer::getPlayerViewByID(int id) const {
  const auto it = playerViews_.find(id);
  return it == playerViews_.end() ? nullptr : it->second;
}

void AvatarsContainer::clearTurns() {
  for (const auto& [id, view] : playerViews_) view->clearTurn();
}

}  // namespace tessaland
