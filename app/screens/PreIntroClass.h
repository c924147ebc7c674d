#pragma once
// The splash screen's art: the farm landscape with the game's name.

#include "app/display/Node.h"

namespace tessaland {

class TextureCache;

class PreIntroClass final : public Node {
 public:
  explicit PreIntroClass(TextureCache& textures);
  std::string typeName() const override { return "PreIntroClass"; }
};

}  // namespace tessaland
