/*
 * Fills the whole stage with the splash picture, the only child this node is given.
 */
#include "app/screens/PreIntroClass.h"

#include "app/screens/MenuArt.h"
#include "app/shell/Game.h"

namespace tessaland {

PreIntroClass::PreIntroClass(TextureCache& textures) {
  name = "PreIntroClass";
  addChild(MenuArt::picture(textures, "splash_bg", Game::STAGE_WIDTH, Game::STAGE_HEIGHT, "background"));
}

}  // namespace tessaland
