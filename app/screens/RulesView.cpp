#include "screens/RulesView.h"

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
#include "widgets/ScrollContainer.h"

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
  if (art_) showContent();
}

void RulesView::showContent() {
  ScrollContainer& scroll = art_->scrollcontainer();
  const double y = scroll.scrollY();
  if (content_) content_->removeFromParent();
  auto column = rules::RulesContentArt::build(textures(), Texts::inst().lang);
  const double height = rules::RulesContentArt::heightOf(*column);
  // Drawn once, at the size it shows, as a picture; drawn live where the
  // renderer cannot make one.
  content_ = PictureCache::draw(app().renderer(), *column, rules::RulesContentArt::WIDTH, height, Game::artScaleX(),
                                Game::artScaleY(), rules::RulesContentArt::PAGE, column->name);
  if (!content_) content_ = column;
  scroll.content().addChild(content_);
  scroll.setScrollY(y);
}

}  // namespace tessaland
