/*
 * Lays text out in lines and draws it from one cached texture. The layout is made on demand at the
 * style's own size, and line breaks, carets and measuring all use it, so zooming never moves a
 * break. The texture is rendered separately at a pixel size fitting the screen scale, and again
 * when that size or the renderer changes. Setters drop both caches through invalidate(). Lines are
 * byte ranges into text_, not copies.
 */
#include "app/display/Text.h"

#include <algorithm>
#include <cmath>

#include "app/display/RenderContext.h"
#include "app/display/SdlHandles.h"
#include "app/display/Utf8.h"

namespace tessaland {

namespace {

// Rendered pictures above this many pixels a side would strain the graphics card.
constexpr int MAX_TEXTURE_SIDE = 4096;

double widthOf(TTF_Font* font, std::string_view s) {
  if (!font || s.empty()) return 0;
  int w = 0;
  int h = 0;
  // SDL_ttf needs a terminating null, which a view into the middle of the text does not have.
  // Without a font every width is 0.
  const std::string copy(s);
  if (TTF_SizeUTF8(font, copy.c_str(), &w, &h) != 0) return 0;
  return w;
}

bool isBreakSpace(char c) { return c == ' ' || c == '\t'; }

// Greedy word wrap of text[begin, end) (no line feeds inside).
void wrapParagraph(TTF_Font* font, const std::string& text, std::size_t begin, std::size_t end, double maxWidth,
                   std::vector<TextLine>& out) {
  const std::string_view all(text);
  // A width of zero or less means no wrapping. An empty paragraph also ends here and still adds a
  // line, so blank lines keep their height and the layout never has zero lines, which
  // caretPosition and indexAt rely on.
  if (maxWidth <= 0 || widthOf(font, all.substr(begin, end - begin)) <= maxWidth) {
    out.push_back({begin, end, 0, widthOf(font, all.substr(begin, end - begin))});
    return;
  }
  std::size_t lineStart = begin;
  while (lineStart < end) {
    // Extend word by word while the line still fits.
    std::size_t lineEnd = lineStart;
    std::size_t scan = lineStart;
    while (scan < end) {
      std::size_t wordEnd = scan;
      while (wordEnd < end && isBreakSpace(text[wordEnd])) ++wordEnd;
      while (wordEnd < end && !isBreakSpace(text[wordEnd])) ++wordEnd;
      // Each candidate is the whole line so far, with the spaces before the new word, measured
      // afresh because kerning makes widths of parts not add up. For "aa bb cc" that is "aa", then
      // "aa bb", then "aa bb cc".
      if (widthOf(font, all.substr(lineStart, wordEnd - lineStart)) > maxWidth) break;
      lineEnd = scan = wordEnd;
    }
    if (lineEnd == lineStart) {
      // Not even one word fits: break inside it, keeping at least one character.
      std::size_t cut = utf8Next(all, lineStart);
      // The first character is taken even if it is wider than the line; without that lineStart
      // would not advance and the outer loop would never end.
      for (std::size_t next = utf8Next(all, cut); cut < end && !isBreakSpace(text[cut]);
           next = utf8Next(all, cut)) {
        if (widthOf(font, all.substr(lineStart, next - lineStart)) > maxWidth) break;
        cut = next;
      }
      lineEnd = cut;
    }
    // Spaces at a break belong to no line: "aa bb" broken after "aa" gives [0, 2) and [3, 5),
    // leaving out byte 2.
    std::size_t trimmed = lineEnd;
    while (trimmed > lineStart && isBreakSpace(text[trimmed - 1])) --trimmed;
    out.push_back({lineStart, trimmed, 0, widthOf(font, all.substr(lineStart, trimmed - lineStart))});
    lineStart = lineEnd;
    while (lineStart < end && isBreakSpace(text[lineStart])) ++lineStart;
  }
}

double alignedX(HAlign align, double box, double line) {
  switch (align) {
    case HAlign::Center:
      return (box - line) / 2;
    case HAlign::Right:
      return box - line;
    case HAlign::Left:
      break;
  }
  return 0;
}

}  // namespace

Text::Text(std::string text, TextStyle style, std::string nodeName) : text_(std::move(text)), style_(style) {
  name = std::move(nodeName);
}

void Text::setText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  invalidate();
}

void Text::setStyle(const TextStyle& style) {
  if (style == style_) return;
  style_ = style;
  invalidate();
}

void Text::setWrapWidth(double width) {
  if (width == wrapWidth_) return;
  wrapWidth_ = width;
  invalidate();
}

void Text::invalidate() {
  layout_.reset();
  texture_.reset();
  // drawContent never asks for a size below 1, so 0 is sure to differ and forces a new render.
  texturePixelSize_ = 0;
}

TTF_Font* Text::font(int pixelSize) const {
  FontLibrary* lib = FontLibrary::active();
  if (!lib) return nullptr;
  return lib->font(layout().face, style_.bold, pixelSize);
}

const Text::Layout& Text::layout() const {
  if (layout_) return *layout_;
  Layout l;
  l.pixelSize = std::max(1, static_cast<int>(std::lround(style_.size)));
  FontLibrary* lib = FontLibrary::active();
  TTF_Font* f = nullptr;
  if (lib) {
    l.face = lib->faceFor(text_, style_.bold);
    // Asks the library directly, because font() calls layout(), which would recurse while layout_
    // is still unset.
    f = lib->font(l.face, style_.bold, l.pixelSize);
  }
  l.lineHeight = f ? TTF_FontLineSkip(f) : l.pixelSize;
  std::size_t start = 0;
  while (true) {
    // A line feed at the very end opens one more, empty line: "a\n" gives [0, 1) and [2, 2), so a
    // caret can stand after it.
    const std::size_t nl = text_.find('\n', start);
    const std::size_t end = nl == std::string::npos ? text_.size() : nl;
    wrapParagraph(f, text_, start, end, wrapWidth_, l.lines);
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  double widest = 0;
  for (const auto& line : l.lines) widest = std::max(widest, line.width);
  l.boxWidth = wrapWidth_ > 0 ? wrapWidth_ : widest;
  // Needs a second pass: without a wrap width the box is as wide as the widest line, known only
  // once all are measured.
  for (auto& line : l.lines) line.x = alignedX(style_.align, l.boxWidth, line.width);
  layout_ = std::move(l);
  return *layout_;
}

double Text::width() const { return layout().boxWidth; }
double Text::height() const { return layout().lineHeight * static_cast<double>(layout().lines.size()); }
double Text::lineHeight() const { return layout().lineHeight; }
const std::vector<TextLine>& Text::lines() const { return layout().lines; }
FontFace Text::face() const { return layout().face; }

double Text::measure(std::string_view part) const { return widthOf(font(layout().pixelSize), part); }

PointF Text::caretPosition(std::size_t index) const {
  const Layout& l = layout();
  index = std::min(index, text_.size());
  std::size_t row = 0;
  // The last line that starts at or before the index holds the caret.
  for (std::size_t i = 0; i < l.lines.size(); ++i) {
    if (l.lines[i].begin <= index) row = i;
  }
  const TextLine& line = l.lines[row];
  // An index among spaces dropped at a break goes to the end of the line before. With "aa  bb"
  // wrapped to [0, 2) and [4, 6), index 3 picks row 0 and is clamped to 2.
  const std::size_t upTo = std::clamp(index, line.begin, line.end);
  const double dx = measure(std::string_view(text_).substr(line.begin, upTo - line.begin));
  return {line.x + dx, l.lineHeight * static_cast<double>(row)};
}

std::size_t Text::indexAt(PointF local) const {
  const Layout& l = layout();
  const double rowF = l.lineHeight > 0 ? std::floor(local.y / l.lineHeight) : 0;
  // Points above the text count as the first row and points below as the last.
  const auto row = static_cast<std::size_t>(std::clamp(rowF, 0.0, static_cast<double>(l.lines.size() - 1)));
  const TextLine& line = l.lines[row];
  const std::string_view all(text_);
  std::size_t best = line.begin;
  double bestDistance = std::abs(local.x - line.x);
  for (std::size_t at = line.begin; at < line.end;) {
    at = utf8Next(all, at);
    const double d = std::abs(local.x - (line.x + measure(all.substr(line.begin, at - line.begin))));
    // Steps go by whole UTF-8 characters, so the result never splits one. A tie keeps the earlier
    // index: on a first character 10 wide, x = 5 gives the position before it and x = 6 the one
    // after.
    if (d < bestDistance) {
      best = at;
      bestDistance = d;
    }
  }
  return best;
}

void Text::render(const Renderer& renderer, int pixelSize) const {
  texture_.reset();
  textureRenderer_ = &renderer;
  // Recorded before anything can fail, so a text that cannot be rendered is not tried again every
  // frame, only after a change of size, renderer or content.
  texturePixelSize_ = pixelSize;
  textureW_ = textureH_ = 0;
  const Layout& l = layout();
  TTF_Font* f = font(pixelSize);
  if (!f) return;
  const double k = static_cast<double>(pixelSize) / l.pixelSize;
  const int lineSkip = TTF_FontLineSkip(f);
  std::vector<SurfacePtr> rendered;
  std::vector<double> widths;
  int w = static_cast<int>(std::ceil(l.boxWidth * k));
  // Rendered opaque; the style's alpha comes in as a tint in drawContent.
  const SDL_Color c{style_.color.r, style_.color.g, style_.color.b, 255};
  for (const auto& line : l.lines) {
    const std::string part = text_.substr(line.begin, line.end - line.begin);
    SurfacePtr s(part.empty() ? nullptr : TTF_RenderUTF8_Blended(f, part.c_str(), c));
    widths.push_back(s ? s->w : 0);
    // Glyphs are fitted to pixels at each size, so a line may come out wider than its layout width
    // times k; the canvas grows rather than cut it off.
    if (s) w = std::max(w, s->w);
    // Empty lines keep a null entry, so the index still equals the row.
    rendered.push_back(std::move(s));
  }
  const int h = lineSkip * static_cast<int>(l.lines.size());
  if (w <= 0 || h <= 0) return;
  SurfacePtr canvas(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!canvas) return;
  SDL_FillRect(canvas.get(), nullptr, SDL_MapRGBA(canvas->format, 0, 0, 0, 0));
  for (std::size_t i = 0; i < rendered.size(); ++i) {
    if (!rendered[i]) continue;
    // Copies colour and alpha as they are. Blending onto the clear canvas would multiply the
    // colour by its alpha and darken the glyph edges when the texture is blended later.
    SDL_SetSurfaceBlendMode(rendered[i].get(), SDL_BLENDMODE_NONE);
    SDL_Rect at{static_cast<int>(std::lround(alignedX(style_.align, l.boxWidth * k, widths[i]))),
                lineSkip * static_cast<int>(i), rendered[i]->w, rendered[i]->h};
    at.x = std::clamp(at.x, 0, std::max(0, w - rendered[i]->w));
    SDL_BlitSurface(rendered[i].get(), nullptr, canvas.get(), &at);
  }
  texture_ = renderer.createTexture(canvas.get());
  textureW_ = w;
  textureH_ = h;
}

void Text::drawContent(RenderContext& ctx, const Affine& world, double alpha) const {
  const Layout& l = layout();
  if (text_.empty()) return;
  // Takes the larger scale, so a text stretched along one axis is not blurred along it.
  const double screenScale = std::max(world.scaleX(), world.scaleY());
  // Written as a negation so that NaN is turned away as well.
  if (!(screenScale > 0)) return;
  // Quarter-octave steps: a zoom re-renders a text a few times, not every frame.
  const double stepped = std::exp2(std::round(std::log2(screenScale) * 4) / 4);
  // At scale 1.3 the step is 2^0.5, about 1.41, so a size of 20 renders at 28; at 1.2 it is 2^0.25
  // and gives 24.
  int pixelSize = std::max(1, static_cast<int>(std::lround(l.pixelSize * stepped)));
  const double longest = std::max(l.boxWidth, height()) * pixelSize / l.pixelSize;
  if (longest > MAX_TEXTURE_SIDE) {
    // Shrinks in proportion and rounds down: size 50 with a longest side of 10000 becomes 20. The
    // text keeps its place and extent on screen, only less sharp.
    pixelSize = std::max(1, static_cast<int>(pixelSize * MAX_TEXTURE_SIDE / longest));
  }
  if (pixelSize != texturePixelSize_ || textureRenderer_ != &ctx.renderer()) render(ctx.renderer(), pixelSize);
  if (!texture_) return;
  const double k = static_cast<double>(pixelSize) / l.pixelSize;
  Color tint{255, 255, 255, style_.color.a};
  // Dividing by k turns texture pixels back into local units, which `world` then scales: 150
  // pixels rendered at k = 1.5 cover 100 units.
  ctx.drawTexture(texture_.get(), world, {0, 0, textureW_ / k, textureH_ / k}, {0, 0, 1, 1}, tint, alpha);
}

}  // namespace tessaland
