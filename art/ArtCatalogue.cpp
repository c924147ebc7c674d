/*
 * Keeps a list of pictures, with a name, group, size, paint function and named boxes for each, and
 * turns it into PNG files, a JSON manifest and two sheets for viewing. The list is built once, on
 * first use; writePictures lets several threads claim entries from it, paint and save them, and
 * writes the manifest once they have all succeeded. A callback can collect the finished canvases
 * on the way. writeContactSheet composes its sheet from canvases looked up by name, while
 * writeFeatureMapSheet paints the feature maps itself; both use the same helpers for labels,
 * scaled pictures and place marks.
 */
#include "art/ArtCatalogue.h"

#include <atomic>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "art/AccountPainter.h"
#include "art/BadgePainter.h"
#include "art/Draw.h"
#include "art/FeatureMap.h"
#include "art/MenuPainter.h"
#include "art/Palette.h"
#include "art/PiecePainter.h"
#include "art/TileLayout.h"
#include "art/TilePainter.h"
#include "art/ButtonPainter.h"
#include "art/PanelPainter.h"

namespace tessaland::art {

namespace pal = palette;

namespace {

NamedBox box(const Slot& s) { return {s.name, s.x, s.y, s.w, s.h}; }

// Nothing is painted here: the paint functions run later, possibly on another thread. Their
// lambdas therefore capture loop values by copy, since a reference would dangle by then. The width
// and height passed to add must equal those of the canvas the function returns, or writePictures
// throws.
std::vector<PictureEntry> buildCatalogue() {
  std::vector<PictureEntry> out;
  auto add = [&](std::string name, std::string group, int w, int h, std::function<Canvas()> paint,
                 std::vector<NamedBox> boxes = {}) {
    out.push_back({std::move(name), std::move(group), w, h, std::move(paint), std::move(boxes)});
  };

  // The table.
  for (int pic = 1; pic <= TILE_KINDS; ++pic) {
    // Tiles are numbered from 1 but layouts are indexed from 0, so tile1 takes layout 0.
    add("tile" + std::to_string(pic), "tile", 512, 512, [pic] { return paintTile(allTileLayouts()[static_cast<std::size_t>(pic - 1)]); });
  }
  add("background", "table", GROUND_SIZE, GROUND_SIZE, [] { return paintGround(); });
  add("marker", "table", 512, 512, [] { return paintPlaceMarker(); });
  for (const auto& pc : pal::PLAYER_COLOURS) {
    const std::string c(pc.name);
    const Colour col = pc.colour;
    add(c + "_follower", "piece", PIECE_SIZE, PIECE_SIZE, [col] { return paintFollower(col); });
    add(c + "_farmer", "piece", PIECE_SIZE, PIECE_SIZE, [col] { return paintTractor(col); });
    add(c + "_frame", "piece", 512, 512, [col] { return paintFrame(col); });
    // The boxes are measured in pixels of the full FIELD_SIZE picture; writeContactSheet scales
    // the same constants down when it lays a tile into the field.
    add(c + "_field", "piece", FIELD_SIZE, FIELD_SIZE, [col] { return paintNextTileField(col); },
        {{"tile", FIELD_TILE_X, FIELD_TILE_Y, FIELD_TILE_SIZE, FIELD_TILE_SIZE},
         {"label", FIELD_LABEL_X, FIELD_LABEL_Y, FIELD_LABEL_WIDTH, FIELD_LABEL_HEIGHT}});
  }
  add("follower_marker", "piece", PIECE_MARKER_SIZE, PIECE_MARKER_SIZE, [] { return paintFollowerMarker(); });
  add("farmer_marker", "piece", PIECE_MARKER_SIZE, PIECE_MARKER_SIZE, [] { return paintTractorMarker(); });
  add("rotate", "table", 128, 128, [] { return paintRotateHint(); });
  add("points_badge", "table", POINTS_BADGE_SIZE, POINTS_BADGE_SIZE, [] { return paintPointsBadge(POINTS_BADGE_SIZE); });
  const int b = 256;
  // The lambdas spell out 256 instead of using b, so change both together to keep the declared and
  // painted sizes equal.
  add("ok_btn_up", "table", b, b, [] { return paintRoundButton(256, pal::OK_GREEN, Glyph::Check, ButtonState::Up); });
  add("ok_btn_down", "table", b, b, [] { return paintRoundButton(256, pal::OK_GREEN, Glyph::Check, ButtonState::Down); });
  add("cancel_btn_up", "table", b, b, [] { return paintRoundButton(256, pal::CANCEL_RED, Glyph::Cross, ButtonState::Up); });
  add("cancel_btn_down", "table", b, b, [] { return paintRoundButton(256, pal::CANCEL_RED, Glyph::Cross, ButtonState::Down); });
  const Colour wood = pal::WOOD.shade(0.1);
  add("exit_up", "table", b, b, [wood] { return paintRoundButton(256, wood, Glyph::Door, ButtonState::Up); });
  add("settings_up", "table", b, b, [wood] { return paintRoundButton(256, wood, Glyph::Gear, ButtonState::Up); });
  add("bag_up", "table", b, b, [wood] { return paintRoundButton(256, wood, Glyph::Sack, ButtonState::Up); }, {box(BAG_LABEL_SLOT)});
  add("chat_up", "table", b, b, [wood] { return paintRoundButton(256, wood, Glyph::Chat, ButtonState::Up); });
  add("bug_up", "table", b, b, [wood] { return paintRoundButton(256, wood, Glyph::Bug, ButtonState::Up); });
  add("fit_up", "table", b, b, [wood] { return paintRoundButton(256, wood, Glyph::Corners, ButtonState::Up); });
  add("hint_up", "table", b, b, [wood] { return paintRoundButton(256, wood, Glyph::Bulb, ButtonState::Up); });
  add("paper_bg", "table", 1814, 1327, [] { return paintPaper(1814, 1327, 71); });
  add("paper_hline", "table", 1200, 40, [] { return paintPaperLine(1200, 40); });
  add("checked", "table", 160, 160, [] { return paintCheckbox(160, true); });
  add("unchecked", "table", 160, 160, [] { return paintCheckbox(160, false); });
  add("list_bg", "table", 130, 730, [] { return paintListBoard(130, 730); });
  add("avatar_turn", "table", 477, 24, [] { return paintTurnBar(477, 24); });
  add("chat_baloon", "table", 510, 460, [] { return paintChatBalloon(510, 460); }, {box(CHAT_TEXT_SLOT)});
  for (const auto& pc : pal::PLAYER_COLOURS) {
    const Colour col = pc.colour;
    std::vector<NamedBox> boxes;
    for (const Slot& s : PLAYER_PANEL_SLOTS) boxes.push_back(box(s));
    add("player_panel_" + std::string(pc.name), "table", PLAYER_PANEL_W, PLAYER_PANEL_H, [col] { return paintPlayerPanel(col); }, boxes);
  }

  // The menu screens.
  const char* states[] = {"up", "over", "down"};
  for (int i = 0; i < 3; ++i) {
    // The loop index serves as both the name suffix and the ButtonState, so the order of states
    // must match the order of the enumerators.
    const auto st = static_cast<ButtonState>(i);
    const std::string s = states[i];
    add("button_" + s, "menu", 480, 110, [st] { return paintPlankButton(480, 110, st); });
    add("small_button_" + s, "menu", 260, 90, [st] { return paintPlankButton(260, 90, st); });
    add("lang_button_" + s, "menu", 420, 104, [st] { return paintRibbonButton(420, 104, st); });
    add("back_btn_" + s, "menu", 120, 120, [st, wood] { return paintRoundButton(120, wood, Glyph::ArrowLeft, st); });
    add("close_btn_" + s, "menu", 110, 110, [st] { return paintRoundButton(110, pal::CANCEL_RED, Glyph::Cross, st); });
  }
  for (const auto& pc : pal::PLAYER_COLOURS) {
    const Colour col = pc.colour;
    add("seat_avatar_" + std::string(pc.name), "menu", SEAT_AVATAR_W, SEAT_AVATAR_H, [col] { return paintSeatAvatar(col); },
        {box(SEAT_NAME_SLOT)});
  }
  add("checkbox_unchecked", "menu", 72, 72, [] { return paintCheckbox(72, false); });
  add("checkbox_checked", "menu", 72, 72, [] { return paintCheckbox(72, true); });
  const char* levels[] = {"easy", "medium", "hard"};
  for (int i = 0; i < 3; ++i) {
    std::vector<NamedBox> boxes;
    for (const Slot& s : LEVEL_SLOTS) boxes.push_back(box(s));
    // The bare index chooses the level to paint, so the names in levels must stay in the order
    // paintLevelControl uses.
    add(std::string("level_") + levels[i], "menu", LEVEL_W, LEVEL_H, [i] { return paintLevelControl(i); }, boxes);
  }
  add("input_bg", "menu", 560, 84, [] { return paintInputField(560, 84); });
  add("menu_panel", "menu", 1000, 640, [] { return paintMenuPanel(1000, 640); });
  add("padlock", "menu", 64, 64, [] { return paintPadlock(64); });
  add("offline_mark", "menu", 96, 96, [] { return paintOfflineMark(96); });
  // The account screens.
  add("icon_user", "menu", FIELD_ICON_SIZE, FIELD_ICON_SIZE, [] { return paintFieldIcon(FIELD_ICON_SIZE, FieldIcon::User); });
  add("icon_key", "menu", FIELD_ICON_SIZE, FIELD_ICON_SIZE, [] { return paintFieldIcon(FIELD_ICON_SIZE, FieldIcon::Key); });
  add("icon_mail", "menu", FIELD_ICON_SIZE, FIELD_ICON_SIZE, [] { return paintFieldIcon(FIELD_ICON_SIZE, FieldIcon::Mail); });
  add("cart_wheel", "menu", CART_WHEEL_SIZE, CART_WHEEL_SIZE, [] { return paintCartWheel(CART_WHEEL_SIZE); });
  add("splash_bg", "menu", SCREEN_W, SCREEN_H, [] { return paintLandscape(true); });
  add("intro_bg", "menu", SCREEN_W, SCREEN_H, [] { return paintLandscape(false); });
  add("logo", "menu", LOGO_W, LOGO_H, [] { return paintLogo(); });
  return out;
}

}  // namespace

const std::vector<PictureEntry>& pictureCatalogue() {
  // A function-local static is initialised once even if several threads arrive together, and the
  // returned reference stays valid while the program runs.
  static const std::vector<PictureEntry> catalogue = buildCatalogue();
  return catalogue;
}

nlohmann::json manifestOf(const std::vector<PictureEntry>& catalogue) {
  nlohmann::json pictures = nlohmann::json::array();
  for (const PictureEntry& s : catalogue) {
    nlohmann::json entry = {{"name", s.name}, {"file", s.file()}, {"width", s.width}, {"height", s.height}, {"group", s.group}};
    // Pictures without boxes get no "boxes" key at all, so a reader of the manifest must treat it
    // as optional.
    if (!s.boxes.empty()) {
      nlohmann::json boxes = nlohmann::json::object();
      // Each box becomes an array in the order x, y, width, height under its name; a second box of
      // the same name would replace the first.
      for (const NamedBox& b : s.boxes) boxes[b.name] = {b.x, b.y, b.w, b.h};
      entry["boxes"] = boxes;
    }
    pictures.push_back(entry);
  }
  return {{"pictures", pictures}};
}

// Blocks until the whole catalogue is written. The first error from painting, saving or keep stops
// the run and is thrown again to the caller; pictures finished before it stay in the directory,
// but no new manifest is written. The canvas handed to keep lives only for that call, so keep must
// copy or move out nothing by reference.
void writePictures(const std::string& dir, unsigned threads,
                   const std::function<void(const PictureEntry&, const Canvas&)>& keep) {
  namespace fs = std::filesystem;
  fs::create_directories(dir);
  const auto& pictures = pictureCatalogue();
  // The tile layouts are shared; make them before the workers need them.
  (void)allTileLayouts();
  std::atomic<std::size_t> next{0};
  std::mutex lock;
  std::exception_ptr failure;
  auto work = [&] {
    for (;;) {
      // The atomic increment gives every worker a different index, so no picture is painted twice
      // and the list itself needs no lock.
      const std::size_t i = next++;
      if (i >= pictures.size()) return;
      try {
        const PictureEntry& s = pictures[i];
        const Canvas c = s.paint();
        if (c.width() != s.width || c.height() != s.height) {
          throw std::runtime_error(s.name + " painted at " + std::to_string(c.width()) + "x" + std::to_string(c.height()));
        }
        // The picture is written under a temporary name and then renamed, so an interrupted write
        // leaves a .part file instead of a broken picture under the final name.
        const std::string tmp = (fs::path(dir) / (s.file() + ".part")).string();
        c.savePng(tmp);
        fs::rename(tmp, fs::path(dir) / s.file());
        if (keep) {
          // Calls to keep never overlap, so it may fill a shared container without its own lock.
          // They come in order of completion, which can differ from catalogue order.
          std::lock_guard<std::mutex> g(lock);
          keep(s, c);
        }
      } catch (...) {
        std::lock_guard<std::mutex> g(lock);
        // An exception leaving a thread's function would end the program, so it is stored instead.
        // The first one wins; later ones from other workers are dropped.
        if (!failure) failure = std::current_exception();
        // Moves the counter to the end so that the other workers stop at their next claim;
        // pictures already being painted are still finished.
        next = pictures.size();
        return;
      }
    }
  };
  std::vector<std::thread> pool;
  // The calling thread works too, so 4 threads means 3 extra ones, and 0 or 1 means none.
  for (unsigned t = 1; t < std::max(1u, threads); ++t) pool.emplace_back(work);
  work();
  for (auto& t : pool) t.join();
  // Must follow the joins: only then is failure no longer shared, and no worker still uses the
  // locals captured by reference.
  if (failure) std::rethrow_exception(failure);

  const fs::path manifest = fs::path(dir) / "manifest.json";
  const fs::path tmp = fs::path(dir) / "manifest.json.part";
  {
    // The inner scope closes the stream before the file is renamed.
    std::ofstream f(tmp);
    f << manifestOf(pictures).dump(2) << '\n';
    if (!f) throw std::runtime_error("cannot write " + tmp.string());
  }
  fs::rename(tmp, manifest);
}

namespace {

// Puts the text's baseline, not its top, at y. The white stroke is 4 wide and centred on the
// outline, so after the ink fill about 2 remain as a halo that keeps the text readable on any
// picture.
void label(cairo_t* cr, double x, double y, const std::string& text, double size = 16) {
  selectHandFont(cr, true, size);
  cairo_move_to(cr, x, y);
  cairo_text_path(cr, text.c_str());
  setColour(cr, Colour::hex(0xFFFFFF));
  cairo_set_line_width(cr, 4);
  cairo_stroke_preserve(cr);
  setColour(cr, pal::INK);
  cairo_fill(cr);
}

// Fits the longer side to size and keeps the proportions, with x, y as the top left corner. A 480
// by 110 button at size 200 gets k = 0.417 and comes out about 200 by 46.
void place(cairo_t* cr, const Canvas& c, double x, double y, double size) {
  const double k = size / std::max(c.width(), c.height());
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, k, k);
  cairo_set_source_surface(cr, c.surface(), 0, 0);
  // The filter belongs to the source pattern, so it has to be set again after each new source.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  cairo_restore(cr);
}

// Marks the filled entries of featLoc with light circles and those of quadLoc with dark squares,
// skipping empty ones. Positions are in 512-pixel tile units and are scaled by k; at 224 / 512 =
// 0.4375 a position of 256 lands 112 from the tile's edge. The marks themselves keep a fixed size.
void markPlaces(cairo_t* cr, const TileRow& row, double x, double y, double k) {
  for (const auto& m : row.featLoc) {
    if (!m) continue;
    ellipsePath(cr, x + m->x * k, y + m->y * k, 5, 5);
    setColour(cr, Colour::hex(0xFFFFFF, 0.9));
    cairo_fill_preserve(cr);
    setColour(cr, pal::INK);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  }
  for (const auto& m : row.quadLoc) {
    if (!m) continue;
    cairo_new_path(cr);
    cairo_rectangle(cr, x + m->x * k - 4.5, y + m->y * k - 4.5, 9, 9);
    setColour(cr, Colour::hex(0x202020, 0.9));
    cairo_fill_preserve(cr);
    setColour(cr, Colour::hex(0xFFFFFF));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  }
}

}  // namespace

// A picture that is absent from the map, or null in it, is skipped and its space stays empty, so a
// partial set still gives a sheet. The canvases are borrowed and must outlive the call.
void writeContactSheet(const std::string& path, const std::map<std::string, const Canvas*>& pictures) {
  const double cell = 236, tileSize = 224;
  const int cols = 7;
  const double tilesH = 5 * (cell + 24);
  const double boardH = 420;
  // Comes to 1676 by 2380. Five rows of seven hold 35 tiles; with more kinds, the next row would
  // run into the board below.
  Canvas sheet(static_cast<int>(cols * cell + 24), static_cast<int>(tilesH + boardH + 3 * 200 + 60));
  cairo_t* cr = sheet.cr();
  setColour(cr, pal::GROUND.shade(-0.1));
  cairo_paint(cr);
  auto get = [&](const std::string& name) -> const Canvas* {
    const auto it = pictures.find(name);
    return it == pictures.end() ? nullptr : it->second;
  };
  for (int pic = 1; pic <= TILE_KINDS; ++pic) {
    const int i = pic - 1;
    const double x = 12 + (i % cols) * cell, y = 12 + (i / cols) * (cell + 24);
    if (const Canvas* t = get("tile" + std::to_string(pic))) place(cr, *t, x, y + 20, tileSize);
    markPlaces(cr, tilesInit()[static_cast<std::size_t>(i)], x, y + 20, tileSize / 512.0);
    label(cr, x + 2, y + 16, "tile" + std::to_string(pic));
  }
  // A corner of a board as the table shows it at its usual zoom (five tiles
  // to the screen's height on an 800-pixel screen), on the ground.
  {
    // Gives 0.390625, so a 512-pixel tile is shown at 200 pixels.
    const double k = 0.3125 * 1.25;
    const double bx = 12, by = tilesH + 10, bw = cols * cell, bh = boardH - 20;
    cairo_save(cr);
    cairo_rectangle(cr, bx, by, bw, bh);
    // The second row of tiles ends about 424 below the top of this 400-high strip, so the clip
    // keeps it off the rows of pieces underneath.
    cairo_clip(cr);
    // The catalogue has no picture of this name, so the caller must add it to the map; without it
    // the plain ground colour shows.
    if (const Canvas* g = get("background_preview")) {
      cairo_set_source_surface(cr, g->surface(), bx, by);
      cairo_paint(cr);
    }
    struct Laid {
      int pic, cx, cy, turns;
      const char* frame;
    };
    const Laid laid[] = {{20, 0, 0, 0, nullptr}, {24, 1, 0, 1, nullptr}, {12, 2, 0, 0, "red"},   {9, 3, 0, 2, nullptr},
                         {14, 0, 1, 1, nullptr}, {10, 1, 1, 0, nullptr}, {3, 2, 1, 2, nullptr},  {1, 3, 1, 0, "blue"},
                         {19, 4, 0, 0, nullptr}, {35, 5, 1, 0, nullptr}, {30, 4, 1, 0, nullptr}, {17, 5, 0, 1, nullptr},
                         {7, 6, 0, 0, nullptr},  {13, 6, 1, 2, nullptr}};
    for (const Laid& l : laid) {
      const Canvas* t = get("tile" + std::to_string(l.pic));
      if (!t) continue;
      // Tiles are 512 wide but laid 522 apart, which leaves a gap of 10 units, about 4 pixels on
      // the sheet.
      const double px = bx + 20 + l.cx * 522 * k, py = by + 20 + l.cy * 522 * k;
      cairo_save(cr);
      // Cairo applies these steps to the picture from last to first: move its centre to the
      // origin, scale, turn, then move it to its cell. Without the shift by 256 the tile would
      // swing around its corner. Positive angles turn clockwise because y points down.
      cairo_translate(cr, px + 256 * k, py + 256 * k);
      cairo_rotate(cr, l.turns * PI / 2);
      cairo_scale(cr, k, k);
      cairo_translate(cr, -256, -256);
      cairo_set_source_surface(cr, t->surface(), 0, 0);
      cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
      cairo_paint(cr);
      // Drawn under the same transform, so the frame turns with its tile.
      if (l.frame) {
        if (const Canvas* f = get(std::string(l.frame) + "_frame")) {
          cairo_set_source_surface(cr, f->surface(), 0, 0);
          cairo_paint(cr);
        }
      }
      cairo_restore(cr);
    }
    // The piece is 112 units wide, so taking off 56 centres it on the point (256, 256) of the tile
    // in column 2. This and the next line add tile positions directly, which works because both
    // tiles lie unturned.
    if (const Canvas* p = get("red_follower")) place(cr, *p, bx + 20 + (2 * 522 + 256 - 56) * k, by + 20 + (256 - 56) * k, 112 * k);
    if (const Canvas* p = get("blue_farmer")) place(cr, *p, bx + 20 + (3 * 522 + 113 - 56) * k, by + 20 + (522 + 142 - 56) * k, 112 * k);
    cairo_restore(cr);
  }
  double y = tilesH + boardH + 20;
  double x = 12;
  for (const auto& pc : pal::PLAYER_COLOURS) {
    const std::string c(pc.name);
    if (const Canvas* p = get(c + "_follower")) place(cr, *p, x, y, 80);
    if (const Canvas* p = get(c + "_farmer")) place(cr, *p, x + 84, y, 80);
    x += 176;
  }
  if (const Canvas* p = get("follower_marker")) place(cr, *p, x, y + 6, 70);
  if (const Canvas* p = get("farmer_marker")) place(cr, *p, x + 78, y + 6, 70);
  if (const Canvas* p = get("rotate")) place(cr, *p, x + 156, y + 6, 70);
  // A tile with a frame, a farmer and a tractor, at about the size a player
  // sees them on the board.
  y += 96;
  x = 12;
  // Row 0 belongs to tile1, the tile drawn below. Its featLoc[1] and quadLoc[0] are read without a
  // check, so a different row must have both filled.
  const TileRow& row = tilesInit()[0];
  for (const auto& pc : pal::PLAYER_COLOURS) {
    const std::string c(pc.name);
    const double s = 180, k = s / 512;
    if (const Canvas* t = get("tile1")) place(cr, *t, x, y, s);
    if (const Canvas* f = get(c + "_frame")) place(cr, *f, x, y, s);
    if (const Canvas* p = get(c + "_follower")) place(cr, *p, x + row.featLoc[1]->x * k - 56 * k, y + row.featLoc[1]->y * k - 56 * k, 112 * k);
    if (const Canvas* p = get(c + "_farmer")) place(cr, *p, x + row.quadLoc[0]->x * k - 56 * k, y + row.quadLoc[0]->y * k - 56 * k, 112 * k);
    x += 196;
  }
  if (const Canvas* f = get("blue_field")) {
    place(cr, *f, x, y, 180);
    // The field is shown 180 wide, so its tile box is scaled by 180 / FIELD_SIZE to match.
    if (const Canvas* t = get("tile20")) place(cr, *t, x + FIELD_TILE_X * 180.0 / FIELD_SIZE, y + FIELD_TILE_Y * 180.0 / FIELD_SIZE, FIELD_TILE_SIZE * 180.0 / FIELD_SIZE);
  }
  y += 200;
  x = 12;
  for (const char* name : {"ok_btn_up", "ok_btn_down", "cancel_btn_up", "cancel_btn_down", "exit_up", "settings_up", "bag_up", "chat_up", "bug_up", "fit_up", "hint_up", "checked", "unchecked"}) {
    if (const Canvas* p = get(name)) place(cr, *p, x, y, 110);
    x += 118;
  }
  y += 130;
  x = 12;
  for (const char* name : {"button_up", "button_over", "button_down", "lang_button_up"}) {
    if (const Canvas* p = get(name)) place(cr, *p, x, y, 200);
    x += 210;
  }
  for (const char* name : {"seat_avatar_red", "level_medium", "player_panel_blue"}) {
    // x runs on from the buttons, which end at 12 + 4 * 210 = 852, so these share their row.
    if (const Canvas* p = get(name)) place(cr, *p, x, y - 20, 150);
    x += 160;
  }
  sheet.savePng(path);
}

// Uses the same grid as the contact sheet, so a tile's feature map is found at the same place on
// both. It needs no finished pictures, as the maps are computed here from the layouts.
void writeFeatureMapSheet(const std::string& path) {
  const double cell = 236, tileSize = 224;
  const int cols = 7;
  Canvas sheet(static_cast<int>(cols * cell + 24), static_cast<int>(5 * (cell + 24) + 24));
  cairo_t* cr = sheet.cr();
  setColour(cr, Colour::hex(0xFFFFFF));
  cairo_paint(cr);
  for (int pic = 1; pic <= TILE_KINDS; ++pic) {
    const int i = pic - 1;
    const TileLayout& layout = allTileLayouts()[static_cast<std::size_t>(i)];
    const auto colours = featureMapColours(paintFeatureMap(layout));
    Canvas m(FeatureMap::SIZE, FeatureMap::SIZE);
    // Cairo requires a flush before its pixels are written directly and markDirty afterwards;
    // otherwise it may go on using stale contents.
    m.flush();
    for (int row = 0; row < FeatureMap::SIZE; ++row) {
      // Copied row by row because the canvas's stride may be longer than the row's pixels. The
      // bytes go over unchanged, so the colours must already be 4-byte pixels in the canvas's
      // format.
      std::memcpy(m.data() + static_cast<std::ptrdiff_t>(row) * m.stride(), &colours[static_cast<std::size_t>(row) * FeatureMap::SIZE],
                  FeatureMap::SIZE * 4);
    }
    m.markDirty();
    const double x = 12 + (i % cols) * cell, y = 12 + (i / cols) * (cell + 24);
    place(cr, m, x, y + 20, tileSize);
    // The scale uses 512, not FeatureMap::SIZE, because the places are given in tile units
    // whatever the size of the map.
    markPlaces(cr, layout.row, x, y + 20, tileSize / 512.0);
    label(cr, x + 2, y + 16, "tile" + std::to_string(pic));
  }
  sheet.savePng(path);
}

}  // namespace tessaland::art
