#pragma once
// The app's two type faces, read from the system's font folders: Comic Neue
// for every text, and Comfortaa for a text that holds a character Comic Neue
// has no glyph for (Cyrillic, mostly). A whole text switches face, never a
// single letter, so a line never mixes two styles.

#include <SDL_ttf.h>

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string_view>
#include <tuple>
#include <vector>

#include "app/display/SdlHandles.h"

namespace tessaland {

enum class FontFace { ComicNeue, Comfortaa };

class FontLibrary {
 public:
  // Looks for the face files below the roots (recursively), first root first.
  explicit FontLibrary(std::vector<std::filesystem::path> roots);
  // The system's and the user's font folders.
  FontLibrary() : FontLibrary(defaultRoots({})) {}
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // <extraFirst>/fonts when given, then the system's and the user's font folders.
  static std::vector<std::filesystem::path> defaultRoots(const std::filesystem::path& extraFirst = {});

  // The library text nodes measure and draw with. The app installs its own;
  // a library uninstalls itself when destroyed.
  static FontLibrary* active();
  static void setActive(FontLibrary* library);

  // The file of a face and weight, when one was found.
  const std::optional<std::filesystem::path>& file(FontFace face, bool bold) const;
  // The font at a size in pixels, opened on first use and kept; null when the
  // face is missing (the other face then stands in).
  TTF_Font* font(FontFace face, bool bold, int pixelSize);
  // Comic Neue unless it lacks a glyph for a character of `utf8` (white space
  // and control characters aside) and Comfortaa lacks fewer.
  FontFace faceFor(std::string_view utf8, bool bold);
  // The code points of `utf8` that `face` has no glyph for.
  std::vector<char32_t> missingGlyphs(FontFace face, bool bold, std::string_view utf8);

 private:
  using Key = std::tuple<FontFace, bool, int>;
  static std::size_t slot(FontFace face, bool bold) { return (face == FontFace::Comfortaa ? 2 : 0) + (bold ? 1 : 0); }
  TTF_Font* openExact(FontFace face, bool bold, int pixelSize);

  std::array<std::optional<std::filesystem::path>, 4> files_;
  std::map<Key, FontPtr> fonts_;
  bool initedTtf_ = false;
};

}  // namespace tessaland
