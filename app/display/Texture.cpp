/*
 * Chooses the mip level a draw samples. levelFor turns the drawn size into a wanted index;
 * levelToDraw turns that into the index of a made level, fetching or dropping level 0 on the way.
 * Both work on levels_, where a level without a texture still keeps its size.
 */
#include "app/display/Texture.h"

#include "app/display/Mipmaps.h"

namespace tessaland {

Texture::Texture(std::string name, std::vector<Level> levels, bool placeholder)
    : name_(std::move(name)), levels_(std::move(levels)), placeholder_(placeholder) {}

std::size_t Texture::levelFor(double drawnW, double drawnH) const {
  return mipLevelFor(width(), height(), levels_.size(), drawnW, drawnH);
}

bool Texture::opaque() const {
  for (const Level& l : levels_) {
    Uint32 format = 0;
    if (!l.texture || SDL_QueryTexture(l.texture.get(), &format, nullptr, nullptr, nullptr) != 0 ||
        SDL_ISPIXELFORMAT_ALPHA(format)) {
      return false;
    }
  }
  return !levels_.empty();
}

void Texture::makeFullLevelOnDemand(FullLevelSource source) {
  // A single level stays, as nothing else could be drawn while it is read.
  if (levels_.size() < 2) return;
  fullLevelSource_ = std::move(source);
  levels_.front().texture.reset();
}

std::size_t Texture::levelToDraw(std::size_t wanted, std::uint64_t pass) {
  if (fullLevelSource_) {
    if (wanted == 0) {
      fullLevelWantedPass_ = pass;
      if (!levels_.front().texture) levels_.front().texture = fullLevelSource_();
    } else if (levels_.front().texture && pass > fullLevelWantedPass_ + RELEASE_PASSES) {
      // Last wanted in pass 10, it goes at the first such draw from pass 131 on.
      levels_.front().texture.reset();
    }
  }
  for (std::size_t i = wanted; i < levels_.size(); ++i) {
    if (levels_[i].texture) return i;
  }
  // Nothing at the wanted size or smaller is made, so take the closest larger level.
  for (std::size_t i = wanted; i-- > 0;) {
    if (levels_[i].texture) return i;
  }
  return wanted;
}

}  // namespace tessaland
