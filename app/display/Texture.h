#pragma once
// A picture on the graphics card under its asset name: one level, or a chain
// of mip levels (see Mipmaps.h).
//
// The full level of a mipmapped picture read from a file can be made only
// while draws need it (the board zoomed in): until then a draw that asks
// for it gets the next level, and the full level is read again on a helper
// thread and made once it is there; after RELEASE_PASSES draw passes in which
// nothing asked for it, it is given up again.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/display/Renderer.h"

namespace tessaland {

class Texture {
 public:
  struct Level {
    // Null while the level is not made (see above).
    TexturePtr texture;
    int width = 0;
    int height = 0;
  };
  // Called on every draw that wants the full level while it is not made:
  // starts reading it the first time, and gives the texture once it is
  // ready, null meanwhile.
  using FullLevelSource = std::function<TexturePtr()>;

  // About two seconds of frames.
  static constexpr std::uint64_t RELEASE_PASSES = 120;

  Texture(std::string name, std::vector<Level> levels, bool placeholder = false);

  const std::string& name() const { return name_; }
  // The size of level 0, the full picture.
  int width() const { return levels_.empty() ? 0 : levels_.front().width; }
  int height() const { return levels_.empty() ? 0 : levels_.front().height; }
  std::size_t levelCount() const { return levels_.size(); }
  const Level& level(std::size_t i) const { return levels_.at(i); }
  bool made(std::size_t i) const { return i < levels_.size() && levels_[i].texture != nullptr; }
  // The level to sample for the whole picture drawn drawnW×drawnH pixels large.
  std::size_t levelFor(double drawnW, double drawnH) const;
  // Whether every level is made and has no alpha channel: it covers what lies below.
  bool opaque() const;
  // Stands in for a picture that could not be loaded.
  bool placeholder() const { return placeholder_; }

  // Level 0 (not made yet) comes from `source` when draws want it.
  void makeFullLevelOnDemand(FullLevelSource source);
  bool fullLevelOnDemand() const { return static_cast<bool>(fullLevelSource_); }
  // The level a draw in pass `pass` that wants level `wanted` draws from:
  // that one when it is made, else the nearest made one. Wanting the full
  // level asks for it; not wanting it for RELEASE_PASSES passes gives it up.
  std::size_t levelToDraw(std::size_t wanted, std::uint64_t pass);

 private:
  std::string name_;
  std::vector<Level> levels_;
  bool placeholder_;
  FullLevelSource fullLevelSource_;
  std::uint64_t fullLevelWantedPass_ = 0;
};

}  // namespace tessaland
