#pragma once
// The SDL renderer and the textures made on it. A texture may outlive the
// renderer (a node kept past the app's end); its owner then only forgets it,
// because SDL has already freed every texture of a destroyed renderer.

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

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

  // Side of the squares solidColour makes.
  static constexpr int SOLID_SIDE = 256;
  // How many colours' squares are kept; the one asked for least recently goes first.
  static constexpr std::size_t SOLID_COLOURS_KEPT = 8;
  // An opaque SOLID_SIDE square of that colour, without an alpha channel,
  // made on first need and kept while the renderer lives (see above for how
  // many): the software renderer blends a plain copy of it at one opacity
  // several times faster than it fills a translucent rectangle. Null when
  // SDL refuses.
  SDL_Texture* solidColour(SDL_Color rgb) const;

 private:
  SDL_Renderer* renderer_;
  std::shared_ptr<void> alive_;
  // Most recently asked for last; keyed by 0xRRGGBB.
  mutable std::vector<std::pair<std::uint32_t, TexturePtr>> solids_;
};

}  // namespace tessaland
