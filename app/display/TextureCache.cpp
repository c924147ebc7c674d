#include "display/TextureCache.h"

#include <SDL_image.h>

#include <cstdio>

#include "display/Mipmaps.h"
#include "display/SdlHandles.h"

namespace tessaland {

TextureCache::TextureCache(const Renderer& renderer, std::filesystem::path assetsDir)
    : renderer_(renderer), assetsDir_(std::move(assetsDir)) {}

std::shared_ptr<Texture> TextureCache::get(const std::string& name, bool mipmaps) {
  if (const auto it = textures_.find(name); it != textures_.end()) return it->second;
  SurfacePtr surface;
  for (const char* ext : {".png", ".jpg"}) {
    const std::filesystem::path path = assetsDir_ / (name + ext);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) continue;
    surface.reset(IMG_Load(path.string().c_str()));
    if (surface) break;
  }
  if (!surface) return placeholder(name);
  return make(name, surface.get(), mipmaps);
}

std::shared_ptr<Texture> TextureCache::fromSurface(const std::string& name, SDL_Surface* surface, bool mipmaps) {
  if (const auto it = textures_.find(name); it != textures_.end()) return it->second;
  if (!surface) return placeholder(name);
  return make(name, surface, mipmaps);
}

std::shared_ptr<Texture> TextureCache::make(const std::string& name, SDL_Surface* surface, bool mipmaps) {
  std::vector<Texture::Level> levels;
  if (mipmaps) {
    for (auto& s : buildMipChain(surface)) {
      TexturePtr t = renderer_.createTexture(s.get());
      if (!t) break;
      levels.push_back({std::move(t), s->w, s->h});
    }
  } else if (TexturePtr t = renderer_.createTexture(surface)) {
    levels.push_back({std::move(t), surface->w, surface->h});
  }
  if (levels.empty()) return placeholder(name);
  auto texture = std::make_shared<Texture>(name, std::move(levels));
  textures_.emplace(name, texture);
  return texture;
}

std::shared_ptr<Texture> TextureCache::placeholder(const std::string& name) {
  std::fprintf(stderr, "tessaland: no picture \"%s\" in %s\n", name.c_str(), assetsDir_.string().c_str());
  missing_.push_back(name);
  constexpr int SIDE = 64;
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, SIDE, SIDE, 32, SDL_PIXELFORMAT_RGBA32));
  std::vector<Texture::Level> levels;
  if (s) {
    SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, 255, 0, 255, 255));
    if (TexturePtr t = renderer_.createTexture(s.get())) levels.push_back({std::move(t), SIDE, SIDE});
  }
  auto texture = std::make_shared<Texture>(name, std::move(levels), true);
  textures_.emplace(name, texture);
  return texture;
}

}  // namespace tessaland
