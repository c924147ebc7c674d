#pragma once
// An offscreen Cairo picture with its drawing context, owned together.

#include <cairo.h>

#include <memory>
#include <string>

namespace tessaland::art {

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using ContextPtr = std::unique_ptr<cairo_t, ContextDeleter>;

class Canvas {
 public:
  // A transparent picture of w x h pixels.
  Canvas(int width, int height, cairo_format_t format = CAIRO_FORMAT_ARGB32);
  Canvas(Canvas&&) noexcept = default;
  Canvas& operator=(Canvas&&) noexcept = default;

  int width() const { return width_; }
  int height() const { return height_; }
  cairo_t* cr() const { return context_.get(); }
  cairo_surface_t* surface() const { return surface_.get(); }

  // Raw pixels (premultiplied ARGB words, or bytes for A8); call `flush`
  // before reading and `markDirty` after writing.
  unsigned char* data() const { return cairo_image_surface_get_data(surface_.get()); }
  int stride() const { return cairo_image_surface_get_stride(surface_.get()); }
  void flush() const { cairo_surface_flush(surface_.get()); }
  void markDirty() const { cairo_surface_mark_dirty(surface_.get()); }

  // Writes the picture as PNG; throws std::runtime_error when it cannot.
  void savePng(const std::string& path) const;

 private:
  int width_;
  int height_;
  SurfacePtr surface_;
  ContextPtr context_;
};

// Reads a PNG file; the surface reports an error status when it cannot.
SurfacePtr loadPng(const std::string& path);

}  // namespace tessaland::art
