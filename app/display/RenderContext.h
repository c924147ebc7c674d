#pragma once
// State of one draw pass over the stage: the renderer, the clip stack and the
// quad primitives every node draws with. Quads go through SDL_RenderGeometry
// so any affine transform (rotation with uneven scale included) is exact.

#include <SDL.h>

#include <vector>

#include "display/Color.h"
#include "display/Geometry.h"

namespace tessaland {

class Renderer;

class RenderContext {
 public:
  explicit RenderContext(const Renderer& renderer);
  ~RenderContext();
  RenderContext(const RenderContext&) = delete;
  RenderContext& operator=(const RenderContext&) = delete;

  const Renderer& renderer() const { return renderer_; }

  // Narrows drawing to the rectangle (stage pixels), within the current clip.
  void pushClip(const RectF& screenRect);
  void popClip();
  bool clipIsEmpty() const;

  // `local` mapped by `world`, showing the part uv (0..1 of the texture) of
  // the texture, tinted and faded.
  void drawTexture(SDL_Texture* texture, const Affine& world, const RectF& local, const RectF& uv,
                   Color tint, double alpha);
  void fillRect(const Affine& world, const RectF& local, Color color, double alpha);
  // An outline `thickness` local units wide, inside `local`.
  void strokeRect(const Affine& world, const RectF& local, double thickness, Color color, double alpha);

 private:
  void applyClip();

  const Renderer& renderer_;
  std::vector<SDL_Rect> clips_;
};

}  // namespace tessaland
