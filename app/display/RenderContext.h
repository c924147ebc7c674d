#pragma once
// State of one draw pass over the stage: the renderer, the clip stack and the
// quad primitives every node draws with. Quads wholly outside the target or
// the clip are skipped before SDL sees them. A graphics card draws the rest
// as triangles through SDL_RenderGeometry, exact for any affine transform.
// The software renderer rasterises triangles pixel by pixel, so there a quad
// that lands axis-aligned on screen (the usual case) is copied as a
// rectangle, quarter turns and mirrors go through the rotating copy, and only
// other angles or shears are drawn as triangles; the copies cover the pixels
// the triangles would, give or take one at an edge.
//
// The software renderer rebuilds a turned picture in scratch surfaces on
// every draw, blends every pixel of a picture with an alpha channel even
// where none shows through, and scales at a few nanoseconds a pixel. There
// pictures drawn unmirrored at quarter turns are drawn from copies made on
// first need and kept while the picture lives: a level turned, and without
// alpha where no pixel is see-through, for a picture whose size changes
// from frame to frame (a pinch); and the picture at the very size it was
// drawn at in an earlier pass, for one at rest (a board panned or still),
// which then costs a plain copy of its pixels, and, for a see-through
// picture drawn several times at one size in a pass while that size changes
// (the place markers of a zoom), a copy made for the pass. The copies together are
// bounded in memory; the least recently drawn go first.

#include <SDL.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/display/Color.h"
#include "app/display/Geometry.h"

namespace tessaland {

class Renderer;
class Texture;

class RenderContext {
 public:
  explicit RenderContext(const Renderer& renderer);
  ~RenderContext();
  RenderContext(const RenderContext&) = delete;
  RenderContext& operator=(const RenderContext&) = delete;

  const Renderer& renderer() const { return renderer_; }

  // Clears the target to the colour before the pass draws anything. The
  // software renderer defers that to the first drawing, which skips it when
  // coverTarget() comes first: filling every pixel only for an opaque cover
  // to copy over all of them costs as much as the cover.
  void clearFirst(SDL_Color colour);
  // Said by a node about to cover the whole target with opaque pictures
  // laid edge to edge over `local` mapped by `world`, unfaded and untinted:
  // no clear before it where that box reaches past every edge of the target
  // and no clip narrows the drawing.
  void coverTarget(const Affine& world, const RectF& local);

  // Narrows drawing to the rectangle (stage pixels), within the current clip.
  void pushClip(const RectF& screenRect);
  void popClip();
  bool clipIsEmpty() const;
  // Whether anything inside the box (stage pixels) can reach the target
  // through the current clip.
  bool mayShow(const RectF& screenBox) const;

  // `local` mapped by `world`, showing the part uv (0..1 of the texture) of
  // the texture, tinted and faded.
  void drawTexture(SDL_Texture* texture, const Affine& world, const RectF& local, const RectF& uv,
                   Color tint, double alpha);
  // The same for one level of a picture.
  void drawLevel(const std::shared_ptr<Texture>& picture, std::size_t level, const Affine& world,
                 const RectF& local, const RectF& uv, Color tint, double alpha);
  void fillRect(const Affine& world, const RectF& local, Color color, double alpha);
  // Whether some picture was drawn from a stand-in that a copy at its size
  // replaces once it rests there: then a few more passes, at rest, bring
  // back the smooth look (each makes what its time allows).
  bool settling() const { return standIns_ > 0; }
  // All copies together stay within this many bytes, the least recently
  // drawn going first: a full board at the normal zoom needs about half of
  // it (a sized copy and a turned level for each kind and turn on screen).
  static constexpr std::size_t MAX_COPY_BYTES = std::size_t{20} << 20;
  // What the software renderer's copies of pictures hold now, in bytes.
  static std::size_t softwareCopyBytes();
  // An outline `thickness` local units wide, inside `local`.
  void strokeRect(const Affine& world, const RectF& local, double thickness, Color color, double alpha);

 private:
  // Clips nest a few levels deep; the stack lives inline so a frame
  // allocates nothing, and only unusually deep nesting spills over.
  static constexpr std::size_t INLINE_CLIPS = 16;

  const SDL_Rect& clipAt(std::size_t i) const;
  // The rectangle drawing may reach now: the innermost clip, or the target.
  const SDL_Rect& reach() const { return depth_ == 0 ? target_ : clipAt(depth_ - 1); }
  void applyClip();
  // The texels (a rectangle of the texture's pixels) onto the screen box.
  void copyToBox(SDL_Texture* texture, const RectF& box, const RectF& texels);
  // Draws a level turned by quarter turns from a copy made for the software
  // renderer (see above); false where there is none and the level itself
  // must be drawn.
  bool drawCopy(const std::shared_ptr<Texture>& picture, std::size_t level, int turns, const RectF& box,
                const RectF& uv, SDL_Color color);
  bool copyBudgetLeft() const;
  // The deferred clear, before anything is drawn.
  void clearIfPending();

  const Renderer& renderer_;
  bool software_ = false;
  // Numbers the passes, so that copies know which size a picture rests at.
  std::uint64_t pass_;
  SDL_Rect target_{0, 0, 0, 0};
  std::array<SDL_Rect, INLINE_CLIPS> clips_{};
  std::vector<SDL_Rect> deepClips_;
  std::size_t depth_ = 0;
  // Spent making copies in this pass.
  std::chrono::steady_clock::duration copyTime_{};
  int standIns_ = 0;
  bool clearPending_ = false;
  SDL_Color clearColour_{0, 0, 0, 255};
};

}  // namespace tessaland
