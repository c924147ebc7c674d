#include "display/Renderer.h"

namespace tessaland {

Renderer::Renderer(SDL_Renderer* renderer) : renderer_(renderer), alive_(std::make_shared<char>(0)) {
  // Untextured geometry (rectangles, the modal cover) blends like textures do.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

Renderer::~Renderer() {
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

void Renderer::outputSize(int& w, int& h) const {
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) w = h = 0;
}

}  // namespace tessaland
