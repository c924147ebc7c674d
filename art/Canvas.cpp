/*
 * Makes Cairo pictures and writes them to disk, turning a failed Cairo status into an exception;
 * loading alone leaves the status for the caller to test.
 */
#include "art/Canvas.h"

#include <stdexcept>

namespace tessaland::art {

Canvas::Canvas(int width, int height, cairo_format_t format)
    : width_(width), height_(height), surface_(cairo_image_surface_create(format, width, height)) {
  // Cairo returns an error surface rather than null, so the status has to be tested before a
  // context is made on it.
  if (cairo_surface_status(surface_.get()) != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error("cannot make a picture of " + std::to_string(width) + "x" + std::to_string(height));
  }
  context_.reset(cairo_create(surface_.get()));
}

void Canvas::savePng(const std::string& path) const {
  cairo_surface_flush(surface_.get());
  const cairo_status_t status = cairo_surface_write_to_png(surface_.get(), path.c_str());
  if (status != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error("cannot write " + path + ": " + cairo_status_to_string(status));
  }
}

SurfacePtr loadPng(const std::string& path) { return SurfacePtr(cairo_image_surface_create_from_png(path.c_str())); }

}  // namespace tessaland::art
