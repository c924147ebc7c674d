/*
 * Reads drawn pixels back into opaque ARGB surfaces and writes surfaces out as PNG, to a file or
 * to memory. drawToPicture renders a node into a temporary target texture first, while readPixels
 * takes the renderer as it stands. encodePng hands SDL_image a stream whose callbacks write into a
 * byte vector. Surfaces come back owned by the caller, or null as soon as one step fails.
 */
#include "app/display/Screenshot.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstring>

#include "app/display/Node.h"
#include "app/display/RenderContext.h"

namespace tessaland {

namespace {

// An SDL_RWops writing into a byte vector, so SDL_image can encode to memory.
struct VectorSink {
  // Borrowed: the vector and the sink are both locals of encodePng and must outlast the stream
  // that points to them.
  std::vector<std::uint8_t>* bytes;
  std::size_t pos = 0;
};

VectorSink& sinkOf(SDL_RWops* rw) { return *static_cast<VectorSink*>(rw->hidden.unknown.data1); }

Sint64 sinkSize(SDL_RWops* rw) { return static_cast<Sint64>(sinkOf(rw).bytes->size()); }

Sint64 sinkSeek(SDL_RWops* rw, Sint64 offset, int whence) {
  VectorSink& s = sinkOf(rw);
  Sint64 base = 0;
  if (whence == RW_SEEK_CUR) base = static_cast<Sint64>(s.pos);
  if (whence == RW_SEEK_END) base = static_cast<Sint64>(s.bytes->size());
  const Sint64 to = base + offset;
  // A seek before the start fails and leaves the position alone. One past the end is accepted; the
  // next write then fills the gap with zeros through resize.
  if (to < 0) return -1;
  s.pos = static_cast<std::size_t>(to);
  return to;
}

size_t sinkRead(SDL_RWops*, void*, size_t, size_t) { return 0; }

size_t sinkWrite(SDL_RWops* rw, const void* data, size_t size, size_t num) {
  VectorSink& s = sinkOf(rw);
  const std::size_t n = size * num;
  // Grows only for the part past the end, so an encoder may seek back and patch earlier bytes.
  // With 10 bytes stored, writing 4 at position 8 replaces two and extends the vector to 12.
  if (s.bytes->size() < s.pos + n) s.bytes->resize(s.pos + n);
  std::memcpy(s.bytes->data() + s.pos, data, n);
  s.pos += n;
  return num;
}

int sinkClose(SDL_RWops* rw) {
  // Frees the stream object alone; the sink and its bytes stay with encodePng.
  SDL_FreeRW(rw);
  return 0;
}

// Needs no check that the renderer is alive, unlike SdlTextureDeleter: the texture never leaves
// drawToPicture, whose caller holds the renderer throughout.
struct TargetTextureDeleter {
  void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};

// Makes the texture the drawing target for its life, then puts the old one back.
class TargetScope {
 public:
  // The old target is read before the new one is set, and is put back even when setting failed.
  TargetScope(SDL_Renderer* r, SDL_Texture* target) : r_(r), previous_(SDL_GetRenderTarget(r)) {
    ok_ = SDL_SetRenderTarget(r, target) == 0;
  }
  ~TargetScope() { SDL_SetRenderTarget(r_, previous_); }
  TargetScope(const TargetScope&) = delete;
  TargetScope& operator=(const TargetScope&) = delete;
  bool ok() const { return ok_; }

 private:
  SDL_Renderer* r_;
  SDL_Texture* previous_;
  bool ok_ = false;
};

// Alpha of drawn pixels is no transparency: the shot is opaque.
void makeOpaque(SDL_Surface* s) {
  SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
  for (int y = 0; y < s->h; ++y) {
    // pitch counts bytes and may exceed w * 4, so rows are found by byte offset before the cast to
    // pixels.
    auto* row = reinterpret_cast<Uint32*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) row[x] |= 0xFF000000u;
  }
}

}  // namespace

SurfacePtr readPixels(const Renderer& renderer) {
  int w = 0;
  int h = 0;
  renderer.outputSize(w, h);
  if (w <= 0 || h <= 0) return nullptr;
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!s) return nullptr;
  if (SDL_RenderReadPixels(renderer.get(), nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) != 0) {
    return nullptr;
  }
  // The back buffer's alpha means nothing once drawn; a screenshot is opaque.
  makeOpaque(s.get());
  return s;
}

SurfacePtr drawToPicture(const Renderer& renderer, const Node& layer, int stageW, int stageH, int w, int h) {
  if (stageW <= 0 || stageH <= 0 || w <= 0 || h <= 0) return nullptr;
  SDL_Renderer* r = renderer.get();
  if (!SDL_RenderTargetSupported(r)) return nullptr;
  std::unique_ptr<SDL_Texture, TargetTextureDeleter> target(
      SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h));
  if (!target) return nullptr;
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!s) return nullptr;
  {
    // This block ends before `target` is destroyed, so the old target is back in place by then.
    // The pixels must be read inside it, while the texture is still the one SDL reads from.
    TargetScope scope(r, target.get());
    if (!scope.ok()) return nullptr;
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    {
      RenderContext ctx(renderer);
      // Each axis has its own scale: a 1600 × 1200 stage into 800 × 600 gives 0.5 on both, while a
      // different aspect ratio stretches the picture.
      layer.draw(ctx, Affine::scaling(w / static_cast<double>(stageW), h / static_cast<double>(stageH)), 1);
    }
    if (SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) != 0) return nullptr;
  }
  makeOpaque(s.get());
  return s;
}

bool savePng(SDL_Surface* surface, const std::filesystem::path& path, std::string* error) {
  if (!surface) {
    if (error) *error = "nothing to save";
    return false;
  }
  if (IMG_SavePNG(surface, path.string().c_str()) != 0) {
    if (error) *error = SDL_GetError();
    return false;
  }
  return true;
}

std::vector<std::uint8_t> encodePng(SDL_Surface* surface) {
  std::vector<std::uint8_t> bytes;
  if (!surface) return bytes;
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return bytes;
  VectorSink sink{&bytes};
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &sink;
  rw->size = sinkSize;
  rw->seek = sinkSeek;
  rw->read = sinkRead;
  rw->write = sinkWrite;
  rw->close = sinkClose;
  // The 1 makes SDL_image close the stream, which frees rw through sinkClose, so rw must not be
  // used after this call.
  const int rc = IMG_SavePNG_RW(surface, rw, 1);
  // Drops whatever was written before the failure, so a caller never gets half a PNG.
  if (rc != 0) bytes.clear();
  return bytes;
}

}  // namespace tessaland
