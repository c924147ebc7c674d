#include "screens/RulesView.h"

#include <algorithm>

#include "platform/App.h"
#include "rules/RulesContentArt.h"
#include "screens/IntroView.h"
#include "screens/MenuTexts.h"
#include "screens/PictureCache.h"
#include "screens/RulesClass.h"
#include "shell/Game.h"
#include "text/Texts.h"
#include "widgets/Button.h"
#include "widgets/Label.h"

namespace tessaland {

void RulesView::onAddedToStage() {
  BaseView::onAddedToStage();
  art_ = &addAssetView(std::make_shared<RulesClass>(textures()));
  art_->title().setText(Texts::inst().get(MenuTexts::RULES));
  art_->back_btn().onPress = [this] { changeView<IntroView>(); };

  showContent();
  Node& container = art_->scrollcontainer();

  container.onTouchBegan = [this](TouchEvent& e) {
    if (dragTouch_ >= 0) return;
    dragTouch_ = e.touchId;
    dragStartTouchY_ = e.localTo(art_->scrollcontainer()).y;
    dragStartContentY_ = contentY();
  };
  container.onTouchMoved = [this](TouchEvent& e) {
    if (e.touchId != dragTouch_) return;
    moveContentTo(dragStartContentY_ + e.localTo(art_->scrollcontainer()).y - dragStartTouchY_);
  };
  container.onTouchEnded = [this](TouchEvent& e) {
    if (e.touchId == dragTouch_) dragTouch_ = -1;
  };
  container.onWheel = [this](WheelEvent& e) {
    moveContentTo(contentY() + e.notches * WHEEL_STEP);
    return true;
  };
}

void RulesView::onBack() { changeView<IntroView>(); }

void RulesView::onResize(int /*width*/, int /*height*/) {
  if (art_) showContent();
}

void RulesView::showContent() {
  const double y = contentY();
  if (content_) content_->removeFromParent();
  auto column = rules::RulesContentArt::build(textures(), Texts::inst().lang);
  contentHeight_ = rules::RulesContentArt::heightOf(*column);
  // Drawn once, at the size it shows, as a picture; drawn live where the
  // renderer cannot make one.
  content_ = PictureCache::draw(app().renderer(), *column, rules::RulesContentArt::WIDTH, contentHeight_,
                                Game::artScaleX(), Game::artScaleY(), rules::RulesContentArt::PAGE, column->name);
  if (!content_) content_ = column;
  art_->scrollcontainer().addChild(content_);
  moveContentTo(y);
}

double RulesView::contentY() const { return content_ ? content_->y : 0; }

double RulesView::lowestContentY() const {
  // The stage's height less the container's, which is as tall as the
  // content it holds, less the design height.
  const double stageHeight = app().landscapeHeight() / Game::artScaleY();
  return stageHeight - contentHeight_ - Game::STAGE_HEIGHT;
}

void RulesView::moveContentTo(double y) {
  if (!content_) return;
  content_->y = std::clamp(y, std::min(0.0, lowestContentY()), 0.0);
}

}  // namespace tessaland
