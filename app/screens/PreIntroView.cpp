#include "screens/PreIntroView.h"

#include "platform/App.h"
#include "screens/IntroView.h"
#include "screens/PreIntroClass.h"
#include "screens/TextureCatalogue.h"

namespace tessaland {

void PreIntroView::onAddedToStage() {
  BaseView::onAddedToStage();
  addAssetView(std::make_shared<PreIntroClass>(textures()));
  // Not one of the screen's own timers: the textures must be made even when
  // the back key has left the splash already.
  App& running = app();
  std::weak_ptr<Node> self = weak_from_this();
  running.scheduler().setTimeout(SPLASH_MS, [&running, self] {
    TextureCatalogue::init(running.textures());
    const auto node = self.lock();
    auto* splash = static_cast<PreIntroView*>(node.get());
    if (splash && !splash->left_) {
      splash->left_ = true;
      splash->changeView<IntroView>();
    }
  });
}

void PreIntroView::onBack() {
  if (left_) return;
  left_ = true;
  changeView<IntroView>();
}

}  // namespace tessaland
