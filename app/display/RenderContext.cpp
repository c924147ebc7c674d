#include "app/display/RenderContext.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <map>

#include "app/display/Renderer.h"
#include "app/display/SdlHandles.h"
#include "app/display/Texture.h"

namespace tessaland {

namespace {

// Off-axis terms below this share of the transform count as zero: a quarter
// turn computed with sin and cos leaves about 1e-16 behind.
constexpr double AXIS_EPSILON = 1e-9;
// Copies closer than this to the texture's own size are not scaled.
constexpr double SAME_SIZE_EPSILON = 1e-6;

SDL_Color modulate(Color c, double alpha) {
  const double a = std::clamp(alpha, 0.0, 1.0) * c.a;
  return {c.r, c.g, c.b, static_cast<Uint8>(std::lround(a))};
}

// The pixel edge a quad's edge at v lands on: a copy covers the pixels from
// floor(left) up to floor(right), as the software renderer's triangles do
// give or take a pixel, so a picture keeps its place whichever path draws it.
int pixelEdge(double v) { return static_cast<int>(std::floor(v)); }

SDL_Rect pixelsOf(const RectF& box) {
  const int l = pixelEdge(box.x);
  const int t = pixelEdge(box.y);
  return {l, t, pixelEdge(box.right()) - l, pixelEdge(box.bottom()) - t};
}

// How a transform lands on the pixel grid. Axis-aligned: the local x axis
// stays horizontal; swapped: it turns vertical (a quarter turn).
enum class Lay { ALIGNED, SWAPPED, OTHER };

Lay layOf(const Affine& m) {
  const double size = std::abs(m.a) + std::abs(m.b) + std::abs(m.c) + std::abs(m.d);
  if (!(size > 0)) return Lay::OTHER;
  const double eps = size * AXIS_EPSILON;
  if (std::abs(m.b) <= eps && std::abs(m.c) <= eps) return Lay::ALIGNED;
  if (std::abs(m.a) <= eps && std::abs(m.d) <= eps) return Lay::SWAPPED;
  return Lay::OTHER;
}

// Clockwise quarter turns (0..3) of a transform that turns an axis-aligned
// copy without mirroring it; -1 for mirrors and other angles.
int quarterTurnsOf(const Affine& world) {
  switch (layOf(world)) {
    case Lay::ALIGNED:
      if (world.a > 0 && world.d > 0) return 0;
      return world.a < 0 && world.d < 0 ? 2 : -1;
    case Lay::SWAPPED:
      // The y axis pointing left: one clockwise quarter; right: three.
      if (world.b > 0 && world.c < 0) return 1;
      if (world.b < 0 && world.c > 0) return 3;
      return -1;
    default:
      return -1;
  }
}

// The texture's own colour and alpha modulation multiply whatever it is
// drawn with, so every draw sets them. A picture without an alpha channel
// drawn unfaded covers what lies below: copying it is far cheaper than
// blending it.
void setModulation(SDL_Texture* texture, Uint32 format, SDL_Color c) {
  SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(texture, c.a);
  const bool opaque = c.a == 255 && !SDL_ISPIXELFORMAT_ALPHA(format);
  SDL_SetTextureBlendMode(texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

void setModulation(SDL_Texture* texture, SDL_Color c) {
  Uint32 format = 0;
  SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr);
  setModulation(texture, format, c);
}

void quad(SDL_Renderer* r, SDL_Texture* tex, const Affine& world, const RectF& local, const RectF& uv,
          SDL_Color color) {
  const PointF p[4] = {world.apply({local.x, local.y}), world.apply({local.right(), local.y}),
                       world.apply({local.right(), local.bottom()}), world.apply({local.x, local.bottom()})};
  const float u0 = static_cast<float>(uv.x);
  const float v0 = static_cast<float>(uv.y);
  const float u1 = static_cast<float>(uv.right());
  const float v1 = static_cast<float>(uv.bottom());
  const SDL_FPoint t[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    v[i].position = {static_cast<float>(p[i].x), static_cast<float>(p[i].y)};
    v[i].color = color;
    v[i].tex_coord = t[i];
  }
  static const int INDICES[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(r, tex, v, 4, INDICES, 6);
}

// A mirrored or quarter-turned copy of src onto the pixel box: flipped
// inside the box, or turned about the copy's top-left corner so that it
// lands on the box exactly.
void copyTurned(SDL_Renderer* r, SDL_Texture* texture, const SDL_Rect* src, const SDL_Rect& box, int turns,
                bool mirrorX, bool mirrorY) {
  SDL_Rect dst = box;
  double angle = 0;
  int flip = (mirrorX ? SDL_FLIP_HORIZONTAL : 0) | (mirrorY ? SDL_FLIP_VERTICAL : 0);
  if (turns == 2) {
    flip ^= SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL;
  } else if (turns == 1 || turns == 3) {
    angle = turns * 90.0;
    dst.w = box.h;
    dst.h = box.w;
    if (turns == 1) {
      dst.x = box.x + box.w;
    } else {
      dst.y = box.y + box.h;
    }
  }
  const SDL_Point corner{0, 0};
  SDL_RenderCopyEx(r, texture, src, &dst, angle, &corner, static_cast<SDL_RendererFlip>(flip));
}

// The part uv of a picture as it lies in the picture turned clockwise by
// that many quarter turns.
RectF turnedUv(const RectF& uv, int turns) {
  switch (turns) {
    case 1:
      return {1 - uv.bottom(), uv.x, uv.height, uv.width};
    case 2:
      return {1 - uv.right(), 1 - uv.bottom(), uv.width, uv.height};
    case 3:
      return {uv.y, 1 - uv.right(), uv.height, uv.width};
    default:
      return uv;
  }
}

// One axis of an aligned copy: pixels [dst0, dst1) showing texels [src0, src1).
struct Span {
  int dst0, dst1;
  int src0, src1;
};

// The span cut to [limit0, limit1) of the target; the screen edge lo..hi
// shows texels s0..s1. The software renderer scales a copy that reaches past
// its target through a scratch picture of the whole copy, so scaled copies
// are cut here, each cut edge at the texel it would have shown. False when
// nothing is left.
bool cutSpan(Span& s, double lo, double hi, double s0, double s1, int limit0, int limit1) {
  const int d0 = std::max(s.dst0, limit0);
  const int d1 = std::min(s.dst1, limit1);
  if (d1 <= d0) return false;
  const double perPixel = (s1 - s0) / (hi - lo);
  if (d0 != s.dst0) s.src0 = static_cast<int>(std::lround(s0 + (d0 - lo) * perPixel));
  if (d1 != s.dst1) s.src1 = static_cast<int>(std::lround(s0 + (d1 - lo) * perPixel));
  if (s.src1 <= s.src0) {
    // Less than a texel is left: show the one under the span's middle.
    s.src0 = static_cast<int>(std::floor(s0 + ((d0 + d1) / 2.0 - lo) * perPixel));
    s.src1 = s.src0 + 1;
  }
  s.dst0 = d0;
  s.dst1 = d1;
  return true;
}

// ----- the software renderer's copies of pictures
//
// Two kinds, both made on first need and kept while the picture lives:
// - a level turned by quarter turns, without alpha when no pixel of it is
//   see-through: what a turned or scaled draw copies from;
// - the picture turned and scaled to a size it was drawn at in an earlier
//   pass: a board at rest, or panned, is then copied pixel for pixel.

// Levels up to this size get turned copies: the board's tiles from half
// size down. Larger ones (a tile zoomed in, few on screen) would cost more
// memory than turning them on every draw costs time.
constexpr int MAX_LEVEL_COPY_TEXELS = 256 * 256;
// Pictures drawn up to this size get copies at that size: a tile at the
// largest zoom.
constexpr int MAX_SIZED_COPY_TEXELS = 512 * 512;
// A pass spends at most about this long making copies, so that a zoom
// revealing the whole board spreads the work over a few frames (what has no
// copy yet draws as it would without one meanwhile).
constexpr double COPY_MS_PER_PASS = 0.5;
// Sizes kept per picture and turn: tiles at a fractional scale come out one
// pixel wider or narrower by their position.
constexpr std::size_t SIZES_KEPT = 2;

struct SizedCopy {
  int w = 0;
  int h = 0;
  // The level it was scaled from: a full level made later replaces a copy of the next one.
  std::size_t level = 0;
  // The pass that last drew it.
  std::uint64_t pass = 0;
  TexturePtr texture;
  std::size_t bytes = 0;
};

struct LevelCopy {
  TexturePtr texture;
  // Also set where the original level serves best.
  bool tried = false;
  std::uint64_t pass = 0;
  std::size_t bytes = 0;
};

// A size on screen a picture was drawn at: a pan moves a picture but keeps
// this, while a pinch changes it on every frame. Equal up to rounding: the
// same size placed elsewhere can come out a last bit apart.
struct DrawnSize {
  double w = 0;
  double h = 0;
  // The pass it was first drawn at this size in, and the last one.
  std::uint64_t first = 0;
  std::uint64_t last = 0;
  bool matches(const RectF& box) const {
    return last > 0 && std::abs(w - box.width) < SAME_SIZE_EPSILON && std::abs(h - box.height) < SAME_SIZE_EPSILON;
  }
};

// How a picture was drawn at the box's size before (noted now): in an
// earlier pass (it rests there), or already in this one (a second picture
// of the kind at one size). One size per sized copy is kept, for a picture
// shown at two sizes at once (a piece on the board and in a list).
struct SeenAt {
  bool earlierPass = false;
  bool thisPass = false;
};

SeenAt seenAt(std::array<DrawnSize, SIZES_KEPT>& drawn, const RectF& box, std::uint64_t pass) {
  for (DrawnSize& d : drawn) {
    if (d.matches(box)) {
      const SeenAt seen{d.first < pass, d.last == pass};
      d.last = pass;
      return seen;
    }
  }
  DrawnSize& oldest =
      *std::min_element(drawn.begin(), drawn.end(), [](const auto& a, const auto& b) { return a.last < b.last; });
  oldest = {box.width, box.height, pass, pass};
  return {};
}

struct TurnCopies {
  std::vector<LevelCopy> levels;
  std::array<SizedCopy, SIZES_KEPT> sized;
  std::array<DrawnSize, SIZES_KEPT> drawn;
  // Set when one could not be made: the renderer cannot draw into textures.
  bool noSizedCopies = false;
};

struct PictureCopies {
  std::weak_ptr<Texture> source;
  std::array<TurnCopies, 4> turns;
};

// Keyed by picture; an entry whose picture has gone is dropped when the next
// picture is added, and replaced when a new picture takes its address.
std::map<const Texture*, PictureCopies>& softwareCopies() {
  static std::map<const Texture*, PictureCopies> copies;
  return copies;
}

std::size_t& copyBytes() {
  static std::size_t bytes = 0;
  return bytes;
}

std::size_t bytesOf(SDL_Texture* texture) {
  int w = 0;
  int h = 0;
  if (!texture || SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) != 0) return 0;
  return static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
}

std::size_t bytesHeld(const PictureCopies& p) {
  std::size_t n = 0;
  for (const TurnCopies& t : p.turns) {
    for (const LevelCopy& l : t.levels) n += l.bytes;
    for (const SizedCopy& s : t.sized) n += s.bytes;
  }
  return n;
}

PictureCopies& copiesOf(const std::shared_ptr<Texture>& picture) {
  auto& all = softwareCopies();
  auto it = all.find(picture.get());
  if (it == all.end() || it->second.source.expired()) {
    std::erase_if(all, [](const auto& entry) {
      if (!entry.second.source.expired()) return false;
      copyBytes() -= bytesHeld(entry.second);
      return true;
    });
    it = all.insert_or_assign(picture.get(), PictureCopies{picture, {}}).first;
  }
  return it->second;
}

template <class Copy>
void forget(Copy& c) {
  copyBytes() -= c.bytes;
  c.bytes = 0;
  c.texture.reset();
}

// Drops the least recently drawn copies, none drawn in this pass, until
// `bytes` more fit within RenderContext::MAX_COPY_BYTES; false when they do not.
bool makeRoom(std::size_t bytes, std::uint64_t pass) {
  while (copyBytes() + bytes > RenderContext::MAX_COPY_BYTES) {
    LevelCopy* oldestLevel = nullptr;
    SizedCopy* oldestSized = nullptr;
    std::uint64_t oldest = pass;
    for (auto& [picture, copies] : softwareCopies()) {
      for (TurnCopies& t : copies.turns) {
        for (LevelCopy& l : t.levels) {
          if (l.texture && l.pass < oldest) {
            oldest = l.pass;
            oldestLevel = &l;
            oldestSized = nullptr;
          }
        }
        for (SizedCopy& c : t.sized) {
          if (c.texture && c.pass < oldest) {
            oldest = c.pass;
            oldestSized = &c;
            oldestLevel = nullptr;
          }
        }
      }
    }
    if (oldestSized) {
      forget(*oldestSized);
    } else if (oldestLevel) {
      forget(*oldestLevel);
      oldestLevel->tried = false;
    } else {
      return false;
    }
  }
  return true;
}

std::uint64_t nextPass() {
  static std::uint64_t passes = 0;
  return ++passes;
}

SizedCopy* findSize(std::array<SizedCopy, SIZES_KEPT>& slots, int w, int h, std::size_t level) {
  for (auto& s : slots) {
    if (s.w == w && s.h == h && s.level == level && s.texture) return &s;
  }
  return nullptr;
}

SizedCopy& leastRecent(std::array<SizedCopy, SIZES_KEPT>& slots) {
  return *std::min_element(slots.begin(), slots.end(), [](const auto& a, const auto& b) { return a.pass < b.pass; });
}

struct ScratchTextureDeleter {
  void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};

void copyUnchanged(SDL_Texture* source) {
  SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(source, 255, 255, 255);
  SDL_SetTextureAlphaMod(source, 255);
}

// The level's pixels turned clockwise by quarter turns, as a new texture:
// without alpha when no pixel is see-through, so it is copied, not blended.
// Read back through a scratch target, since a texture's pixels cannot be
// read directly. Null when that fails, and for an unturned level with
// see-through pixels, which the original serves as well.
TexturePtr makeLevelCopy(const Renderer& renderer, const Texture::Level& level, int turns) {
  SDL_Renderer* r = renderer.get();
  const int w = level.width;
  const int h = level.height;
  if (!SDL_RenderTargetSupported(r) || w <= 0 || h <= 0) return nullptr;
  std::unique_ptr<SDL_Texture, ScratchTextureDeleter> scratch(
      SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h));
  SurfacePtr pixels(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!scratch || !pixels) return nullptr;
  SDL_Texture* before = SDL_GetRenderTarget(r);
  if (SDL_SetRenderTarget(r, scratch.get()) != 0) return nullptr;
  copyUnchanged(level.texture.get());
  const bool read = SDL_RenderCopy(r, level.texture.get(), nullptr, nullptr) == 0 &&
                    SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels->pixels, pixels->pitch) == 0;
  SDL_SetRenderTarget(r, before);
  if (!read) return nullptr;

  bool opaque = true;
  const auto* in = static_cast<const Uint8*>(pixels->pixels);
  for (int y = 0; y < h && opaque; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(in + y * pixels->pitch);
    opaque = std::all_of(row, row + w, [](Uint32 p) { return (p >> 24) == 0xff; });
  }
  if (turns == 0 && !opaque) return nullptr;
  // RGB888 is ARGB8888 with the alpha byte ignored: the same words serve.
  const bool swap = turns % 2 == 1;
  SurfacePtr copy(SDL_CreateRGBSurfaceWithFormat(0, swap ? h : w, swap ? w : h, 32,
                                                 opaque ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888));
  if (!copy) return nullptr;
  auto* out = static_cast<Uint8*>(copy->pixels);
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(in + y * pixels->pitch);
    for (int x = 0; x < w; ++x) {
      // Where texel (x, y) lands in the turned picture.
      int tx = x;
      int ty = y;
      if (turns == 1) {
        tx = h - 1 - y;
        ty = x;
      } else if (turns == 2) {
        tx = w - 1 - x;
        ty = h - 1 - y;
      } else if (turns == 3) {
        tx = y;
        ty = w - 1 - x;
      }
      reinterpret_cast<Uint32*>(out + ty * copy->pitch)[tx] = row[x];
    }
  }
  TexturePtr texture = renderer.createTexture(copy.get());
  // It serves while the size changes from frame to frame, where the quicker
  // sampling does not show; at rest the sized copy, scaled smoothly, takes over.
  if (texture) SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeNearest);
  return texture;
}

// The source turned by quarter turns and scaled to w × h, as a texture of
// its own: drawn the way a frame would draw it, into a target kept as the
// copy. It belongs to the source's renderer.
TexturePtr makeSizedCopy(SDL_Renderer* r, const TexturePtr& source, int turns, int w, int h) {
  Uint32 format = 0;
  if (!SDL_RenderTargetSupported(r) || SDL_QueryTexture(source.get(), &format, nullptr, nullptr, nullptr) != 0) {
    return nullptr;
  }
  // In the source's own format: a copy of a picture without alpha is then
  // copied, not blended, as its source is.
  TexturePtr out(SDL_CreateTexture(r, format, SDL_TEXTUREACCESS_TARGET, w, h), source.get_deleter());
  if (!out) return nullptr;
  SDL_Texture* before = SDL_GetRenderTarget(r);
  if (SDL_SetRenderTarget(r, out.get()) != 0) return nullptr;
  SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
  SDL_RenderClear(r);
  copyUnchanged(source.get());
  SDL_ScaleMode sampling = SDL_ScaleModeLinear;
  SDL_GetTextureScaleMode(source.get(), &sampling);
  SDL_SetTextureScaleMode(source.get(), SDL_ScaleModeLinear);
  const SDL_Rect box{0, 0, w, h};
  if (turns == 0) {
    SDL_RenderCopy(r, source.get(), nullptr, &box);
  } else {
    copyTurned(r, source.get(), nullptr, box, turns, false, false);
  }
  // Going back to the previous target draws what was queued.
  SDL_SetRenderTarget(r, before);
  SDL_SetTextureScaleMode(source.get(), sampling);
  return out;
}

}  // namespace

std::size_t RenderContext::softwareCopyBytes() { return copyBytes(); }

RenderContext::RenderContext(const Renderer& renderer) : renderer_(renderer), pass_(nextPass()) {
  SDL_RendererInfo info{};
  software_ = SDL_GetRendererInfo(renderer_.get(), &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  SDL_RenderSetClipRect(renderer_.get(), nullptr);
  SDL_Rect viewport{0, 0, 0, 0};
  SDL_RenderGetViewport(renderer_.get(), &viewport);
  target_ = {0, 0, viewport.w, viewport.h};
}

RenderContext::~RenderContext() {
  clearIfPending();
  SDL_RenderSetClipRect(renderer_.get(), nullptr);
}

void RenderContext::clearFirst(SDL_Color colour) {
  clearColour_ = colour;
  clearPending_ = true;
  // A cover of the viewport would leave what lies outside it uncleared.
  int w = 0;
  int h = 0;
  const bool wholeOutput = SDL_GetRendererOutputSize(renderer_.get(), &w, &h) == 0 && target_.w == w && target_.h == h;
  if (!software_ || !wholeOutput) clearIfPending();
}

void RenderContext::clearIfPending() {
  if (!clearPending_) return;
  clearPending_ = false;
  SDL_RenderSetClipRect(renderer_.get(), nullptr);
  SDL_SetRenderDrawColor(renderer_.get(), clearColour_.r, clearColour_.g, clearColour_.b, clearColour_.a);
  SDL_RenderClear(renderer_.get());
  applyClip();
}

void RenderContext::coverTarget(const Affine& world, const RectF& local) {
  if (!clearPending_ || depth_ > 0 || layOf(world) != Lay::ALIGNED || world.a <= 0 || world.d <= 0) return;
  // Pictures cover the pixels from floor(left) up to floor(right).
  const SDL_Rect box = pixelsOf(world.mapRect(local));
  if (box.x <= target_.x && box.y <= target_.y && box.x + box.w >= target_.x + target_.w &&
      box.y + box.h >= target_.y + target_.h) {
    clearPending_ = false;
  }
}

const SDL_Rect& RenderContext::clipAt(std::size_t i) const {
  return i < INLINE_CLIPS ? clips_[i] : deepClips_[i - INLINE_CLIPS];
}

void RenderContext::pushClip(const RectF& screenRect) {
  const int l = static_cast<int>(std::floor(screenRect.x));
  const int t = static_cast<int>(std::floor(screenRect.y));
  const int r = static_cast<int>(std::ceil(screenRect.right()));
  const int b = static_cast<int>(std::ceil(screenRect.bottom()));
  SDL_Rect next{l, t, std::max(0, r - l), std::max(0, b - t)};
  if (depth_ > 0) {
    SDL_Rect meet{0, 0, 0, 0};
    if (!SDL_IntersectRect(&clipAt(depth_ - 1), &next, &meet)) meet = {0, 0, 0, 0};
    next = meet;
  }
  if (depth_ < INLINE_CLIPS) {
    clips_[depth_] = next;
  } else {
    deepClips_.push_back(next);
  }
  ++depth_;
  applyClip();
}

void RenderContext::popClip() {
  if (depth_ > 0) {
    if (depth_ > INLINE_CLIPS) deepClips_.pop_back();
    --depth_;
  }
  applyClip();
}

bool RenderContext::clipIsEmpty() const {
  return depth_ > 0 && (clipAt(depth_ - 1).w <= 0 || clipAt(depth_ - 1).h <= 0);
}

bool RenderContext::mayShow(const RectF& box) const {
  const SDL_Rect& r = reach();
  return r.w > 0 && r.h > 0 && box.right() > r.x && box.x < r.x + r.w && box.bottom() > r.y &&
         box.y < r.y + r.h;
}

void RenderContext::applyClip() {
  if (depth_ == 0) {
    SDL_RenderSetClipRect(renderer_.get(), nullptr);
  } else if (!clipIsEmpty()) {
    SDL_RenderSetClipRect(renderer_.get(), &clipAt(depth_ - 1));
  }
}

void RenderContext::copyToBox(SDL_Texture* texture, const RectF& box, const RectF& texels) {
  const double x0 = box.x;
  const double x1 = box.right();
  const double y0 = box.y;
  const double y1 = box.bottom();
  const double sx0 = texels.x;
  const double sx1 = texels.right();
  const double sy0 = texels.y;
  const double sy1 = texels.bottom();
  Span h{pixelEdge(x0), pixelEdge(x1), static_cast<int>(std::lround(sx0)), static_cast<int>(std::lround(sx1))};
  Span v{pixelEdge(y0), pixelEdge(y1), static_cast<int>(std::lround(sy0)), static_cast<int>(std::lround(sy1))};
  if (h.dst1 <= h.dst0 || v.dst1 <= v.dst0 || h.src1 <= h.src0 || v.src1 <= v.src0) return;

  const bool sameSize = std::abs((x1 - x0) - (sx1 - sx0)) < SAME_SIZE_EPSILON &&
                        std::abs((y1 - y0) - (sy1 - sy0)) < SAME_SIZE_EPSILON;
  if (sameSize) {
    // A plain blit: it cuts itself to the target, texel for pixel.
    h.dst1 = h.dst0 + (h.src1 - h.src0);
    v.dst1 = v.dst0 + (v.src1 - v.src0);
  } else if (!cutSpan(h, x0, x1, sx0, sx1, target_.x, target_.x + target_.w) ||
             !cutSpan(v, y0, y1, sy0, sy1, target_.y, target_.y + target_.h)) {
    return;
  }
  const SDL_Rect src{h.src0, v.src0, h.src1 - h.src0, v.src1 - v.src0};
  const SDL_Rect dst{h.dst0, v.dst0, h.dst1 - h.dst0, v.dst1 - v.dst0};
  SDL_RenderCopy(renderer_.get(), texture, &src, &dst);
}

bool RenderContext::copyBudgetLeft() const {
  return std::chrono::duration<double, std::milli>(copyTime_).count() < COPY_MS_PER_PASS;
}

bool RenderContext::drawCopy(const std::shared_ptr<Texture>& picture, std::size_t level, int turns,
                             const RectF& box, const RectF& uv, SDL_Color color) {
  using Clock = std::chrono::steady_clock;
  TurnCopies& copies = copiesOf(picture).turns[static_cast<std::size_t>(turns)];
  const Texture::Level& source = picture->level(level);
  if (copies.levels.size() < picture->levelCount()) copies.levels.resize(picture->levelCount());
  // The level copy comes first: without it a turned draw is the slowest there is.
  LevelCopy& ownLevel = copies.levels[level];
  const std::size_t levelBytes = static_cast<std::size_t>(source.width) * static_cast<std::size_t>(source.height) * 4;
  const bool small = source.width * source.height <= MAX_LEVEL_COPY_TEXELS;
  if (small && !ownLevel.tried && copyBudgetLeft() && makeRoom(levelBytes, pass_)) {
    ownLevel.tried = true;
    Uint32 format = 0;
    // An unturned level without alpha is as quick to copy as any copy of it.
    if (turns > 0 || (SDL_QueryTexture(source.texture.get(), &format, nullptr, nullptr, nullptr) == 0 &&
                      SDL_ISPIXELFORMAT_ALPHA(format))) {
      const auto start = Clock::now();
      ownLevel.texture = makeLevelCopy(renderer_, source, turns);
      ownLevel.bytes = bytesOf(ownLevel.texture.get());
      copyBytes() += ownLevel.bytes;
      copyTime_ += Clock::now() - start;
      // Drawing into the scratch target reset the clip.
      applyClip();
    }
  }
  if (ownLevel.texture) ownLevel.pass = pass_;
  const TexturePtr& levelCopy = ownLevel.texture;

  const SDL_Rect pixels = pixelsOf(box);
  const bool whole = uv == RectF{0, 0, 1, 1};
  // Drawn texel for pixel from the level or its turned copy, a copy at the
  // same size would only repeat it.
  const bool swap = turns % 2 == 1;
  const bool plainBlit = (turns == 0 || small) &&
                         std::abs(box.width - (swap ? source.height : source.width)) < SAME_SIZE_EPSILON &&
                         std::abs(box.height - (swap ? source.width : source.height)) < SAME_SIZE_EPSILON;
  if (whole && !plainBlit && pixels.w > 0 && pixels.h > 0 && pixels.w * pixels.h <= MAX_SIZED_COPY_TEXELS) {
    const SeenAt seen = seenAt(copies.drawn, box, pass_);
    // At rest, or, while the size changes, once a second picture of a kind
    // with no level copy is drawn at it in one pass (the place markers of a
    // zoom): scaling a picture with see-through pixels costs SDL a scratch
    // picture and a blend for each, a plain blend of the copy far less.
    const bool resting = seen.earlierPass || (seen.thisPass && !levelCopy);
    SizedCopy* sized = findSize(copies.sized, pixels.w, pixels.h, level);
    const std::size_t sizedBytes = static_cast<std::size_t>(pixels.w) * static_cast<std::size_t>(pixels.h) * 4;
    if (!sized && !copies.noSizedCopies && resting && (!small || ownLevel.tried) && copyBudgetLeft() &&
        makeRoom(sizedBytes, pass_)) {
      const auto start = Clock::now();
      TexturePtr made = makeSizedCopy(renderer_.get(), levelCopy ? levelCopy : source.texture, levelCopy ? 0 : turns,
                                      pixels.w, pixels.h);
      copyTime_ += Clock::now() - start;
      applyClip();
      if (made) {
        SizedCopy& slot = leastRecent(copies.sized);
        forget(slot);
        slot = SizedCopy{pixels.w, pixels.h, level, pass_, std::move(made), sizedBytes};
        copyBytes() += sizedBytes;
        sized = &slot;
      } else {
        copies.noSizedCopies = true;
      }
    }
    if (!sized && !copies.noSizedCopies) ++standIns_;
    if (sized) {
      sized->pass = pass_;
      setModulation(sized->texture.get(), color);
      SDL_RenderCopy(renderer_.get(), sized->texture.get(), nullptr, &pixels);
      return true;
    }
  }

  // Until its own copy is made, a neighbouring level's copy stands in: a
  // pinch crossing to the next level needs a copy for every tile at once.
  SDL_Texture* copy = levelCopy.get();
  if (!copy && level > 0) copy = copies.levels[level - 1].texture.get();
  if (!copy && level + 1 < copies.levels.size()) copy = copies.levels[level + 1].texture.get();
  if (!copy) return false;
  int w = 0;
  int h = 0;
  Uint32 format = 0;
  if (SDL_QueryTexture(copy, &format, nullptr, &w, &h) != 0) return false;
  setModulation(copy, format, color);
  const RectF t = turnedUv(uv, turns);
  copyToBox(copy, box, {t.x * w, t.y * h, t.width * w, t.height * h});
  return true;
}

void RenderContext::drawLevel(const std::shared_ptr<Texture>& picture, std::size_t wanted, const Affine& world,
                              const RectF& local, const RectF& uv, Color tint, double alpha) {
  clearIfPending();
  if (!picture || wanted >= picture->levelCount()) return;
  // A full level made on demand may not be there yet: the next one stands in.
  const std::size_t level = picture->levelToDraw(wanted, pass_);
  if (!picture->made(level)) return;
  const int turns = software_ ? quarterTurnsOf(world) : -1;
  if (turns >= 0 && !clipIsEmpty() && !local.empty()) {
    const SDL_Color color = modulate(tint, alpha);
    const RectF box = world.mapRect(local);
    if (color.a == 0 || !mayShow(box)) return;
    if (drawCopy(picture, level, turns, box, uv, color)) return;
  }
  drawTexture(picture->level(level).texture.get(), world, local, uv, tint, alpha);
}

void RenderContext::drawTexture(SDL_Texture* texture, const Affine& world, const RectF& local, const RectF& uv,
                                Color tint, double alpha) {
  clearIfPending();
  if (!texture || clipIsEmpty() || local.empty()) return;
  const SDL_Color color = modulate(tint, alpha);
  const RectF box = world.mapRect(local);
  if (color.a == 0 || !mayShow(box)) return;
  Uint32 format = 0;
  int texW = 0;
  int texH = 0;
  if (SDL_QueryTexture(texture, &format, nullptr, &texW, &texH) != 0) return;
  const Lay lay = layOf(world);
  if (!software_ || lay == Lay::OTHER) {
    // Triangles are modulated by their vertices, and their edges blend.
    setModulation(texture, SDL_PIXELFORMAT_ARGB8888, {255, 255, 255, 255});
    quad(renderer_.get(), texture, world, local, uv, color);
    return;
  }
  setModulation(texture, format, color);
  if (lay == Lay::ALIGNED && world.a > 0 && world.d > 0) {
    copyToBox(texture, box, {uv.x * texW, uv.y * texH, uv.width * texW, uv.height * texH});
    return;
  }
  const SDL_Rect pixels = pixelsOf(box);
  const int sx0 = static_cast<int>(std::lround(uv.x * texW));
  const int sy0 = static_cast<int>(std::lround(uv.y * texH));
  const SDL_Rect src{sx0, sy0, static_cast<int>(std::lround(uv.right() * texW)) - sx0,
                     static_cast<int>(std::lround(uv.bottom() * texH)) - sy0};
  if (pixels.w <= 0 || pixels.h <= 0 || src.w <= 0 || src.h <= 0) return;
  if (lay == Lay::ALIGNED) {
    copyTurned(renderer_.get(), texture, &src, pixels, 0, world.a < 0, world.d < 0);
    return;
  }
  // The y axis pointing left: one clockwise quarter turn, else three. Both
  // axes turned the same way round is a mirror, of the x axis before the turn.
  const bool mirror = (world.b > 0) == (world.c > 0);
  copyTurned(renderer_.get(), texture, &src, pixels, world.c < 0 ? 1 : 3, mirror, false);
}

void RenderContext::fillRect(const Affine& world, const RectF& local, Color color, double alpha) {
  clearIfPending();
  if (clipIsEmpty() || local.empty()) return;
  const SDL_Color c = modulate(color, alpha);
  if (c.a == 0) return;
  const RectF box = world.mapRect(local);
  if (!mayShow(box)) return;
  if (!software_ || layOf(world) == Lay::OTHER) {
    quad(renderer_.get(), nullptr, world, local, {0, 0, 1, 1}, c);
    return;
  }
  // Any axis-aligned rectangle is its own box.
  const int l = std::max(pixelEdge(box.x), target_.x);
  const int t = std::max(pixelEdge(box.y), target_.y);
  const int r = std::min(pixelEdge(box.right()), target_.x + target_.w);
  const int b = std::min(pixelEdge(box.bottom()), target_.y + target_.h);
  if (r <= l || b <= t) return;
  if (c.a < 255) {
    if (SDL_Texture* solid = renderer_.solidColour(c)) {
      // Unscaled copies of an opaque square at one opacity take SDL's quick
      // per-surface alpha blit; a translucent fill blends pixel by pixel.
      setModulation(solid, SDL_PIXELFORMAT_RGB888, {255, 255, 255, c.a});
      constexpr int SIDE = Renderer::SOLID_SIDE;
      for (int y = t; y < b; y += SIDE) {
        for (int x = l; x < r; x += SIDE) {
          const SDL_Rect part{x, y, std::min(SIDE, r - x), std::min(SIDE, b - y)};
          const SDL_Rect src{0, 0, part.w, part.h};
          SDL_RenderCopy(renderer_.get(), solid, &src, &part);
        }
      }
      return;
    }
  }
  const SDL_Rect rect{l, t, r - l, b - t};
  SDL_SetRenderDrawColor(renderer_.get(), c.r, c.g, c.b, c.a);
  SDL_RenderFillRect(renderer_.get(), &rect);
}

void RenderContext::strokeRect(const Affine& world, const RectF& local, double thickness, Color color,
                               double alpha) {
  const double t = std::min({thickness, local.width / 2, local.height / 2});
  if (t <= 0) return;
  fillRect(world, {local.x, local.y, local.width, t}, color, alpha);
  fillRect(world, {local.x, local.bottom() - t, local.width, t}, color, alpha);
  fillRect(world, {local.x, local.y + t, t, local.height - 2 * t}, color, alpha);
  fillRect(world, {local.right() - t, local.y + t, t, local.height - 2 * t}, color, alpha);
}

}  // namespace tessaland
