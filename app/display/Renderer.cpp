/*
 * Wraps one SDL renderer and makes the textures tied to it, giving each a deleter that holds a
 * weak reference to the alive_ token. Once the token has expired, a deleter knows that SDL has
 * freed its texture and does nothing. Solid squares are made through createTexture too and sit in
 * a small cache ordered by last use.
 */
#include "app/display/Renderer.h"

#include <algorithm>

#include "app/display/SdlHandles.h"

namespace tessaland {

Renderer::Renderer(SDL_Renderer* renderer) : renderer_(renderer), alive_(std::make_shared<char>(0)) {
  // Untextured geometry (rectangles, the modal cover) blends like textures do.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

Renderer::~Renderer() {
  // The token has to go first: solids_ is destroyed after this body, and its deleters must find
  // the token expired or they would free textures that SDL_DestroyRenderer has already freed.
  alive_.reset();
  SDL_DestroyRenderer(renderer_);
}

TexturePtr Renderer::createTexture(SDL_Surface* surface) const {
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, surface);
  if (!t) return TexturePtr(nullptr, SdlTextureDeleter{alive_});
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  return TexturePtr(t, SdlTextureDeleter{alive_});
}

TexturePtr Renderer::createTargetTexture(int w, int h) const {
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!t) return TexturePtr(nullptr, SdlTextureDeleter{alive_});
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  return TexturePtr(t, SdlTextureDeleter{alive_});
}

SDL_Texture* Renderer::solidColour(SDL_Color rgb) const {
  // Alpha is left out of the key, so {255, 128, 0} gives 0xFF8000 at any opacity.
  const std::uint32_t key = (std::uint32_t{rgb.r} << 16) | (std::uint32_t{rgb.g} << 8) | rgb.b;
  const auto it = std::find_if(solids_.begin(), solids_.end(), [key](const auto& s) { return s.first == key; });
  if (it != solids_.end()) {
    // Moves the hit to the back and keeps the others in order: asking for A in [A, B, C] leaves
    // [B, C, A], so the front is the next to go.
    std::rotate(it, it + 1, solids_.end());
    return solids_.back().second.get();
  }
  SurfacePtr square(SDL_CreateRGBSurfaceWithFormat(0, SOLID_SIDE, SOLID_SIDE, 32, SDL_PIXELFORMAT_RGB888));
  if (!square) return nullptr;
  SDL_FillRect(square.get(), nullptr, SDL_MapRGB(square->format, rgb.r, rgb.g, rgb.b));
  TexturePtr texture = createTexture(square.get());
  if (!texture) return nullptr;
  // Evicting only once the new texture exists means a refusal by SDL costs no cached square. The
  // caller borrows the pointer; it dies when a later call erases its square here.
  if (solids_.size() >= SOLID_COLOURS_KEPT) solids_.erase(solids_.begin());
  solids_.emplace_back(key, std::move(texture));
  return solids_.back().second.get();
}

void Renderer::outputSize(int& w, int& h) const {
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) w = h = 0;
}

}  // namespace tessaland
