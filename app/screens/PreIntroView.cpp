#include "app/screens/PreIntroView.h"

#include "app/platform/App.h"
#include "app/screens/IntroView.h"
#include "app/screens/PreIntroClass.h"
#include "app/screens/TextureCatalogue.h"

namespace tessaland {

void PreIntroView::onAddedToStage() {
  BaseView::onAddedToStage();
  App& running = app();
  TextureCache& textures = running.textures();
  // Read on helper threads while this thread reads the splash's own picture.
  TextureCatalogue::prefetch(textures);
  addAssetView(std::make_shared<PreIntroClass>(textures));

  // A little on every turn of the loop, each after its frame: the first
  // frame shows the splash at once, and the splash is not drawn again for it.
  makeTextures_ = running.onIdleWork([&textures] { return textures.makeReadAhead(TEXTURE_MS_PER_TURN) > 0; });

  // Not one of the screen's own timers: the textures must be made even when
  // the back key has left the splash already.
  std::weak_ptr<Node> self = weak_from_this();
  running.scheduler().setTimeout(SPLASH_MS, [&running, self] {
    TextureCatalogue::init(running.textures());
    running.timing().mark("textures made");
    const auto node = self.lock();
    auto* splash = static_cast<PreIntroView*>(node.get());
    if (splash && !splash->left_) {
      splash->left_ = true;
      running.timing().markAfterFrame("intro interactive");
      splash->changeView<IntroView>();
    }
  });
}

void PreIntroView::onRemovedFromStage() {
  makeTextures_.cancel();
  BaseView::onRemovedFromStage();
}

void PreIntroView::onBack() {
  if (left_) return;
  left_ = true;
  app().timing().markAfterFrame("intro interactive");
  changeView<IntroView>();
}

}  // namespace tessaland
