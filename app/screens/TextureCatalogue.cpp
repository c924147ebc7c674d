/*
 * Names the pictures to load ahead and drives the texture cache with them. Two lists, each built
 * on first use and then kept, feed the rest: prefetch starts the reading, init finishes it, and
 * ready checks the table's list alone. releaseMenuArt later drops the part of the menu art that
 * the table does not need.
 */
#include "app/screens/TextureCatalogue.h"

#include <array>

#include "core/model/TileCatalogue.h"

namespace tessaland {

namespace {

// The colour pictures come in this order wherever the catalogue lists them.
constexpr std::array<const char*, 5> COLOURS{"blue", "red", "green", "yellow", "purple"};

// Gives 40 names plus one for each tile kind. Only the marker, the frames and the tiles ask for
// mipmaps.
std::vector<TextureCatalogue::Entry> makeEntries() {
  std::vector<TextureCatalogue::Entry> out;
  const auto add = [&](std::string name, bool mipmaps = false) { out.push_back({std::move(name), mipmaps}); };
  add("background");
  add("paper_bg");
  // The board's 512 pictures (the place marker, the frames, the tile art)
  // are drawn at every zoom down to 0.1: they get their smaller levels.
  add("marker", true);
  for (const char* c : COLOURS) {
    add(std::string(c) + "_follower");
    add(std::string(c) + "_farmer");
  }
  add("farmer_marker");
  add("follower_marker");
  add("rotate");
  add("points_badge");
  for (const char* c : COLOURS) add(std::string(c) + "_frame", true);
  for (const char* c : COLOURS) add(std::string(c) + "_field");
  for (const char* n : {"ok_btn_up", "ok_btn_down", "cancel_btn_up", "cancel_btn_down", "chat_up", "bag_up", "bug_up",
                        "exit_up", "settings_up", "paper_hline", "checked", "unchecked", "list_bg"}) {
    add(n);
  }
  // Tile pictures are numbered from 1, so TILE_KINDS itself is included.
  for (int pic = 1; pic <= TILE_KINDS; ++pic) add("tile" + std::to_string(pic), true);
  return out;
}

// "logo" style single pictures do not go through here: a base such as "back_btn" becomes
// back_btn_up, back_btn_down and back_btn_over.
void addButton(std::vector<TextureCatalogue::Entry>& out, const std::string& base) {
  for (const char* state : {"_up", "_down", "_over"}) out.push_back({base + state});
}

// The intro screen's art.
std::vector<TextureCatalogue::Entry> introEntries() {
  std::vector<TextureCatalogue::Entry> out{{"intro_bg"}, {"logo"}};
  for (const char* b : {"button", "lang_button", "back_btn", "close_btn"}) addButton(out, b);
  return out;
}

std::vector<TextureCatalogue::Entry> makeMenuEntries() {
  // The alerts, made at the first screen switch, right after the splash's own art.
  std::vector<TextureCatalogue::Entry> out{{"menu_panel"}};
  addButton(out, "small_button");
  out.push_back({"input_bg"});
  // The temporary list lives until the loop ends, so its entries can be moved out.
  for (auto& e : introEntries()) out.push_back(std::move(e));
  return out;
}

}  // namespace

const std::vector<TextureCatalogue::Entry>& TextureCatalogue::entries() {
  static const std::vector<Entry> all = makeEntries();
  return all;
}

const std::vector<TextureCatalogue::Entry>& TextureCatalogue::menuEntries() {
  static const std::vector<Entry> all = makeMenuEntries();
  return all;
}

void TextureCatalogue::prefetch(TextureCache& textures) {
  textures.prefetch(menuEntries());
  textures.prefetch(entries());
}

std::size_t TextureCatalogue::init(TextureCache& textures) {
  std::size_t loaded = 0;
  for (const Entry& e : entries()) {
    // Skipped pictures are not counted, so a second call with all of them still cached returns 0.
    if (textures.has(e.name)) continue;
    textures.get(e.name, e.mipmaps);
    ++loaded;
  }
  for (const Entry& e : menuEntries()) {
    // Takes only what a prefetch has under way; menu art that nobody asked for is not loaded here.
    if (textures.readingAhead(e.name)) textures.get(e.name, e.mipmaps);
  }
  return loaded;
}

const std::vector<std::string>& TextureCatalogue::menuArtOffTable() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out{"splash_bg"};
    // Built from introEntries, so a picture added to the intro is released too, while menu_panel,
    // small_button and input_bg stay out.
    for (const Entry& e : introEntries()) out.push_back(e.name);
    return out;
  }();
  return names;
}

// None of these names is in entries(), so the release leaves what ready() checks untouched.
void TextureCatalogue::releaseMenuArt(TextureCache& textures) {
  for (const std::string& name : menuArtOffTable()) textures.release(name);
}

bool TextureCatalogue::ready(const TextureCache& textures) {
  for (const Entry& e : entries()) {
    if (!textures.has(e.name)) return false;
  }
  return true;
}

}  // namespace tessaland
