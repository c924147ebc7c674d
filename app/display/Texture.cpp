#include "display/Texture.h"

#include "display/Mipmaps.h"

namespace tessaland {

Texture::Texture(std::string name, std::vector<Level> levels, bool placeholder)
    : name_(std::move(name)), levels_(std::move(levels)), placeholder_(placeholder) {}

std::size_t Texture::levelFor(double drawnW, double drawnH) const {
  return mipLevelFor(width(), height(), levels_.size(), drawnW, drawnH);
}

}  // namespace tessaland
