// What the software renderer's quick paths (copies, turned copies, copies
// made at the size a picture rests at, culling) put on screen, against the
// picture worked out pixel by pixel from the node's transform: the same
// pixels covered and the same colours shown, whatever the turn, mirror,
// scale, fade or screen edge, in the first pass as in later ones.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>
#include <string>
#include <vector>

#include "tests/app/AppTestSupport.h"
#include "app/display/Image.h"
#include "app/display/Rect.h"
#include "app/display/RenderContext.h"

namespace tessaland {
namespace {

using test::SoftwareCanvas;

constexpr int CANVAS_W = 96;
constexpr int CANVAS_H = 64;
constexpr int PICTURE_W = 24;
constexpr int PICTURE_H = 16;
constexpr double QUARTER = std::numbers::pi / 2;

struct Pixel {
  int r, g, b;
  friend bool operator==(const Pixel&, const Pixel&) = default;
};

Pixel at(const SoftwareCanvas& c, int x, int y) {
  SDL_Color out{};
  const auto* px = static_cast<const Uint32*>(c.surface->pixels);
  SDL_GetRGBA(px[y * c.surface->pitch / 4 + x], c.surface->format, &out.r, &out.g, &out.b, &out.a);
  return {out.r, out.g, out.b};
}

void put(SoftwareCanvas& c, int x, int y, Pixel p) {
  auto* px = static_cast<Uint32*>(c.surface->pixels);
  px[y * c.surface->pitch / 4 + x] = SDL_MapRGB(c.surface->format, static_cast<Uint8>(p.r),
                                                static_cast<Uint8>(p.g), static_cast<Uint8>(p.b));
}

void clear(const SoftwareCanvas& c, Pixel bg) {
  SDL_SetRenderDrawColor(c.renderer->get(), static_cast<Uint8>(bg.r), static_cast<Uint8>(bg.g),
                         static_cast<Uint8>(bg.b), 255);
  SDL_RenderClear(c.renderer->get());
}

// The picture: four flat quadrants, red, green, blue, white clockwise from
// the top left, so that any turn or mirror shows.
Pixel quadrantColour(double tx, double ty) {
  const bool right = tx >= PICTURE_W / 2.0;
  const bool lower = ty >= PICTURE_H / 2.0;
  if (!lower) return right ? Pixel{0, 255, 0} : Pixel{255, 0, 0};
  return right ? Pixel{0, 0, 255} : Pixel{255, 255, 255};
}

TexturePtr quadrantsTexture(const Renderer& r, Uint8 alpha, bool withAlphaChannel = true) {
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, PICTURE_W, PICTURE_H, 32,
                                              withAlphaChannel ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB888));
  for (int q = 0; q < 4; ++q) {
    const SDL_Rect part{(q % 2) * PICTURE_W / 2, (q / 2) * PICTURE_H / 2, PICTURE_W / 2, PICTURE_H / 2};
    const Pixel c = quadrantColour(part.x, part.y);
    SDL_FillRect(s.get(), &part,
                 SDL_MapRGBA(s->format, static_cast<Uint8>(c.r), static_cast<Uint8>(c.g), static_cast<Uint8>(c.b),
                             alpha));
  }
  return r.createTexture(s.get());
}

std::shared_ptr<Texture> quadrants(const Renderer& r, Uint8 alpha, bool withAlphaChannel = true) {
  std::vector<Texture::Level> levels;
  levels.push_back({quadrantsTexture(r, alpha, withAlphaChannel), PICTURE_W, PICTURE_H});
  return std::make_shared<Texture>("quadrants", std::move(levels));
}

// What the image should show: each pixel centre mapped back into the
// picture, its colour tinted and blended over the background.
void paintExpected(SoftwareCanvas& c, const Image& image, double pictureAlpha, Pixel background) {
  const Affine back = image.worldTransform().inverted();
  const RectF src = image.sourceRect().value_or(RectF{0, 0, PICTURE_W, PICTURE_H});
  const double a = pictureAlpha * image.alpha;
  for (int y = 0; y < CANVAS_H; ++y) {
    for (int x = 0; x < CANVAS_W; ++x) {
      const PointF local = back.apply({x + 0.5, y + 0.5});
      Pixel out = background;
      if (local.x >= 0 && local.y >= 0 && local.x < image.width && local.y < image.height) {
        const Pixel p = quadrantColour(src.x + local.x / image.width * src.width,
                                       src.y + local.y / image.height * src.height);
        const auto mix = [&](int colour, int tint, int bg) {
          return static_cast<int>(std::lround(colour * tint / 255.0 * a + bg * (1 - a)));
        };
        out = {mix(p.r, image.tint.r, background.r), mix(p.g, image.tint.g, background.g),
               mix(p.b, image.tint.b, background.b)};
      }
      put(c, x, y, out);
    }
  }
}

// How a drawing differs from the expected picture. Which pixels a picture's
// edge covers is a matter of rounding, so an edge may lie one pixel off;
// beyond that every pixel must agree: covered inside, empty outside, and of
// the expected colour wherever that is flat (two pixels clear of any change,
// since a drawing may sample either side of an edge between colours).
struct Comparison {
  int edgeShift = 0;
  int coverage = 0;
  int colour = 0;
};

SDL_Rect coveredBox(const SoftwareCanvas& c, Pixel background) {
  int x0 = CANVAS_W, y0 = CANVAS_H, x1 = -1, y1 = -1;
  for (int y = 0; y < CANVAS_H; ++y) {
    for (int x = 0; x < CANVAS_W; ++x) {
      if (at(c, x, y) == background) continue;
      x0 = std::min(x0, x);
      y0 = std::min(y0, y);
      x1 = std::max(x1, x);
      y1 = std::max(y1, y);
    }
  }
  return {x0, y0, x1 + 1 - x0, y1 + 1 - y0};
}

Comparison compare(const SoftwareCanvas& got, const SoftwareCanvas& want, Pixel background) {
  constexpr int TOLERANCE = 3;
  Comparison out;
  const SDL_Rect g = coveredBox(got, background);
  const SDL_Rect w = coveredBox(want, background);
  out.edgeShift = std::max({std::abs(g.x - w.x), std::abs(g.y - w.y), std::abs(g.x + g.w - w.x - w.w),
                            std::abs(g.y + g.h - w.y - w.h)});
  for (int y = 0; y < CANVAS_H; ++y) {
    for (int x = 0; x < CANVAS_W; ++x) {
      const bool inner = x > w.x && x < w.x + w.w - 1 && y > w.y && y < w.y + w.h - 1;
      const bool outer = x < w.x - 1 || x > w.x + w.w || y < w.y - 1 || y > w.y + w.h;
      const bool covered = !(at(got, x, y) == background);
      if ((inner && !covered) || (outer && covered)) ++out.coverage;
      if (!inner) continue;
      const Pixel b = at(want, x, y);
      bool flat = true;
      for (int dy = -2; dy <= 2 && flat; ++dy) {
        for (int dx = -2; dx <= 2 && flat; ++dx) {
          flat = at(want, std::clamp(x + dx, 0, CANVAS_W - 1), std::clamp(y + dy, 0, CANVAS_H - 1)) == b;
        }
      }
      const Pixel a = at(got, x, y);
      if (flat && (std::abs(a.r - b.r) > TOLERANCE || std::abs(a.g - b.g) > TOLERANCE ||
                   std::abs(a.b - b.b) > TOLERANCE)) {
        ++out.colour;
      }
    }
  }
  return out;
}

void expectLooksRight(const SoftwareCanvas& got, const SoftwareCanvas& want, Pixel background) {
  const Comparison c = compare(got, want, background);
  EXPECT_LE(c.edgeShift, 1);
  EXPECT_EQ(c.coverage, 0);
  EXPECT_EQ(c.colour, 0);
}

struct Placement {
  std::string name;
  double x, y;
  double scaleX, scaleY;
  double rotation;
};

// About the picture's centre, so that turns stay on the canvas.
void place(Image& image, const Placement& p) {
  image.setPivot(image.width / 2, image.height / 2);
  image.setPosition(p.x, p.y);
  image.scaleX = p.scaleX;
  image.scaleY = p.scaleY;
  image.rotation = p.rotation;
}

const Placement PLACEMENTS[] = {
    {"unscaled on whole pixels", 40, 30, 1, 1, 0},
    {"unscaled between pixels", 40.4, 30.7, 1, 1, 0},
    {"enlarged", 45.3, 31.6, 2.3, 2.3, 0},
    {"shrunk", 30.2, 20.9, 0.55, 0.55, 0},
    {"stretched unevenly", 44.5, 30.25, 1.5, 2.75, 0},
    {"one quarter turn", 47.6, 31.2, 1.7, 1.7, QUARTER},
    {"a half turn", 47.6, 31.2, 1.7, 1.7, 2 * QUARTER},
    {"three quarter turns", 47.6, 31.2, 1.7, 1.7, 3 * QUARTER},
    {"a quarter turn the other way", 47.6, 31.2, 1.7, 1.7, -QUARTER},
    {"a quarter turn unscaled", 47.5, 31.5, 1, 1, QUARTER},
    {"mirrored", 47.6, 31.2, -1.7, 1.7, 0},
    {"mirrored upside down", 47.6, 31.2, 1.7, -1.7, 0},
    {"turned and mirrored", 47.6, 31.2, 1.7, -1.7, QUARTER},
    {"turned the other way and mirrored", 47.6, 31.2, 1.7, -1.7, -QUARTER},
    {"over the left and top edges", 6.3, 4.6, 2.1, 2.1, 0},
    {"over the right and bottom edges", 90.4, 60.2, 2.1, 2.1, 0},
    {"turned over the right edge", 92.7, 30.5, 2.1, 2.1, QUARTER},
    {"turned over the top edge", 40.2, 2.6, 2.1, 2.1, 3 * QUARTER},
};

TEST(SoftwareDrawTest, APictureShowsAsItsTransformSaysInEveryPass) {
  const struct {
    std::string name;
    Uint8 pictureAlpha;
    bool alphaChannel;
    double alpha;
    Color tint;
  } looks[] = {
      {"opaque with an alpha channel", 255, true, 1, {255, 255, 255, 255}},
      {"without an alpha channel", 255, false, 1, {255, 255, 255, 255}},
      {"faded", 255, false, 0.5, {255, 255, 255, 255}},
      {"tinted", 255, true, 1, {128, 255, 64, 255}},
      {"see-through", 128, true, 1, {255, 255, 255, 255}},
  };
  const Pixel background{40, 40, 40};
  for (const auto& look : looks) {
    for (const auto& p : PLACEMENTS) {
      SCOPED_TRACE(look.name + ", " + p.name);
      SoftwareCanvas got(CANVAS_W, CANVAS_H);
      SoftwareCanvas want(CANVAS_W, CANVAS_H);
      auto image = std::make_shared<Image>(quadrants(*got.renderer, look.pictureAlpha, look.alphaChannel));
      image->tint = look.tint;
      image->alpha = look.alpha;
      place(*image, p);
      paintExpected(want, *image, look.pictureAlpha / 255.0, background);
      // The first pass draws from a turned level, later ones from a copy at the resting size.
      for (int pass = 1; pass <= 3; ++pass) {
        SCOPED_TRACE("pass " + std::to_string(pass));
        clear(got, background);
        RenderContext ctx(*got.renderer);
        image->draw(ctx, Affine{}, 1);
        expectLooksRight(got, want, background);
      }
    }
  }
}

TEST(SoftwareDrawTest, APartOfAPictureTurnsWithIt) {
  for (const double rotation : {0.0, QUARTER, 2 * QUARTER, 3 * QUARTER}) {
    SCOPED_TRACE(rotation);
    SoftwareCanvas got(CANVAS_W, CANVAS_H);
    SoftwareCanvas want(CANVAS_W, CANVAS_H);
    auto image = std::make_shared<Image>(quadrants(*got.renderer, 255));
    // The right half: green above blue.
    image->setSourceRect(RectF{12, 0, 12, 16});
    image->setScale(2);
    image->setPivot(6, 8);
    image->setPosition(48.5, 32.25);
    image->rotation = rotation;
    paintExpected(want, *image, 1, {0, 0, 0});
    for (int pass = 1; pass <= 2; ++pass) {
      clear(got, {0, 0, 0});
      RenderContext ctx(*got.renderer);
      image->draw(ctx, Affine{}, 1);
      expectLooksRight(got, want, {0, 0, 0});
    }
  }
}

TEST(SoftwareDrawTest, OtherAnglesStillDraw) {
  SoftwareCanvas canvas(CANVAS_W, CANVAS_H);
  clear(canvas, {0, 0, 0});
  auto image = std::make_shared<Image>(quadrants(*canvas.renderer, 255));
  place(*image, {"turned a little", 48, 32, 2, 2, 0.3});
  RenderContext ctx(*canvas.renderer);
  image->draw(ctx, Affine{}, 1);
  // Each quadrant's colour inside it; a corner of the box around the turned
  // picture stays empty.
  const Affine m = image->worldTransform();
  for (const PointF local : {PointF{6, 4}, PointF{18, 4}, PointF{18, 12}, PointF{6, 12}}) {
    const PointF s = m.apply(local);
    EXPECT_EQ(at(canvas, static_cast<int>(s.x), static_cast<int>(s.y)), quadrantColour(local.x, local.y));
  }
  const RectF box = image->screenBounds();
  EXPECT_EQ(at(canvas, static_cast<int>(box.x) + 1, static_cast<int>(box.y) + 1), (Pixel{0, 0, 0}));
}

TEST(SoftwareDrawTest, PicturesAtRestSettleWithinAFewPassesAndMovingOnesDoNot) {
  SoftwareCanvas canvas(CANVAS_W, CANVAS_H);
  Container root;
  for (int i = 0; i < 4; ++i) {
    auto& image = root.addChild(std::make_shared<Image>(quadrants(*canvas.renderer, 255)));
    place(image, {"turned", 20.0 + 18 * i, 32, 1.3, 1.3, i * QUARTER});
  }
  const auto pass = [&] {
    RenderContext ctx(*canvas.renderer);
    root.draw(ctx, Affine{}, 1);
    return ctx.settling();
  };
  // Pinching: the size changes on every pass.
  for (int i = 0; i < 5; ++i) {
    root.setScale(1 - 0.05 * i);
    EXPECT_TRUE(pass()) << i;
  }
  // At rest: settled once the copies are made, and it stays so.
  int passes = 1;
  while (pass() && passes < 10) ++passes;
  EXPECT_LE(passes, 3);
  EXPECT_FALSE(pass());
}

// Pictures of one kind shown at one size (the slots of a list): their sizes
// on screen, worked out from where each lies, can come out a last bit
// apart, and they settle all the same.
TEST(SoftwareDrawTest, PicturesOfOneKindAtOneSizeSettleWhereverTheyLie) {
  SoftwareCanvas canvas(CANVAS_W, CANVAS_H);
  const auto picture = quadrants(*canvas.renderer, 255);
  Container root;
  std::vector<RectF> boxes;
  for (int i = 0; i < 4; ++i) {
    auto& image = root.addChild(std::make_shared<Image>(picture));
    image.width = 19.3;
    image.height = 13.7;
    image.setPosition(2.1 + 23.9 * i, 3.3 + 11.9 * i);
    boxes.push_back(image.screenBounds());
  }
  ASSERT_TRUE(std::any_of(boxes.begin(), boxes.end(), [&](const RectF& b) {
    return b.width != boxes.front().width || b.height != boxes.front().height;
  })) << "the sizes on screen should differ in the last bit";
  const auto pass = [&] {
    RenderContext ctx(*canvas.renderer);
    root.draw(ctx, Affine{}, 1);
    return ctx.settling();
  };
  int passes = 1;
  while (pass() && passes < 10) ++passes;
  EXPECT_LE(passes, 3);
}

// See-through pictures of one kind that change size together (the place
// markers in a zoom) share a copy at their size from the second one drawn
// in a pass on, and look as each drawn from its own picture does.
TEST(SoftwareDrawTest, SeeThroughPicturesOfOneKindShareACopyWhileTheirSizeChanges) {
  constexpr int COUNT = 4;
  const Pixel background{40, 40, 40};
  SoftwareCanvas shared(CANVAS_W, CANVAS_H);
  SoftwareCanvas own(CANVAS_W, CANVAS_H);
  const auto group = [](SoftwareCanvas& canvas, bool onePicture) {
    auto root = std::make_shared<Container>();
    const auto picture = quadrants(*canvas.renderer, 160);
    for (int i = 0; i < COUNT; ++i) {
      auto& image = root->addChild(std::make_shared<Image>(onePicture ? picture : quadrants(*canvas.renderer, 160)));
      image.setPosition(24.0 * i, 8);
    }
    return root;
  };
  const auto sharedRoot = group(shared, true);
  const auto ownRoot = group(own, false);
  const auto pass = [&](SoftwareCanvas& canvas, Container& root, double scale) {
    root.setScale(scale);
    clear(canvas, background);
    RenderContext ctx(*canvas.renderer);
    root.draw(ctx, Affine{}, 1);
  };
  pass(shared, *sharedRoot, 0.5);
  pass(own, *ownRoot, 0.5);
  for (int step = 0; step < 4; ++step) {
    SCOPED_TRACE(step);
    // Growing: each step's copies hold more than the ones they replace.
    const double scale = 0.6 + 0.09 * step;
    const std::size_t before = RenderContext::softwareCopyBytes();
    pass(shared, *sharedRoot, scale);
    EXPECT_GT(RenderContext::softwareCopyBytes(), before) << "copies at the new size";
    pass(own, *ownRoot, scale);
    int differ = 0;
    for (int y = 0; y < CANVAS_H; ++y) {
      for (int x = 0; x < CANVAS_W; ++x) {
        const Pixel a = at(shared, x, y);
        const Pixel b = at(own, x, y);
        if (std::abs(a.r - b.r) > 3 || std::abs(a.g - b.g) > 3 || std::abs(a.b - b.b) > 3) ++differ;
      }
    }
    EXPECT_EQ(differ, 0);
  }
}

// A pass that clears first leaves the clear out only where a cover of the
// whole target comes before any drawing: what lay there shows through here,
// as nothing was drawn over it.
TEST(SoftwareDrawTest, TheClearIsLeftOutOnlyForACoverOfTheWholeTarget) {
  const Pixel before{200, 30, 30};
  const struct {
    std::string name;
    RectF cover;
    bool clip;
    bool drawnFirst;
    bool cleared;
  } cases[] = {
      {"nothing covers", {}, false, false, true},
      {"a cover reaching past every edge", {-10.5, -3, CANVAS_W + 20, CANVAS_H + 7}, false, false, false},
      {"a cover exactly the target", {0, 0, CANVAS_W, CANVAS_H}, false, false, false},
      {"a cover one pixel short", {0, 0, CANVAS_W - 1, CANVAS_H}, false, false, true},
      {"a cover within a clip", {-10, -10, CANVAS_W + 20, CANVAS_H + 20}, true, false, true},
      {"a cover after a drawing", {-10, -10, CANVAS_W + 20, CANVAS_H + 20}, false, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SoftwareCanvas canvas(CANVAS_W, CANVAS_H);
    clear(canvas, before);
    {
      RenderContext ctx(*canvas.renderer);
      ctx.clearFirst({0, 0, 0, 255});
      if (c.drawnFirst) ctx.fillRect(Affine{}, {0, 0, 1, 1}, {0, 0, 0, 255}, 1);
      if (c.clip) ctx.pushClip({0, 0, CANVAS_W, CANVAS_H});
      if (!c.cover.empty()) ctx.coverTarget(Affine{}, c.cover);
      if (c.clip) ctx.popClip();
    }
    EXPECT_EQ(at(canvas, CANVAS_W / 2, CANVAS_H / 2), (c.cleared ? Pixel{0, 0, 0} : before));
  }
}

TEST(SoftwareDrawTest, ACulledPictureIsOneWhollyOutsideTheTargetOrTheClip) {
  // Each 24 × 16 picture pokes one pixel row or column into the canvas or clip.
  const struct {
    std::string name;
    double x, y;
    int probeX, probeY;
    bool clipped;
  } cases[] = {
      {"left edge", -23, 20, 0, 25, false},
      {"top edge", 30, -15, 35, 0, false},
      {"right edge", CANVAS_W - 1, 20, CANVAS_W - 1, 25, false},
      {"bottom edge", 30, CANVAS_H - 1, 35, CANVAS_H - 1, false},
      {"left edge of a clip", 20 - 23, 20, 20, 25, true},
      {"bottom edge of a clip", 30, 50 - 1, 35, 49, true},
  };
  for (const auto& c : cases) {
    for (const bool picture : {true, false}) {
      SCOPED_TRACE(c.name + (picture ? ", picture" : ", rectangle"));
      SoftwareCanvas canvas(CANVAS_W, CANVAS_H);
      clear(canvas, {0, 0, 0});
      Container root;
      if (c.clipped) root.clipRect = RectF{20, 10, 50, 40};
      std::shared_ptr<Node> node;
      if (picture) {
        node = std::make_shared<Image>(quadrants(*canvas.renderer, 255));
      } else {
        node = std::make_shared<Rect>(PICTURE_W, PICTURE_H, Color{255, 255, 0, 255});
      }
      node->setPosition(c.x, c.y);
      root.addChild(node);
      RenderContext ctx(*canvas.renderer);
      root.draw(ctx, Affine{}, 1);
      EXPECT_NE(at(canvas, c.probeX, c.probeY), (Pixel{0, 0, 0}));
    }
  }
}

TEST(SoftwareDrawTest, ClipsNestDeeplyAndComeBackOut) {
  SoftwareCanvas canvas(CANVAS_W, CANVAS_H);
  clear(canvas, {0, 0, 0});
  // 30 groups, each clipping one more pixel off the left of the top 30
  // rows, with a red fill in the innermost; after it, in the 20th group, a
  // green fill and a group clipping from x = 25 with a yellow fill; and a
  // blue fill beside the first group.
  Container root;
  root.clipRect = RectF{0, 0, CANVAS_W, CANVAS_H};
  Node* parent = &root;
  Node* twentieth = nullptr;
  for (int depth = 1; depth <= 30; ++depth) {
    auto& group = parent->addChild(std::make_shared<Container>());
    group.clipRect = RectF{static_cast<double>(depth), 0, CANVAS_W, 30};
    if (depth == 20) twentieth = &group;
    parent = &group;
  }
  parent->addChild(std::make_shared<Rect>(CANVAS_W, CANVAS_H, Color{255, 0, 0, 255}));
  twentieth->addChild(std::make_shared<Rect>(CANVAS_W, 10, Color{0, 255, 0, 255}));
  auto& again = twentieth->addChild(std::make_shared<Container>());
  again.clipRect = RectF{25, 0, CANVAS_W, 30};
  again.addChild(std::make_shared<Rect>(CANVAS_W, 5, Color{255, 255, 0, 255})).setPosition(0, 20);
  root.addChild(std::make_shared<Rect>(CANVAS_W, CANVAS_H, Color{0, 0, 255, 255})).setPosition(0, 40);
  RenderContext ctx(*canvas.renderer);
  root.draw(ctx, Affine{}, 1);
  EXPECT_EQ(at(canvas, 29, 15), (Pixel{0, 0, 0}));
  EXPECT_EQ(at(canvas, 30, 15), (Pixel{255, 0, 0}));
  EXPECT_EQ(at(canvas, 30, 35), (Pixel{0, 0, 0})) << "below the clips";
  EXPECT_EQ(at(canvas, 19, 5), (Pixel{0, 0, 0}));
  EXPECT_EQ(at(canvas, 20, 5), (Pixel{0, 255, 0}));
  EXPECT_EQ(at(canvas, 24, 22), (Pixel{0, 0, 0}));
  EXPECT_EQ(at(canvas, 25, 22), (Pixel{255, 255, 0}));
  EXPECT_EQ(at(canvas, 0, 45), (Pixel{0, 0, 255}));
}

TEST(SoftwareDrawTest, AReplacedPictureNeverShowsTheCopiesOfTheOldOne) {
  SoftwareCanvas canvas(CANVAS_W, CANVAS_H);
  auto image = std::make_shared<Image>();
  image->width = PICTURE_W;
  image->height = PICTURE_H;
  place(*image, {"turned", 48, 32, 1.5, 1.5, QUARTER});
  // Each picture another colour: nothing made for an earlier one may show.
  for (const int red : {255, 0, 128, 64, 192, 32}) {
    SCOPED_TRACE(red);
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, PICTURE_W, PICTURE_H, 32, SDL_PIXELFORMAT_RGBA32));
    const auto r = static_cast<Uint8>(red);
    SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, r, 0, static_cast<Uint8>(255 - red), 255));
    std::vector<Texture::Level> levels;
    levels.push_back({canvas.renderer->createTexture(s.get()), PICTURE_W, PICTURE_H});
    image->setTexture(std::make_shared<Texture>("flat", std::move(levels)), false);
    for (int pass = 0; pass < 3; ++pass) {
      clear(canvas, {0, 0, 0});
      RenderContext ctx(*canvas.renderer);
      image->draw(ctx, Affine{}, 1);
      EXPECT_EQ(at(canvas, 48, 32), (Pixel{red, 0, 255 - red}));
    }
  }
}

}  // namespace
}  // namespace tessaland

namespace tessaland {
namespace {

// A translucent fill over a picture, each pixel against SDL's own blended
// fill of the same rectangle; partly outside the canvas and inside a clip.
TEST(SoftwareDrawTest, ATranslucentFillBlendsAsSdlsBlendedFillDoes) {
  const Pixel background{30, 140, 220};
  for (const double alpha : {0.5, 0.25, 0.9}) {
    SCOPED_TRACE(alpha);
    SoftwareCanvas got(CANVAS_W, CANVAS_H);
    SoftwareCanvas want(CANVAS_W, CANVAS_H);
    Container root;
    auto& picture = root.addChild(std::make_shared<Image>(quadrants(*got.renderer, 255, false)));
    place(picture, {"under the fill", 40, 30, 2, 2, 0});
    auto& fill = root.addChild(std::make_shared<Rect>(80, 70, Color{10, 0, 40, 255}));
    fill.setPosition(-6.5, 4);
    fill.alpha = alpha;
    clear(got, background);
    {
      RenderContext ctx(*got.renderer);
      ctx.pushClip({0, 0, 70, 60});
      root.draw(ctx, Affine{}, 1);
      ctx.popClip();
    }
    clear(want, background);
    picture.setTexture(quadrants(*want.renderer, 255, false));
    {
      RenderContext ctx(*want.renderer);
      ctx.pushClip({0, 0, 70, 60});
      picture.draw(ctx, Affine{}, 1);
      ctx.popClip();
    }
    SDL_Renderer* r = want.renderer->get();
    const SDL_Rect clip{0, 0, 70, 60};
    SDL_RenderSetClipRect(r, &clip);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, 10, 0, 40, static_cast<Uint8>(std::lround(alpha * 255)));
    const SDL_Rect box{-7, 4, 80, 70};
    SDL_RenderFillRect(r, &box);
    SDL_RenderSetClipRect(r, nullptr);
    int differ = 0;
    for (int y = 0; y < CANVAS_H; ++y) {
      for (int x = 0; x < CANVAS_W; ++x) {
        const Pixel a = at(got, x, y);
        const Pixel b = at(want, x, y);
        if (std::abs(a.r - b.r) > 1 || std::abs(a.g - b.g) > 1 || std::abs(a.b - b.b) > 1) ++differ;
      }
    }
    EXPECT_EQ(differ, 0);
  }
}

// Copies of many pictures drawn at rest, more than their bound holds: the
// bound is kept, and the pictures of the latest passes still have theirs.
TEST(SoftwareDrawTest, TheCopiesOfPicturesStayWithinTheirBound) {
  constexpr int SIDE = 400;
  constexpr int PICTURES = 64;
  SoftwareCanvas canvas(SIDE, SIDE);
  std::vector<std::shared_ptr<Image>> images;
  for (int i = 0; i < PICTURES; ++i) {
    auto image = std::make_shared<Image>(quadrants(*canvas.renderer, 255));
    // Turned and enlarged to the canvas's height: a sized copy of about 420 kB each.
    place(*image, {"enlarged", SIDE / 2.0, SIDE / 2.0, static_cast<double>(SIDE) / PICTURE_W,
                   static_cast<double>(SIDE) / PICTURE_W, QUARTER});
    images.push_back(std::move(image));
  }
  const std::size_t before = RenderContext::softwareCopyBytes();
  std::size_t most = 0;
  for (const auto& image : images) {
    for (int pass = 0; pass < 4; ++pass) {
      RenderContext ctx(*canvas.renderer);
      image->draw(ctx, Affine{}, 1);
      most = std::max(most, RenderContext::softwareCopyBytes());
    }
  }
  EXPECT_GT(most, before + 10u * SIDE * SIDE * 4) << "the copies were made";
  EXPECT_LE(most, RenderContext::MAX_COPY_BYTES);
  // The last picture, drawn at rest, is drawn from its copy: it has settled.
  RenderContext ctx(*canvas.renderer);
  images.back()->draw(ctx, Affine{}, 1);
  EXPECT_FALSE(ctx.settling());
}

}  // namespace
}  // namespace tessaland

namespace tessaland {
namespace {

// A picture that goes takes its copies' bytes with it, also when the next
// picture takes its place in memory.
TEST(SoftwareDrawTest, TheCopiesOfAPictureGoneNoLongerCount) {
  SoftwareCanvas canvas(CANVAS_W, CANVAS_H);
  const std::size_t before = RenderContext::softwareCopyBytes();
  std::size_t oneSet = 0;
  const Texture* first = nullptr;
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    std::vector<Texture::Level> levels;
    levels.push_back({quadrantsTexture(*canvas.renderer, 255), PICTURE_W, PICTURE_H});
    // Each picture lies where the one before lay once that one has gone.
    alignas(Texture) static unsigned char place_[sizeof(Texture)];
    std::shared_ptr<Texture> picture(new (place_) Texture("quadrants", std::move(levels)),
                                     [](Texture* t) { t->~Texture(); });
    if (round == 0) first = picture.get();
    ASSERT_EQ(picture.get(), first);
    auto image = std::make_shared<Image>(std::move(picture));
    Image& imageRef = *image;
    place(imageRef, {"turned and enlarged", 47.6, 31.2, 1.7, 1.7, QUARTER});
    for (int pass = 0; pass < 4; ++pass) {
      RenderContext ctx(*canvas.renderer);
      imageRef.draw(ctx, Affine{}, 1);
    }
    if (round == 0) oneSet = RenderContext::softwareCopyBytes() - before;
    ASSERT_GT(oneSet, 0u);
    EXPECT_EQ(RenderContext::softwareCopyBytes(), before + oneSet);
  }
}

}  // namespace
}  // namespace tessaland
