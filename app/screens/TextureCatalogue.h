#pragma once
// The pictures the game table draws, made into textures once, at start: the
// table never waits for a picture, and the tile art gets its mip levels (a
// zoomed-out board stays sharp) on its first and only load.
//
// The splash reads them ahead on helper threads together with the menu art
// the alerts and the intro screen show, and makes their textures between its
// frames, so that its half second hides the work and the intro opens at once.

#include <string>
#include <vector>

#include "app/display/TextureCache.h"

namespace tessaland {

struct TextureCatalogue {
  using Entry = TextureCache::Request;

  // Every picture, in the order it is read.
  static const std::vector<Entry>& entries();
  // The menu art of the alerts and of the intro screen, which the splash
  // reads ahead before the catalogue.
  static const std::vector<Entry>& menuEntries();

  // Starts reading the menu art and then the catalogue ahead.
  static void prefetch(TextureCache& textures);
  // Loads every picture not yet in the cache, waiting for those still being
  // read ahead, and then the menu art read ahead but not yet made (so that
  // nothing read stays waiting in memory); the number of catalogue pictures
  // loaded by this call.
  static std::size_t init(TextureCache& textures);
  // The splash's and the intro's art, released while a game is played and
  // made again from the files when the menus return; the alerts' art stays,
  // as alerts show at the table too.
  static const std::vector<std::string>& menuArtOffTable();
  static void releaseMenuArt(TextureCache& textures);
  // Whether every picture of the catalogue is in the cache.
  static bool ready(const TextureCache& textures);
};

}  // namespace tessaland
