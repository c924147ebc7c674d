#pragma once
// A picture on the graphics card under its asset name: one level, or a chain
// of mip levels (see Mipmaps.h).

#include <cstddef>
#include <string>
#include <vector>

#include "display/Renderer.h"

namespace tessaland {

class Texture {
 public:
  struct Level {
    TexturePtr texture;
    int width = 0;
    int height = 0;
  };

  Texture(std::string name, std::vector<Level> levels, bool placeholder = false);

  const std::string& name() const { return name_; }
  // The size of level 0, the full picture.
  int width() const { return levels_.empty() ? 0 : levels_.front().width; }
  int height() const { return levels_.empty() ? 0 : levels_.front().height; }
  std::size_t levelCount() const { return levels_.size(); }
  const Level& level(std::size_t i) const { return levels_.at(i); }
  // The level to sample for the whole picture drawn drawnW×drawnH pixels large.
  std::size_t levelFor(double drawnW, double drawnH) const;
  // Stands in for a picture that could not be loaded.
  bool placeholder() const { return placeholder_; }

 private:
  std::string name_;
  std::vector<Level> levels_;
  bool placeholder_;
};

}  // namespace tessaland
