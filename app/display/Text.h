#pragma once
// A text in the app's type faces: single line or word-wrapped to a width,
// with its lines aligned left, centred or right. Layout happens at the
// nominal size in local units; the picture is rendered at the size the text
// appears on screen (in steps of a quarter octave), so a zoomed or stretched
// text stays sharp without re-rendering on every frame of a zoom.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/display/Color.h"
#include "app/display/FontLibrary.h"
#include "app/display/Node.h"
#include "app/display/Renderer.h"

namespace tessaland {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextStyle {
  // Font size in local units (pixels at scale 1).
  double size = 24;
  bool bold = false;
  Color color{0, 0, 0, 255};
  HAlign align = HAlign::Left;

  friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// One laid-out line: the bytes [begin, end) of the text (the break itself,
// a space or a line feed, excluded), its width and left edge in local units.
struct TextLine {
  std::size_t begin = 0;
  std::size_t end = 0;
  double x = 0;
  double width = 0;
};

class Text : public Node {
 public:
  explicit Text(std::string text = {}, TextStyle style = {}, std::string nodeName = {});

  std::string typeName() const override { return "Text"; }

  const std::string& text() const { return text_; }
  void setText(std::string text);
  const TextStyle& style() const { return style_; }
  void setStyle(const TextStyle& style);
  // Lines break at spaces (inside over-long words if they must) to stay
  // within this width; 0: only at line feeds.
  double wrapWidth() const { return wrapWidth_; }
  void setWrapWidth(double width);

  // The laid-out box: the wrap width (or the widest line) by the lines' height.
  double width() const;
  double height() const;
  double lineHeight() const;
  const std::vector<TextLine>& lines() const;
  FontFace face() const;
  // Where a caret before byte `index` stands: the top of its line, local units.
  PointF caretPosition(std::size_t index) const;
  // The byte offset of the character boundary nearest the local point.
  std::size_t indexAt(PointF local) const;
  // Width of part of this text's string in its font, local units.
  double measure(std::string_view part) const;

  std::optional<RectF> contentBounds() const override { return RectF{0, 0, width(), height()}; }
  std::optional<std::string> dumpText() const override { return text_; }

 protected:
  void drawContent(RenderContext& ctx, const Affine& world, double alpha) const override;

 private:
  struct Layout {
    FontFace face = FontFace::ComicNeue;
    int pixelSize = 0;
    double lineHeight = 0;
    double boxWidth = 0;
    std::vector<TextLine> lines;
  };
  const Layout& layout() const;
  void invalidate();
  TTF_Font* font(int pixelSize) const;
  void render(const Renderer& renderer, int pixelSize) const;

  std::string text_;
  TextStyle style_;
  double wrapWidth_ = 0;

  mutable std::optional<Layout> layout_;
  // The rendered picture and the pixel size it was rendered at.
  mutable TexturePtr texture_;
  mutable const Renderer* textureRenderer_ = nullptr;
  mutable int texturePixelSize_ = 0;
  mutable int textureW_ = 0;
  mutable int textureH_ = 0;
};

}  // namespace tessaland
