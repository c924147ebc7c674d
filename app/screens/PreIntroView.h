#pragma once
// The splash screen: shows the landscape, makes every texture of the game
// table after SPLASH_MS and opens the intro screen. The back key opens the
// intro screen at once; the textures are still made when the time is up.

#include "shell/BaseView.h"

namespace tessaland {

class PreIntroView final : public BaseView {
 public:
  static constexpr const char* QUALIFIED_NAME = "tessaland::PreIntroView";
  static constexpr std::int64_t SPLASH_MS = 500;

  std::string qualifiedName() const override { return QUALIFIED_NAME; }

  void onAddedToStage() override;
  void onBack() override;

 private:
  bool left_ = false;
};

}  // namespace tessaland
