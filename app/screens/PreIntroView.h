#pragma once
// The splash screen: shows the landscape, makes every texture of the game
// table by SPLASH_MS and then opens the intro screen. The pictures are read
// ahead on helper threads from the start and made into textures a little on
// each turn of the loop, so the splash shows at once and its half second
// does the work; what is not done by then is finished when the time is up.
// The back key opens the intro screen at once; the textures are still made
// in time.

#include "app/platform/HookList.h"
#include "app/shell/BaseView.h"

namespace tessaland {

class PreIntroView final : public BaseView {
 public:
  static constexpr const char* QUALIFIED_NAME = "tessaland::PreIntroView";
  static constexpr std::int64_t SPLASH_MS = 500;
  // Time given to making textures on each turn of the loop, so that input is
  // handled and frames can come between them.
  static constexpr double TEXTURE_MS_PER_TURN = 8;

  std::string qualifiedName() const override { return QUALIFIED_NAME; }

  void onAddedToStage() override;
  void onRemovedFromStage() override;
  void onBack() override;

 private:
  bool left_ = false;
  Subscription makeTextures_;
};

}  // namespace tessaland
