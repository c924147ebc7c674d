/*
 * Paints the controls of the table and menus, each as a finished picture for one state. A painter
 * starts with a blank canvas, lays down the body, adds its details and passes the shape on to get
 * its shadow. In the buttons, being pressed moves the body down and shortens the shadow, and
 * hovering brightens the colour. The round button also carries a symbol, drawn about the origin in
 * units of its own size; simple symbols are outlined strokes, and the others are built from filled
 * shapes.
 */
#include "art/ButtonPainter.h"

#include <algorithm>
#include <cmath>

#include "art/Noise.h"
#include "art/Palette.h"
#include "art/WoodWork.h"

namespace tessaland::art {

namespace pal = palette;

namespace {

// Only the four line symbols leave a path here; any other value leaves it empty. The path stays
// open and unpainted, so that the caller can stroke it.
void glyphPath(cairo_t* cr, Glyph g, double s) {
  // s: glyph size; drawn about the origin.
  cairo_new_path(cr);
  switch (g) {
    case Glyph::Check:
      cairo_move_to(cr, -0.42 * s, 0.02 * s);
      cairo_line_to(cr, -0.12 * s, 0.32 * s);
      cairo_line_to(cr, 0.45 * s, -0.3 * s);
      break;
    case Glyph::Cross:
      cairo_move_to(cr, -0.33 * s, -0.33 * s);
      cairo_line_to(cr, 0.33 * s, 0.33 * s);
      cairo_move_to(cr, 0.33 * s, -0.33 * s);
      cairo_line_to(cr, -0.33 * s, 0.33 * s);
      break;
    case Glyph::ArrowLeft:
      cairo_move_to(cr, 0.36 * s, 0);
      cairo_line_to(cr, -0.32 * s, 0);
      // The head is a line of its own whose tip lies just beyond the shaft's end, so the shaft
      // does not poke through it.
      cairo_move_to(cr, -0.05 * s, -0.3 * s);
      cairo_line_to(cr, -0.36 * s, 0);
      cairo_line_to(cr, -0.05 * s, 0.3 * s);
      break;
    case Glyph::Corners:
      // Four corners of a frame: the whole board in view.
      for (int sx : {-1, 1}) {
        for (int sy : {-1, 1}) {
          cairo_move_to(cr, sx * 0.36 * s, sy * 0.08 * s);
          cairo_line_to(cr, sx * 0.36 * s, sy * 0.34 * s);
          cairo_line_to(cr, sx * 0.1 * s, sy * 0.34 * s);
        }
      }
      break;
    default: break;
  }
}

// A wide ink stroke goes down first and a narrower cream one over it, leaving an ink border of
// 0.045 of the size on either side. Stroking clears the path, so it is built twice.
void strokeGlyph(cairo_t* cr, Glyph g, double s) {
  glyphPath(cr, g, s);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  setColour(cr, pal::INK);
  cairo_set_line_width(cr, s * 0.24);
  cairo_stroke(cr);
  glyphPath(cr, g, s);
  setColour(cr, pal::CREAM);
  cairo_set_line_width(cr, s * 0.15);
  cairo_stroke(cr);
}

// Draws around the origin, so the caller has to move the origin to where the symbol belongs. It
// changes line caps, joins and widths without putting them back; the round button wraps the call
// in a save and restore for that reason.
void drawGlyph(cairo_t* cr, Glyph g, double s) {
  switch (g) {
    case Glyph::Check:
    case Glyph::Cross:
    case Glyph::ArrowLeft:
    case Glyph::Corners: strokeGlyph(cr, g, s); return;
    case Glyph::Bulb: {
      // A light bulb: the idea of a move.
      ellipsePath(cr, 0, -0.1 * s, 0.27 * s, 0.27 * s);
      fillInk(cr, Colour::hex(0xF6D55C), s * 0.05);
      roundedRectPath(cr, -0.13 * s, 0.18 * s, 0.26 * s, 0.18 * s, 0.04 * s);
      fillInk(cr, Colour::hex(0x9A9A9A), s * 0.04);
      cairo_new_path(cr);
      cairo_move_to(cr, -0.08 * s, -0.02 * s);
      cairo_line_to(cr, 0, 0.08 * s);
      cairo_line_to(cr, 0.08 * s, -0.02 * s);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      setColour(cr, pal::INK);
      cairo_set_line_width(cr, s * 0.03);
      cairo_stroke(cr);
      return;
    }
    case Glyph::Door: {
      roundedRectPath(cr, -0.36 * s, -0.4 * s, 0.44 * s, 0.8 * s, 0.05 * s);
      fillInk(cr, pal::WOOD_LIGHT, s * 0.05);
      for (int i = 1; i < 3; ++i) {
        cairo_new_path(cr);
        // The door is 0.44 wide, so steps of 0.147 cut it into three boards.
        cairo_move_to(cr, -0.36 * s + i * 0.147 * s, -0.37 * s);
        cairo_line_to(cr, -0.36 * s + i * 0.147 * s, 0.37 * s);
        setColour(cr, pal::WOOD_DARK);
        cairo_set_line_width(cr, s * 0.025);
        cairo_stroke(cr);
      }
      ellipsePath(cr, -0.02 * s, 0.02 * s, 0.035 * s, 0.035 * s);
      setColour(cr, pal::INK);
      cairo_fill(cr);
      // The way out.
      cairo_new_path(cr);
      // The arrow starts on the door and ends well outside it. Both strokes use the same path,
      // kept after the first one, and the ink shows 0.035 on either side of the cream.
      cairo_move_to(cr, -0.05 * s, 0);
      cairo_line_to(cr, 0.38 * s, 0);
      cairo_move_to(cr, 0.2 * s, -0.17 * s);
      cairo_line_to(cr, 0.4 * s, 0);
      cairo_line_to(cr, 0.2 * s, 0.17 * s);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      setColour(cr, pal::INK);
      cairo_set_line_width(cr, s * 0.16);
      cairo_stroke_preserve(cr);
      setColour(cr, pal::CREAM);
      cairo_set_line_width(cr, s * 0.09);
      cairo_stroke(cr);
      return;
    }
    case Glyph::Gear: {
      cairo_new_path(cr);
      const int teeth = 8;
      for (int i = 0; i < teeth * 4; ++i) {
        // Every tooth takes four of the 32 points: two on the outer radius, then two on the inner
        // one. The points are 11.25 degrees apart, so tooth tops and gaps come out equally wide,
        // with slanting flanks between them.
        const double a = 2 * PI * i / (teeth * 4);
        const double r = (i % 4 == 0 || i % 4 == 1) ? 0.42 * s : 0.32 * s;
        const double x = std::cos(a) * r, y = std::sin(a) * r;
        i == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
      }
      cairo_close_path(cr);
      // Without a new sub-path, cairo would draw a line from the rim to the start of the hole.
      cairo_new_sub_path(cr);
      // The hole runs against the direction of the teeth. Under cairo's default winding rule the
      // two cancel out, so the middle stays open instead of being filled.
      cairo_arc_negative(cr, 0, 0, 0.14 * s, 2 * PI, 0);
      cairo_close_path(cr);
      fillInk(cr, pal::CREAM, s * 0.06);
      return;
    }
    case Glyph::Sack: {
      cairo_new_path(cr);
      cairo_move_to(cr, -0.16 * s, -0.3 * s);
      cairo_curve_to(cr, -0.5 * s, -0.1 * s, -0.5 * s, 0.42 * s, -0.1 * s, 0.44 * s);
      cairo_line_to(cr, 0.1 * s, 0.44 * s);
      cairo_curve_to(cr, 0.5 * s, 0.42 * s, 0.5 * s, -0.1 * s, 0.16 * s, -0.3 * s);
      cairo_close_path(cr);
      fillInk(cr, Colour::hex(0xC9A46A), s * 0.05);
      // Neck and tie.
      cairo_new_path(cr);
      cairo_move_to(cr, -0.16 * s, -0.3 * s);
      cairo_line_to(cr, -0.22 * s, -0.46 * s);
      cairo_line_to(cr, 0.22 * s, -0.46 * s);
      cairo_line_to(cr, 0.16 * s, -0.3 * s);
      cairo_close_path(cr);
      fillInk(cr, Colour::hex(0xB8915A), s * 0.05);
      cairo_new_path(cr);
      // The tie is drawn last over the seam between sack and neck and is a little wider than both
      // ends there.
      cairo_move_to(cr, -0.2 * s, -0.32 * s);
      cairo_line_to(cr, 0.2 * s, -0.32 * s);
      setColour(cr, Colour::hex(0xB8322A));
      cairo_set_line_width(cr, s * 0.06);
      cairo_stroke(cr);
      // The patch where the count is written, as large as the sack allows.
      roundedRectPath(cr, -0.31 * s, -0.12 * s, 0.62 * s, 0.46 * s, 0.07 * s);
      fillInk(cr, pal::CREAM, s * 0.03);
      return;
    }
    case Glyph::Chat: {
      cairo_new_path(cr);
      roundedRectPath(cr, -0.42 * s, -0.34 * s, 0.84 * s, 0.56 * s, 0.18 * s);
      // The tail starts at 0.2, just inside the bubble's lower edge at 0.22, so the two shapes
      // overlap and leave no gap.
      cairo_move_to(cr, -0.2 * s, 0.2 * s);
      cairo_line_to(cr, -0.3 * s, 0.42 * s);
      cairo_line_to(cr, 0.0, 0.2 * s);
      fillInk(cr, pal::CREAM, s * 0.05);
      // Filling the bubble once more, this time without ink, covers the lines that fell inside it,
      // such as the upper ends of the tail.
      roundedRectPath(cr, -0.42 * s, -0.34 * s, 0.84 * s, 0.56 * s, 0.18 * s);
      setColour(cr, pal::CREAM);
      cairo_fill(cr);
      for (int i = -1; i <= 1; ++i) {
        ellipsePath(cr, i * 0.2 * s, -0.06 * s, 0.06 * s, 0.06 * s);
        setColour(cr, pal::INK);
        cairo_fill(cr);
      }
      return;
    }
    case Glyph::Bug: {
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      for (int side : {-1, 1}) {
        for (int k = 0; k < 3; ++k) {
          cairo_new_path(cr);
          // The three legs on a side leave the body at -0.08, 0.08 and 0.24. Their outer ends
          // shift by -0.1, 0 and 0.1, so the front pair points up, the middle pair is level and
          // the hind pair points down.
          const double y = (-0.08 + k * 0.16) * s;
          cairo_move_to(cr, side * 0.2 * s, y);
          cairo_line_to(cr, side * 0.4 * s, y + (k - 1) * 0.1 * s);
          setColour(cr, pal::INK);
          cairo_set_line_width(cr, s * 0.05);
          cairo_stroke(cr);
        }
        cairo_new_path(cr);
        // The feelers set no colour of their own: they take the ink left by the legs, so the legs
        // have to come first. Head and body are painted afterwards and hide where legs and feelers
        // begin.
        cairo_move_to(cr, side * 0.05 * s, -0.32 * s);
        cairo_curve_to(cr, side * 0.1 * s, -0.45 * s, side * 0.2 * s, -0.45 * s, side * 0.26 * s, -0.44 * s);
        cairo_set_line_width(cr, s * 0.035);
        cairo_stroke(cr);
      }
      ellipsePath(cr, 0, -0.26 * s, 0.13 * s, 0.1 * s);
      fillInk(cr, Colour::hex(0x3A302C), s * 0.04);
      ellipsePath(cr, 0, 0.06 * s, 0.26 * s, 0.32 * s);
      fillInk(cr, Colour::hex(0xD0402E), s * 0.05);
      cairo_new_path(cr);
      cairo_move_to(cr, 0, -0.25 * s);
      cairo_line_to(cr, 0, 0.38 * s);
      setColour(cr, pal::INK);
      cairo_set_line_width(cr, s * 0.035);
      cairo_stroke(cr);
      for (Vec p : {Vec{-0.12, -0.04}, Vec{0.13, 0.0}, Vec{-0.1, 0.2}, Vec{0.12, 0.22}}) {
        // The spots are given as shares of the symbol's size and are scaled here.
        ellipsePath(cr, p.x * s, p.y * s, 0.05 * s, 0.05 * s);
        setColour(cr, pal::INK);
        cairo_fill(cr);
      }
      ellipsePath(cr, -0.1 * s, -0.12 * s, 0.05 * s, 0.03 * s);
      setColour(cr, Colour::hex(0xFFFFFF, 0.6));
      cairo_fill(cr);
      return;
    }
  }
}

}  // namespace

// The rim and face use the same shape numbers, 11 and 12, in all states, so only the colour,
// position and shading differ when one picture replaces another.
Canvas paintRoundButton(int size, const Colour& face, Glyph glyph, ButtonState state) {
  const double s = size;
  const double c = s / 2;
  const bool down = state == ButtonState::Down;
  const double drop = down ? s * 0.015 : 0;
  const double r = s * 0.44;
  Canvas shape(size, size);
  cairo_t* cr = shape.cr();
  // This shift holds for everything drawn below. At size 200 the button sits 2 pixels high at rest
  // and 1 pixel low when pressed, so a press moves it by 3.
  cairo_translate(cr, 0, drop - s * 0.01);
  // Wooden rim.
  wobblyCirclePath(cr, c, c, r, s * 0.004, 11);
  radialFill(cr, c, c, r, pal::WOOD_LIGHT, pal::WOOD_DARK);
  cairo_fill_preserve(cr);
  setColour(cr, pal::INK);
  cairo_set_line_width(cr, s * 0.02);
  cairo_stroke(cr);
  // Face.
  const Colour f = down ? face.shade(-0.18) : state == ButtonState::Over ? face.shade(0.12) : face;
  // The face fills 0.8 of the rim's radius; the ring left over is the visible wood.
  wobblyCirclePath(cr, c, c, r * 0.8, s * 0.003, 12);
  radialFill(cr, c, c, r * 0.8, f.shade(0.3), f.shade(-0.22));
  cairo_fill_preserve(cr);
  setColour(cr, pal::INK);
  cairo_set_line_width(cr, s * 0.014);
  cairo_stroke(cr);
  if (!down) {
    cairo_new_path(cr);
    cairo_arc(cr, c, c, r * 0.7, PI * 1.05, PI * 1.55);
    setColour(cr, Colour::hex(0xFFFFFF, 0.5));
    cairo_set_line_width(cr, s * 0.025);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
  } else {
    // Pressed in: a shade along the top of the face.
    cairo_new_path(cr);
    // The arc passes over the top of the face, nearly from side to side, as if the raised rim
    // threw its shadow inwards.
    cairo_arc(cr, c, c, r * 0.72, PI * 1.1, PI * 1.9);
    setColour(cr, Colour::hex(0x000000, 0.25));
    cairo_set_line_width(cr, s * 0.05);
    cairo_stroke(cr);
  }
  cairo_save(cr);
  cairo_translate(cr, c, c);
  // Symbols are drawn about the origin, which the line above moves to the button's centre. At size
  // 200 the symbol's size is 92.4, and its strokes stay within the face's radius of 70.4.
  drawGlyph(cr, glyph, r * 1.05);
  cairo_restore(cr);
  // A pressed button lies closer to the table, so its shadow moves out less. The whole-number
  // division gives 5 at size 200, and sizes under 80 are held at 2.
  return withDropShadow(shape, s * (down ? 0.008 : 0.02), s * (down ? 0.012 : 0.03), std::max(2, size / 40), 0.45);
}

Canvas paintPlankButton(int width, int height, ButtonState state) {
  const double w = width, h = height;
  const bool down = state == ButtonState::Down;
  Canvas shape(width, height);
  cairo_t* cr = shape.cr();
  const double pad = h * 0.08;
  // At a height of 100 the board spans 4.8 to 87.2, or 8.8 to 91.2 when pressed. The shadow's
  // offset falls from 6 to 2 at the same time, so its lower edge stays at 93.2 in both cases.
  const double y0 = pad * 0.6 + (down ? h * 0.04 : 0);
  const Colour wood = state == ButtonState::Over ? pal::WOOD.shade(0.15) : down ? pal::WOOD.shade(-0.15) : pal::WOOD;
  // Filling, clipping and stroking each use up the path, so the board's outline is rebuilt for all
  // three. It reads `y0` and `pad`, which must not change in between.
  auto plankPath = [&]() { roundedRectPath(cr, pad, y0, w - 2 * pad, h - 2.2 * pad, h * 0.22); };
  plankPath();
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y0 + h - 2.2 * pad);
  cairo_pattern_add_color_stop_rgb(g, 0, wood.shade(0.2).r, wood.shade(0.2).g, wood.shade(0.2).b);
  cairo_pattern_add_color_stop_rgb(g, 1, wood.shade(-0.2).r, wood.shade(-0.2).g, wood.shade(-0.2).b);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  cairo_save(cr);
  plankPath();
  // Keeps the grain and the glow inside the rounded corners. The restore further down lifts the
  // clip before the outline is stroked, so that stroke keeps its full width.
  cairo_clip(cr);
  woodGrain(cr, pad, y0, w - 2 * pad, h - 2.2 * pad, wood, 21);
  if (state == ButtonState::Over) {
    // The glow is a circle half as wide as the button, so it fades to nothing exactly at the left
    // and right ends.
    cairo_pattern_t* glow = cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, w / 2);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.95, 0.7, 0.35);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.95, 0.7, 0);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
  }
  cairo_restore(cr);
  plankPath();
  setColour(cr, pal::INK);
  // The line follows the height but never drops under 2 pixels, which is the case up to a height
  // of 50.
  cairo_set_line_width(cr, std::max(2.0, h * 0.04));
  cairo_stroke(cr);
  roundedRectPath(cr, pad + h * 0.06, y0 + h * 0.06, w - 2 * pad - h * 0.12, h - 2.2 * pad - h * 0.12, h * 0.17);
  setColour(cr, (down ? pal::WOOD_DARK : pal::WOOD_LIGHT.shade(0.2)).withAlpha(0.6));
  cairo_set_line_width(cr, std::max(1.5, h * 0.02));
  cairo_stroke(cr);
  // The nails sit 0.3 of the height in from either end, so the width has to exceed 0.6 of the
  // height to keep them apart.
  for (double x : {pad + h * 0.22, w - pad - h * 0.22}) nail(cr, x, y0 + (h - 2.2 * pad) / 2, h * 0.05);
  return withDropShadow(shape, 0, down ? h * 0.02 : h * 0.06, std::max(2, height / 16), 0.45);
}

Canvas paintRibbonButton(int width, int height, ButtonState state) {
  const double w = width, h = height;
  const bool down = state == ButtonState::Down;
  Canvas shape(width, height);
  cairo_t* cr = shape.cr();
  // Both edges move down together when pressed, so the band keeps its height of 0.7. As the
  // shadow's offset shrinks by the same 0.04, the shadow's lower edge does not move.
  const double y0 = h * 0.12 + (down ? h * 0.04 : 0), y1 = h * 0.82 + (down ? h * 0.04 : 0);
  const double notch = h * 0.22;
  const Colour cloth = state == ButtonState::Over ? Colour::hex(0x6FAE4A) : down ? Colour::hex(0x4B8230) : Colour::hex(0x5F9E3D);
  // Folded tails behind the band.
  for (int side : {-1, 1}) {
    const double xo = side < 0 ? 0 : w;
    // The tails reach 0.5 of the height inwards while the band begins at 0.3, so their inner ends
    // disappear behind it.
    const double xi = side < 0 ? h * 0.5 : w - h * 0.5;
    cairo_new_path(cr);
    cairo_move_to(cr, xi, y0 + h * 0.1);
    cairo_line_to(cr, xo, y0 + h * 0.1);
    // The two minus signs turn this inwards at both ends: +`notch` from the left edge, -`notch`
    // from the right. At a height of 100 the cut is 22 deep.
    cairo_line_to(cr, xo + side * -notch, (y0 + y1) / 2 + h * 0.08);
    cairo_line_to(cr, xo, y1 + h * 0.08);
    cairo_line_to(cr, xi, y1 + h * 0.08);
    cairo_close_path(cr);
    fillInk(cr, cloth.shade(-0.3), std::max(2.0, h * 0.035));
  }
  cairo_new_path(cr);
  cairo_move_to(cr, h * 0.3, y0);
  // The curve rises by only three quarters of its control points' offset, about 0.045 of the
  // height. The lower edge bends the same way, so the band is equally tall along its length.
  cairo_curve_to(cr, w * 0.35, y0 - h * 0.06, w * 0.65, y0 - h * 0.06, w - h * 0.3, y0);
  cairo_line_to(cr, w - h * 0.3, y1);
  cairo_curve_to(cr, w * 0.65, y1 - h * 0.06, w * 0.35, y1 - h * 0.06, h * 0.3, y1);
  cairo_close_path(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgb(g, 0, cloth.shade(0.25).r, cloth.shade(0.25).g, cloth.shade(0.25).b);
  cairo_pattern_add_color_stop_rgb(g, 1, cloth.shade(-0.15).r, cloth.shade(-0.15).g, cloth.shade(-0.15).b);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  setColour(cr, pal::INK);
  cairo_set_line_width(cr, std::max(2.0, h * 0.04));
  cairo_stroke(cr);
  // Stitching.
  const double dashes[] = {h * 0.08, h * 0.06};
  cairo_set_dash(cr, dashes, 2, 0);
  for (double y : {y0 + h * 0.08, y1 - h * 0.1}) {
    cairo_new_path(cr);
    cairo_move_to(cr, h * 0.38, y);
    cairo_curve_to(cr, w * 0.35, y - h * 0.05, w * 0.65, y - h * 0.05, w - h * 0.38, y);
    setColour(cr, pal::CREAM.withAlpha(0.8));
    cairo_set_line_width(cr, std::max(1.2, h * 0.02));
    cairo_stroke(cr);
  }
  // Clears the dash pattern once the stitches are done, so that nothing drawn later on this
  // context is dashed.
  cairo_set_dash(cr, nullptr, 0, 0);
  return withDropShadow(shape, 0, down ? h * 0.02 : h * 0.06, std::max(2, height / 16), 0.4);
}

Canvas paintCheckbox(int size, bool checked) {
  const double s = size;
  Canvas shape(size, size);
  cairo_t* cr = shape.cr();
  // The box ends at 0.88, which leaves more room at the right and bottom than at the left and top:
  // that is where the shadow falls.
  roundedRectPath(cr, s * 0.08, s * 0.08, s * 0.8, s * 0.8, s * 0.12);
  setColour(cr, pal::WOOD);
  cairo_fill_preserve(cr);
  setColour(cr, pal::INK);
  cairo_set_line_width(cr, s * 0.035);
  cairo_stroke(cr);
  roundedRectPath(cr, s * 0.18, s * 0.18, s * 0.6, s * 0.6, s * 0.07);
  setColour(cr, pal::CREAM);
  cairo_fill_preserve(cr);
  setColour(cr, pal::WOOD_DARK);
  cairo_set_line_width(cr, s * 0.025);
  cairo_stroke(cr);
  if (checked) {
    cairo_new_path(cr);
    cairo_move_to(cr, s * 0.26, s * 0.5);
    cairo_curve_to(cr, s * 0.34, s * 0.56, s * 0.4, s * 0.64, s * 0.44, s * 0.72);
    // The tick's long arm leaves the cream field and ends just past the wooden frame. It is
    // painted last, so it lies over both.
    cairo_curve_to(cr, s * 0.54, s * 0.48, s * 0.68, s * 0.28, s * 0.9, s * 0.14);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColour(cr, pal::INK);
    cairo_set_line_width(cr, s * 0.15);
    // Keeps the path so that the green can follow the same line; ink of 0.03 of the size remains
    // on either side.
    cairo_stroke_preserve(cr);
    setColour(cr, pal::OK_GREEN);
    cairo_set_line_width(cr, s * 0.09);
    cairo_stroke(cr);
  }
  return withDropShadow(shape, s * 0.02, s * 0.03, std::max(2, size / 30), 0.4);
}

// `chosen` counts from 0 to 2. Any other value is accepted and simply leaves all three fields
// unlit. The picture has one fixed size, so its measures are in pixels and not in shares.
Canvas paintLevelControl(int chosen) {
  Canvas shape(LEVEL_W, LEVEL_H);
  cairo_t* cr = shape.cr();
  roundedRectPath(cr, 3, 3, LEVEL_W - 6, LEVEL_H - 6, 20);
  setColour(cr, pal::WOOD_DARK);
  cairo_fill_preserve(cr);
  setColour(cr, pal::INK);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  // The order has to match that of `LEVEL_SLOTS`, since the same index picks the field and its
  // colour.
  const Colour lit[3] = {pal::OK_GREEN, Colour::hex(0xE89A2E), pal::CANCEL_RED};
  for (int i = 0; i < 3; ++i) {
    const Slot& s = LEVEL_SLOTS[i];
    roundedRectPath(cr, s.x, s.y, s.w, s.h, 14);
    const Colour f = i == chosen ? lit[i] : pal::PAPER.shade(-0.05);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, s.y, 0, s.y + s.h);
    cairo_pattern_add_color_stop_rgb(g, 0, f.shade(0.25).r, f.shade(0.25).g, f.shade(0.25).b);
    cairo_pattern_add_color_stop_rgb(g, 1, f.shade(-0.12).r, f.shade(-0.12).g, f.shade(-0.12).b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setColour(cr, pal::INK);
    cairo_set_line_width(cr, i == chosen ? 3 : 2);
    cairo_stroke(cr);
    // Fields that were not chosen get a thin dark veil over fill and outline, so the lit one
    // stands out more.
    if (i != chosen) {
      roundedRectPath(cr, s.x, s.y, s.w, s.h, 14);
      setColour(cr, Colour::hex(0x000000, 0.08));
      cairo_fill(cr);
    }
  }
  return withDropShadow(shape, 2, 4, 4, 0.4);
}

}  // namespace tessaland::art
