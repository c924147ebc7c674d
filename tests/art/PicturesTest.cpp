// The generated picture folder as the app will read it: the manifest lists
// every picture with its true size, holds every name the app asks for, and
// the pictures keep the promises the table's code relies on.

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

// TESSALAND_ART_DIR is a macro that the build has to define as a path string.
const fs::path& artDir() {
  static const fs::path dir = TESSALAND_ART_DIR;
  return dir;
}

// A decoded picture, its pixels stored row by row from the top with no padding between rows.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // premultiplied ARGB
  // There is no range check: x must be from 0 to width - 1 and y from 0 to height - 1. The casts
  // make the index in size_t, as the vector expects.
  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]; }
  // Alpha is the top byte, so 0xFF000000 gives 255, fully opaque.
  int alpha(int x, int y) const { return static_cast<int>(at(x, y) >> 24); }
};

// Reads a PNG from the art folder into plain pixels, or returns nothing if it cannot be read.
std::optional<Picture> load(const std::string& file) {
  cairo_surface_t* s = cairo_image_surface_create_from_png((artDir() / file).string().c_str());
  // On failure cairo returns a surface in an error state, not null, so the status has to be asked.
  // That surface is destroyed like any other.
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return std::nullopt;
  }
  Picture p;
  p.width = cairo_image_surface_get_width(s);
  p.height = cairo_image_surface_get_height(s);
  // Draw into a known format, whatever the file's colour type.
  cairo_surface_t* argb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, p.width, p.height);
  cairo_t* cr = cairo_create(argb);
  cairo_set_source_surface(cr, s, 0, 0);
  // SOURCE replaces the target's pixels, alpha included, instead of blending over them.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  // Cairo may still have drawing pending, so it must be flushed before the memory is read
  // directly.
  cairo_surface_flush(argb);
  const unsigned char* data = cairo_image_surface_get_data(argb);
  const int stride = cairo_image_surface_get_stride(argb);
  p.pixels.resize(static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height));
  for (int y = 0; y < p.height; ++y) {
    // The stride is in bytes and may be more than 4 times the width, so every row is found by the
    // stride and then copied without its padding.
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < p.width; ++x) p.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)] = row[x];
  }
  // The pixel memory belongs to this surface, so it is released only after the copy.
  cairo_surface_destroy(argb);
  cairo_surface_destroy(s);
  return p;
}

const nlohmann::json& manifest() {
  // Parsed once, on first use, and shared by all the tests.
  static const nlohmann::json m = [] {
    std::ifstream f(artDir() / "manifest.json");
    // The false turns exceptions off: broken JSON gives a discarded value and a missing file gives
    // null. Neither is an object, so IsReadable reports both as an ordinary failure.
    return f ? nlohmann::json::parse(f, nullptr, false) : nlohmann::json();
  }();
  return m;
}

// Indexes the manifest's entries by name. Without a usable manifest the map is empty, and of two
// entries with the same name the later one stays; IsReadable and NamesAndFilesAreUniqueAndComplete
// cover those two cases.
std::map<std::string, nlohmann::json> entriesByName() {
  std::map<std::string, nlohmann::json> out;
  if (!manifest().is_object() || !manifest().contains("pictures")) return out;
  for (const auto& e : manifest()["pictures"]) out[e.value("name", "")] = e;
  return out;
}

// The first part of the names of the coloured pictures, as in "red_follower".
const char* const COLOURS[] = {"red", "blue", "green", "yellow", "purple"};

TEST(ManifestTest, IsReadable) {
  ASSERT_TRUE(manifest().is_object()) << "no manifest in " << artDir();
  ASSERT_TRUE(manifest().contains("pictures"));
  EXPECT_GT(manifest()["pictures"].size(), 100u);
}

TEST(ManifestTest, EveryEntryIsWrittenAtItsSize) {
  for (const auto& [name, e] : entriesByName()) {
    const auto pic = load(e.value("file", ""));
    ASSERT_TRUE(pic.has_value()) << name << ": " << e.value("file", "") << " missing or unreadable";
    // The default of -1 matches no real width, so an entry without a size fails here.
    EXPECT_EQ(pic->width, e.value("width", -1)) << name;
    EXPECT_EQ(pic->height, e.value("height", -1)) << name;
  }
}

TEST(ManifestTest, NamesAndFilesAreUniqueAndComplete) {
  std::set<std::string> names, files;
  for (const auto& e : manifest()["pictures"]) {
    // insert() reports false in second when the value was already there, which is how a repeated
    // name shows up.
    EXPECT_TRUE(names.insert(e.value("name", "")).second) << "twice: " << e.value("name", "");
    EXPECT_TRUE(files.insert(e.value("file", "")).second) << "twice: " << e.value("file", "");
  }
  // The other direction: every PNG in the folder must be listed, so a leftover picture fails the
  // test.
  for (const auto& f : fs::directory_iterator(artDir())) {
    if (f.path().extension() == ".png") {
      EXPECT_TRUE(files.count(f.path().filename().string())) << "not in the manifest: " << f.path().filename();
    }
  }
}

// What the table's and the shell's code ask for by name; 0 where any size
// will do.
struct Need {
  std::string name;
  int width = 0;
  int height = 0;
  // Asks only that width and height are equal, whatever they are.
  bool square = false;
};

// Lists the pictures by name with the sizes that matter. A size may be fixed on one side only: the
// "_field" pictures must be 317 high and "avatar_turn" 477 wide, with the other side free.
std::vector<Need> appNeeds() {
  std::vector<Need> out;
  for (int pic = 1; pic <= 35; ++pic) out.push_back({"tile" + std::to_string(pic), 512, 512});
  out.push_back({"background", 2048, 2048});
  out.push_back({"marker"});
  out.push_back({"points_badge", 0, 0, true});
  for (const char* c : COLOURS) {
    const std::string s = c;
    out.push_back({s + "_follower", 0, 0, true});
    out.push_back({s + "_farmer", 0, 0, true});
    out.push_back({s + "_frame", 512, 512});
    out.push_back({s + "_field", 0, 317});
  }
  for (const char* n : {"follower_marker", "farmer_marker", "rotate", "paper_bg", "paper_hline", "checked", "unchecked", "list_bg", "chat_baloon"}) {
    out.push_back({n});
  }
  for (const char* n : {"ok_btn_up", "ok_btn_down", "cancel_btn_up", "cancel_btn_down", "exit_up", "settings_up", "bag_up", "chat_up", "bug_up"}) {
    out.push_back({n, 0, 0, true});
  }
  out.push_back({"avatar_turn", 477, 0});
  return out;
}

TEST(ManifestTest, HoldsEveryNameTheAppAsksFor) {
  const auto entries = entriesByName();
  for (const Need& n : appNeeds()) {
    const auto it = entries.find(n.name);
    // This has to be an ASSERT, because the next lines read through the iterator.
    ASSERT_NE(it, entries.end()) << "missing " << n.name;
    const int w = it->second.value("width", -1), h = it->second.value("height", -1);
    if (n.width) {
      EXPECT_EQ(w, n.width) << n.name;
    }
    if (n.height) {
      EXPECT_EQ(h, n.height) << n.name;
    }
    if (n.square) {
      EXPECT_EQ(w, h) << n.name << " is not square";
    }
  }
}

TEST(ManifestTest, BoxesTheCodeLaysOutBy) {
  const auto entries = entriesByName();
  struct BoxNeed {
    std::string picture, box;
    std::vector<int> xywh;
  };
  std::vector<BoxNeed> needs = {{"chat_baloon", "text", {60, 205, 390, 208}}};
  for (const char* c : COLOURS) needs.push_back({std::string(c) + "_field", "tile", {56, 76, 205, 205}});
  for (const BoxNeed& n : needs) {
    const auto it = entries.find(n.picture);
    ASSERT_NE(it, entries.end()) << n.picture;
    // The check for "boxes" comes first because the entry is const, and [] on a const JSON object
    // needs the key to exist.
    ASSERT_TRUE(it->second.contains("boxes") && it->second["boxes"].contains(n.box)) << n.picture << " has no box " << n.box;
    EXPECT_EQ(it->second["boxes"][n.box].get<std::vector<int>>(), n.xywh) << n.picture;
  }
}

// Mean difference of two lines of pixels, over the colour channels.
double lineDifference(const Picture& p, int ax, int ay, int bx, int by, int dx, int dy, int count) {
  double sum = 0;
  for (int i = 0; i < count; ++i) {
    // A step of (0, 1) walks down two columns and a step of (1, 0) along two rows.
    const std::uint32_t a = p.at(ax + i * dx, ay + i * dy), b = p.at(bx + i * dx, by + i * dy);
    // The shifts pick blue, green and red and leave alpha out. The casts to int let a difference
    // go below zero before abs() is taken.
    for (int shift : {0, 8, 16}) sum += std::abs(static_cast<int>((a >> shift) & 0xFFu) - static_cast<int>((b >> shift) & 0xFFu));
  }
  // Three channels for each pixel, so the result is on the scale of 0 to 255.
  return sum / (3.0 * count);
}

TEST(PictureTest, GroundRepeatsWithoutSeams) {
  const auto g = load("background.png");
  ASSERT_TRUE(g.has_value());
  const int n = g->width;
  // The single size n serves for both directions below, so the picture must be square.
  ASSERT_EQ(n, g->height);
  // Across the seam the last column meets the first (and the last row the
  // first); they should differ no more than any two neighbouring columns.
  const double seamX = lineDifference(*g, n - 1, 0, 0, 0, 0, 1, n);
  const double seamY = lineDifference(*g, 0, n - 1, 0, 0, 1, 0, n);
  // Two neighbouring columns in the middle show how much the picture changes from one pixel to the
  // next by itself.
  const double insideX = lineDifference(*g, n / 2 - 1, 0, n / 2, 0, 0, 1, n);
  const double insideY = lineDifference(*g, 0, n / 2 - 1, 0, n / 2, 1, 0, n);
  // If the middle columns differ by 4, the edges may differ by up to 7. The added 1.0 leaves some
  // room where the picture is almost flat.
  EXPECT_LE(seamX, insideX * 1.5 + 1.0) << "left and right edges do not meet";
  EXPECT_LE(seamY, insideY * 1.5 + 1.0) << "top and bottom edges do not meet";
  EXPECT_EQ(g->alpha(0, 0), 255);
}

TEST(PictureTest, TilesCoverTheirWholeSquare) {
  for (int pic = 1; pic <= 35; ++pic) {
    const auto t = load("tile" + std::to_string(pic) + ".png");
    ASSERT_TRUE(t.has_value());
    int holes = 0;
    for (int y = 0; y < t->height; ++y) {
      // Any pixel that is not fully opaque counts, even one at 254.
      for (int x = 0; x < t->width; ++x) holes += t->alpha(x, y) < 255 ? 1 : 0;
    }
    EXPECT_EQ(holes, 0) << "tile" << pic;
  }
}

TEST(PictureTest, FramesLeaveTheTileVisible) {
  for (const char* c : COLOURS) {
    const auto f = load(std::string(c) + "_frame.png");
    ASSERT_TRUE(f.has_value());
    int covered = 0;
    // Pixels 40 to 471 of the 512 are the inner square, with a margin of 40 on each side. Even a
    // faint pixel in there counts as covering the tile.
    for (int y = 40; y < 472; ++y) {
      for (int x = 40; x < 472; ++x) covered += f->alpha(x, y) > 0 ? 1 : 0;
    }
    EXPECT_EQ(covered, 0) << c << " frame hides the tile";
    // One point halfway along each side, about 12 pixels in from the edge, must be nearly opaque.
    for (auto [x, y] : {std::pair{256, 12}, std::pair{12, 256}, std::pair{500, 256}, std::pair{256, 500}}) {
      EXPECT_GT(f->alpha(x, y), 200) << c << " frame has no band at (" << x << "," << y << ")";
    }
  }
}

// A piece is drawn centred on its place, so the figure itself must sit in
// the middle of its picture and fill a good part of it.
TEST(PictureTest, PiecesSitInTheMiddleOfTheirPicture) {
  std::vector<std::string> pieces = {"follower_marker", "farmer_marker"};
  for (const char* c : COLOURS) {
    pieces.push_back(std::string(c) + "_follower");
    pieces.push_back(std::string(c) + "_farmer");
  }
  for (const std::string& name : pieces) {
    const auto p = load(name + ".png");
    ASSERT_TRUE(p.has_value()) << name;
    // The box starts inside out, so the first solid pixel sets all four sides. If there is none,
    // x1 stays at -1, and the check after the loops finds the picture empty.
    int x0 = p->width, y0 = p->height, x1 = -1, y1 = -1;
    for (int y = 0; y < p->height; ++y) {
      for (int x = 0; x < p->width; ++x) {
        // Leaves faint pixels such as soft edges out of the figure's box.
        if (p->alpha(x, y) < 160) continue;
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
      }
    }
    ASSERT_GE(x1, 0) << name << " is empty";
    const double cx = (x0 + x1) / 2.0, cy = (y0 + y1) / 2.0;
    // In a picture 100 wide the middle of the figure must lie between 42 and 58.
    EXPECT_NEAR(cx, p->width / 2.0, p->width * 0.08) << name;
    EXPECT_NEAR(cy, p->height / 2.0, p->height * 0.08) << name;
    // The figure must span more than half the picture in both directions, so a small one fails
    // even when it is well centred.
    EXPECT_GT(x1 - x0, p->width / 2) << name << " is too small for its picture";
    EXPECT_GT(y1 - y0, p->height / 2) << name << " is too small for its picture";
  }
}

}  // namespace
