/*
 * Turns picture files and surfaces into named textures and keeps them in one map. A request is
 * answered from the map, then from the read-ahead loader, then by decoding the file on the spot;
 * the last two end in make, which uploads the levels and stores the result. Failures end in
 * placeholder, which stores a texture too, so a bad name is not tried again on every request. Full
 * levels come back through a second loader, driven by the closure that fullLevelSource hands to
 * the texture.
 */
#include "app/display/TextureCache.h"

#include <chrono>
#include <cstdio>

#include "app/display/Mipmaps.h"
#include "app/display/SdlHandles.h"

namespace tessaland {

TextureCache::TextureCache(const Renderer& renderer, std::filesystem::path assetsDir)
    : renderer_(renderer), assetsDir_(std::move(assetsDir)) {}

std::optional<std::filesystem::path> TextureCache::fileOf(const std::string& name) const {
  for (const char* ext : {".png", ".jpg"}) {
    std::filesystem::path path = assetsDir_ / (name + ext);
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) return path;
  }
  return std::nullopt;
}

std::shared_ptr<Texture> TextureCache::get(const std::string& name, bool mipmaps) {
  if (const auto it = textures_.find(name); it != textures_.end()) return it->second;
  // The mipmaps flag is not looked at in this branch: the one given to prefetch has already
  // decided how the picture is read.
  if (loader_.queued(name)) {
    // Pictures read but not taken hold the helpers' places; they become
    // textures anyway, so make them first and let the reading go on.
    while (auto done = loader_.takeFinished()) {
      if (done->name == name) return make(name, std::move(done->picture), fileOf(name));
      if (!has(done->name)) make(done->name, std::move(done->picture), fileOf(done->name));
    }
    if (auto ahead = loader_.take(name)) return make(name, std::move(ahead->picture), fileOf(name));
  }
  const auto file = fileOf(name);
  if (!file) return placeholder(name);
  return make(name, decodePicture(*file, mipmaps), file);
}

std::shared_ptr<Texture> TextureCache::fromSurface(const std::string& name, SDL_Surface* surface, bool mipmaps) {
  if (const auto it = textures_.find(name); it != textures_.end()) return it->second;
  if (!surface) return placeholder(name);
  if (mipmaps) {
    // No file is passed on, so make uploads level 0 at once and it stays: a surface could not be
    // read again later.
    return make(name, DecodedPicture{buildMipChain(surface, mipLevelsNeeded(SMALLEST_MIPMAPPED_SCALE))});
  }
  TexturePtr t = renderer_.createTexture(surface);
  if (!t) return placeholder(name);
  std::vector<Texture::Level> levels;
  levels.push_back({std::move(t), surface->w, surface->h});
  auto texture = std::make_shared<Texture>(name, std::move(levels));
  textures_.emplace(name, texture);
  return texture;
}

void TextureCache::release(const std::string& name) {
  if (fileOf(name)) textures_.erase(name);
}

void TextureCache::prefetch(const std::vector<Request>& pictures) {
  for (const Request& r : pictures) {
    if (has(r.name) || loader_.queued(r.name)) continue;
    if (auto file = fileOf(r.name)) loader_.add(r.name, std::move(*file), r.mipmaps);
  }
}

std::size_t TextureCache::makeReadAhead(double budgetMs) {
  using Clock = std::chrono::steady_clock;
  const auto until = Clock::now() + std::chrono::duration<double, std::milli>(budgetMs);
  while (Clock::now() < until) {
    // The wait is limited to what is left of the budget, so a slow reading cannot hold the loop
    // much past it.
    auto ahead = loader_.takeFinished(until - Clock::now());
    if (!ahead) break;
    if (!has(ahead->name)) make(ahead->name, std::move(ahead->picture), fileOf(ahead->name));
  }
  return loader_.size();
}

std::shared_ptr<Texture> TextureCache::make(const std::string& name, DecodedPicture picture,
                                            const std::optional<std::filesystem::path>& file) {
  // A picture with one level is uploaded whole, since it has no smaller level to show in the
  // meantime.
  const bool fullOnDemand = file && picture.levels.size() > 1;
  std::vector<Texture::Level> levels;
  for (SurfacePtr& s : picture.levels) {
    if (fullOnDemand && levels.empty()) {
      // Only the size of level 0 is kept, because width(), height() and the choice of level depend
      // on it; its pixels are dropped without an upload.
      levels.push_back({nullptr, s->w, s->h});
      s.reset();
      continue;
    }
    TexturePtr t = renderer_.createTexture(s.get());
    // A failed upload ends the chain here, and the picture lives with the levels made so far.
    if (!t) break;
    levels.push_back({std::move(t), s->w, s->h});
    // The texture holds the pixels now.
    s.reset();
  }
  // With level 0 left out, at least one smaller level must have been made, or there would be
  // nothing to draw. An empty decode result ends here as well.
  if (levels.empty() || (fullOnDemand && levels.size() < 2)) return placeholder(name);
  auto texture = std::make_shared<Texture>(name, std::move(levels));
  if (fullOnDemand) texture->makeFullLevelOnDemand(fullLevelSource(name, *file));
  textures_.emplace(name, texture);
  return texture;
}

Texture::FullLevelSource TextureCache::fullLevelSource(const std::string& name, std::filesystem::path file) {
  return [this, alive = std::weak_ptr<char>(alive_), name, file = std::move(file)]() -> TexturePtr {
    // The closure holds a plain pointer to the cache, and a node may keep the texture longer than
    // the cache lives, so this test has to come before any member is used.
    if (alive.expired()) return nullptr;
    if (auto done = fullLevels_.takeIfReady(name)) {
      if (done->picture.levels.empty()) return nullptr;
      return renderer_.createTexture(done->picture.levels.front().get());
    }
    // Read without mip levels: the smaller ones are still on the texture.
    if (!fullLevels_.queued(name)) fullLevels_.add(name, file, false);
    return nullptr;
  };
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
  // If even the surface or its upload failed, the texture has no levels and reports a size of 0×0.
  auto texture = std::make_shared<Texture>(name, std::move(levels), true);
  textures_.emplace(name, texture);
  return texture;
}

}  // namespace tessaland
