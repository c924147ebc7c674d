/*
 * Finds the font files once, when the library is built, and opens them later on demand. The
 * constructor fills one path per face and weight; openExact turns a path and a pixel size into a
 * cached font. font() adds fallbacks on top of it, while missingGlyphs and faceFor use it to judge
 * coverage. A global pointer names the library in use without owning it.
 */
#include "app/display/FontLibrary.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <unordered_map>

#include "app/display/Utf8.h"

namespace tessaland {

namespace {

FontLibrary* activeLibrary = nullptr;

// Glyph coverage does not depend on the size; any size answers it.
constexpr int PROBE_SIZE = 16;

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// File stems accepted for each slot (face × weight), in order of preference.
const std::array<std::vector<std::string>, 4> STEMS = {{
    {"comicneue-regular", "comicneue_regular", "comicneue"},
    {"comicneue-bold", "comicneue_bold"},
    {"comfortaa-regular", "comfortaa_regular", "comfortaa"},
    {"comfortaa-bold", "comfortaa_bold"},
}};

bool isSpaceOrControl(char32_t cp) { return cp <= 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0) || cp == 0xA0; }

}  // namespace

std::vector<std::filesystem::path> FontLibrary::defaultRoots(const std::filesystem::path& extraFirst) {
  std::vector<std::filesystem::path> roots;
  if (!extraFirst.empty()) roots.push_back(extraFirst / "fonts");
  roots.emplace_back("/usr/share/fonts");
  roots.emplace_back("/usr/local/share/fonts");
  if (const char* home = std::getenv("HOME")) {
    roots.push_back(std::filesystem::path(home) / ".local/share/fonts");
    roots.push_back(std::filesystem::path(home) / ".fonts");
  }
  return roots;
}

FontLibrary* FontLibrary::active() { return activeLibrary; }
void FontLibrary::setActive(FontLibrary* library) { activeLibrary = library; }

FontLibrary::FontLibrary(std::vector<std::filesystem::path> roots) {
  if (!TTF_WasInit()) {
    initedTtf_ = TTF_Init() == 0;
  }
  std::unordered_map<std::string, std::filesystem::path> found;
  for (const auto& root : roots) {
    std::error_code ec;
    if (!std::filesystem::is_directory(root, ec)) continue;
    // The error_code overloads report a failure instead of throwing; a failed step ends the walk
    // of this root, and the next root is still tried.
    for (std::filesystem::recursive_directory_iterator it(root, std::filesystem::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
      if (!it->is_regular_file(ec)) continue;
      const std::string ext = lower(it->path().extension().string());
      if (ext != ".ttf" && ext != ".otf") continue;
      // emplace keeps the first entry, so a stem seen in an earlier root wins over the same stem
      // in a later one.
      found.emplace(lower(it->path().stem().string()), it->path());
    }
  }
  // STEMS must follow the numbering of slot(): Comic Neue regular 0 and bold 1, Comfortaa regular
  // 2 and bold 3.
  for (std::size_t s = 0; s < STEMS.size(); ++s) {
    for (const auto& stem : STEMS[s]) {
      if (const auto it = found.find(stem); it != found.end()) {
        files_[s] = it->second;
        break;
      }
    }
  }
}

FontLibrary::~FontLibrary() {
  if (activeLibrary == this) activeLibrary = nullptr;
  // Fonts must be closed while SDL_ttf is still running, so the cache is emptied before TTF_Quit
  // and not left to the member destructors.
  fonts_.clear();
  if (initedTtf_) TTF_Quit();
}

const std::optional<std::filesystem::path>& FontLibrary::file(FontFace face, bool bold) const {
  return files_[slot(face, bold)];
}

TTF_Font* FontLibrary::openExact(FontFace face, bool bold, int pixelSize) {
  const Key key{face, bold, pixelSize};
  if (const auto it = fonts_.find(key); it != fonts_.end()) return it->second.get();
  const auto& path = files_[slot(face, bold)];
  if (!path) return nullptr;
  FontPtr f(TTF_OpenFont(path->string().c_str(), pixelSize));
  // A failed open is not cached, so the next call tries the file again.
  if (!f) return nullptr;
  TTF_Font* raw = f.get();
  fonts_.emplace(key, std::move(f));
  return raw;
}

TTF_Font* FontLibrary::font(FontFace face, bool bold, int pixelSize) {
  pixelSize = std::max(1, pixelSize);
  const FontFace other = face == FontFace::ComicNeue ? FontFace::Comfortaa : FontFace::ComicNeue;
  // The weight gives way before the face: a missing Comfortaa bold is tried as Comfortaa regular,
  // then Comic Neue bold, then Comic Neue regular.
  for (const auto& [f, b] : {std::pair{face, bold}, std::pair{face, !bold}, std::pair{other, bold}, std::pair{other, !bold}}) {
    if (TTF_Font* t = openExact(f, b, pixelSize)) return t;
  }
  return nullptr;
}

std::vector<char32_t> FontLibrary::missingGlyphs(FontFace face, bool bold, std::string_view utf8) {
  std::vector<char32_t> missing;
  TTF_Font* f = openExact(face, bold, PROBE_SIZE);
  for (const char32_t cp : utf8Decode(utf8)) {
    if (isSpaceOrControl(cp)) continue;
    // A repeated character is listed once per occurrence, so faceFor weighs how much of the text
    // is lost. Without a font, each visible character counts as missing.
    if (!f || !TTF_GlyphIsProvided32(f, static_cast<Uint32>(cp))) missing.push_back(cp);
  }
  return missing;
}

FontFace FontLibrary::faceFor(std::string_view utf8, bool bold) {
  if (!file(FontFace::ComicNeue, bold) && file(FontFace::Comfortaa, bold)) return FontFace::Comfortaa;
  const std::size_t comicMisses = missingGlyphs(FontFace::ComicNeue, bold, utf8).size();
  // From here on Comfortaa needs strictly fewer misses: 3 against 1 picks it, 2 against 2 stays
  // with Comic Neue.
  if (comicMisses == 0 || !file(FontFace::Comfortaa, bold)) return FontFace::ComicNeue;
  // Whichever face shows more of the text.
  return missingGlyphs(FontFace::Comfortaa, bold, utf8).size() < comicMisses ? FontFace::Comfortaa
                                                                             : FontFace::ComicNeue;
}

}  // namespace tessaland
