#pragma once
// The SDL renderer and the textures made on it. A texture may outlive the
// renderer (a node kept past the app's end); its owner then only forgets it,
// because SDL has already freed every texture of a destroyed renderer.

#include <SDL.h>

#include <memory>

namespace tessaland {

struct SdlTextureDeleter {
  std::weak_ptr<void> rendererAlive;
  void operator()(SDL_Texture* t) const {
    if (!rendererAlive.expired()) SDL_DestroyTexture(t);
  }
};
using TexturePtr = std::unique_ptr<SDL_Texture, SdlTextureDeleter>;

class Renderer {
 public:
  // Takes ownership of `renderer`.
  explicit Renderer(SDL_Renderer* renderer);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  SDL_Renderer* get() const { return renderer_; }
  // A texture holding a copy of the surface, blended with straight alpha and
  // filtered linearly; null (SDL_GetError says why) when SDL refuses.
  TexturePtr createTexture(SDL_Surface* surface) const;
  // A w×h texture to draw into (SDL_SetRenderTarget), later drawn like the
  // others; null when SDL refuses or the renderer cannot draw into textures.
  TexturePtr createTargetTexture(int w, int h) const;
  // The renderer's output size in pixels.
  void outputSize(int& w, int& h) const;

 private:
  SDL_Renderer* renderer_;
  std::shared_ptr<void> alive_;
};

}  // namespace tessaland
