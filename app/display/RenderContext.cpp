#include "display/RenderContext.h"

#include <algorithm>
#include <cmath>

#include "display/Renderer.h"

namespace tessaland {

namespace {

SDL_Color modulate(Color c, double alpha) {
  const double a = std::clamp(alpha, 0.0, 1.0) * c.a;
  return {c.r, c.g, c.b, static_cast<Uint8>(std::lround(a))};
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

}  // namespace

RenderContext::RenderContext(const Renderer& renderer) : renderer_(renderer) {
  SDL_RenderSetClipRect(renderer_.get(), nullptr);
}

RenderContext::~RenderContext() { SDL_RenderSetClipRect(renderer_.get(), nullptr); }

void RenderContext::pushClip(const RectF& screenRect) {
  const int l = static_cast<int>(std::floor(screenRect.x));
  const int t = static_cast<int>(std::floor(screenRect.y));
  const int r = static_cast<int>(std::ceil(screenRect.right()));
  const int b = static_cast<int>(std::ceil(screenRect.bottom()));
  SDL_Rect next{l, t, std::max(0, r - l), std::max(0, b - t)};
  if (!clips_.empty()) {
    SDL_Rect meet{0, 0, 0, 0};
    if (!SDL_IntersectRect(&clips_.back(), &next, &meet)) meet = {0, 0, 0, 0};
    next = meet;
  }
  clips_.push_back(next);
  applyClip();
}

void RenderContext::popClip() {
  if (!clips_.empty()) clips_.pop_back();
  applyClip();
}

bool RenderContext::clipIsEmpty() const {
  return !clips_.empty() && (clips_.back().w <= 0 || clips_.back().h <= 0);
}

void RenderContext::applyClip() {
  if (clips_.empty()) {
    SDL_RenderSetClipRect(renderer_.get(), nullptr);
  } else if (!clipIsEmpty()) {
    SDL_RenderSetClipRect(renderer_.get(), &clips_.back());
  }
}

void RenderContext::drawTexture(SDL_Texture* texture, const Affine& world, const RectF& local, const RectF& uv,
                                Color tint, double alpha) {
  if (!texture || clipIsEmpty()) return;
  quad(renderer_.get(), texture, world, local, uv, modulate(tint, alpha));
}

void RenderContext::fillRect(const Affine& world, const RectF& local, Color color, double alpha) {
  if (clipIsEmpty()) return;
  quad(renderer_.get(), nullptr, world, local, {0, 0, 1, 1}, modulate(color, alpha));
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
