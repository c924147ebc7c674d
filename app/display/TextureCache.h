#pragma once
// Every picture the app draws, made into a texture on its first request and
// kept under its name for the whole run: one texture per name, however often
// and with whatever flags it is asked for later.

#include <SDL.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "display/Texture.h"

namespace tessaland {

class TextureCache {
 public:
  TextureCache(const Renderer& renderer, std::filesystem::path assetsDir);

  // The texture of `name`, loaded on the first request from <assets>/<name>.png
  // (or .jpg), with mip levels when that first request asks for them. A
  // picture that cannot be read becomes a magenta 64×64 stand-in, so a missing
  // file shows on screen instead of stopping the app; missing() lists them.
  std::shared_ptr<Texture> get(const std::string& name, bool mipmaps = false);
  // The same cache for pictures made at run time: on the first request for
  // `name` the texture is made from `surface`; afterwards `surface` is ignored.
  std::shared_ptr<Texture> fromSurface(const std::string& name, SDL_Surface* surface, bool mipmaps = false);

  bool has(const std::string& name) const { return textures_.count(name) > 0; }
  std::size_t size() const { return textures_.size(); }
  const std::vector<std::string>& missing() const { return missing_; }
  const std::filesystem::path& assetsDir() const { return assetsDir_; }

 private:
  std::shared_ptr<Texture> make(const std::string& name, SDL_Surface* surface, bool mipmaps);
  std::shared_ptr<Texture> placeholder(const std::string& name);

  const Renderer& renderer_;
  std::filesystem::path assetsDir_;
  std::map<std::string, std::shared_ptr<Texture>> textures_;
  std::vector<std::string> missing_;
};

}  // namespace tessaland
