#pragma once
// The pictures the game table draws, made into textures once, at start, in a
// fixed order: the table never waits for a picture, and the tile art gets its
// mip levels (a zoomed-out board stays sharp) on its first and only load.

#include <string>
#include <vector>

namespace tessaland {

class TextureCache;

struct TextureCatalogue {
  struct Entry {
    std::string name;
    bool mipmaps = false;
  };

  // Every picture in load order.
  static const std::vector<Entry>& entries();
  // Loads every picture not yet in the cache; the number loaded by this call.
  static std::size_t init(TextureCache& textures);
  // Whether every picture of the catalogue is in the cache.
  static bool ready(const TextureCache& textures);
};

}  // namespace tessaland
