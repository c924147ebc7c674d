#include "app/display/Texture.h"

#include "app/display/Mipmaps.h"

namespace tessaland {

Texture::Texture(std::string name, std::vector<Level> levels, bool placeholder)
    : name_(std::move(name)), levels_(std::move(levels)), placeholder_(placeholder) {}

std::size_t Texture::levelFor(double drawnW, double drawnH) const {
  return mipLevelFor(width(), height(), levels_.size(), drawnW, drawnH);
}

void Texture::makeFullLevelOnDemand(FullLevelSource source) {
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
      levels_.front().texture.reset();
    }
  }
  for (std::size_t i = wanted; i < levels_.size(); ++i) {
    if (levels_[i].texture) return i;
  }
  for (std::size_t i = wanted; i-- > 0;) {
    if (levels_[i].texture) return i;
  }
  return wanted;
}

}  // namespace tessaland
