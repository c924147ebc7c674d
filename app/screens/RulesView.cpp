/*
 * Puts the rules of the current language into a scroll container and rebuilds them when the window
 * size changes. onAddedToStage makes the art first, then showContent fills it; onResize runs
 * showContent again, and content_ keeps the node now shown so that the next run can take it out.
 */
#include "app/screens/RulesView.h"

#include "app/platform/App.h"
#include "app/screens/IntroView.h"
#include "app/screens/MenuTexts.h"
#include "app/screens/PictureCache.h"
#include "app/screens/RulesClass.h"
#include "app/screens/rules/RulesContentArt.h"
#include "app/shell/Game.h"
#include "app/widgets/Button.h"
#include "app/widgets/Label.h"
#include "app/widgets/ScrollContainer.h"
#include "core/text/Texts.h"

namespace tessaland {

void RulesView::onAddedToStage() {
  BaseView::onAddedToStage();
  art_ = &addAssetView(std::make_shared<RulesClass>(textures()));
  art_->title().setText(Texts::inst().get(MenuTexts::RULES));
  art_->back_btn().onPress = [this] { changeView<IntroView>(); };

  showContent();
}

void RulesView::onBack() { changeView<IntroView>(); }

void RulesView::onResize(int /*width*/, int /*height*/) {
  // art_ is null until onAddedToStage has run, and showContent dereferences it.
  if (art_) showContent();
}

void RulesView::showContent() {
  ScrollContainer& scroll = art_->scrollcontainer();
  // Read before the old content leaves and set again once the new one is in, so a resize keeps the
  // reader's place.
  const double y = scroll.scroll();
  if (content_) content_->removeFromParent();
  auto column = rules::RulesContentArt::build(textures(), Texts::inst().lang);
  const double height = rules::RulesContentArt::heightOf(*column);
  // Drawn once, at the size it shows, as a picture; drawn live where the
  // renderer cannot make one.
  content_ = PictureCache::draw(app().renderer(), *column, rules::RulesContentArt::WIDTH, height, Game::artScaleX(),
                                Game::artScaleY(), rules::RulesContentArt::PAGE, column->name);
  if (!content_) content_ = column;
  scroll.content().addChild(content_);
  scroll.setScroll(y);
}

}  // namespace tessaland
