// tessaland-art: paints every picture of the game into a folder.
//
//   tessaland-art OUT_DIR [--sheet FILE] [--maps FILE] [--threads N]
//
// OUT_DIR receives one PNG per picture and manifest.json. --sheet also writes
// a contact sheet of the tiles, pieces and buttons; --maps one of the tiles'
// feature maps.

#include <cstdio>
#include <exception>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "art/ArtCatalogue.h"

int main(int argc, char** argv) {
  using namespace tessaland::art;
  std::string outDir, sheetPath, mapsPath;
  unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if ((a == "--sheet" || a == "--maps" || a == "--threads") && i + 1 < argc) {
      const std::string v = argv[++i];
      if (a == "--sheet") sheetPath = v;
      if (a == "--maps") mapsPath = v;
      if (a == "--threads") threads = static_cast<unsigned>(std::max(1, std::stoi(v)));
    } else if (outDir.empty() && !a.empty() && a[0] != '-') {
      outDir = a;
    } else {
      std::fprintf(stderr, "usage: %s OUT_DIR [--sheet FILE] [--maps FILE] [--threads N]\n", argv[0]);
      return 2;
    }
  }
  if (outDir.empty()) {
    std::fprintf(stderr, "usage: %s OUT_DIR [--sheet FILE] [--maps FILE] [--threads N]\n", argv[0]);
    return 2;
  }
  try {
    std::map<std::string, std::unique_ptr<Canvas>> kept;
    std::function<void(const PictureEntry&, const Canvas&)> keep;
    if (!sheetPath.empty()) {
      keep = [&kept](const PictureEntry& picture, const Canvas& c) {
        if (picture.name == "background") {
          // Only a corner of the ground goes on the sheet.
          auto corner = std::make_unique<Canvas>(1700, 420);
          cairo_set_source_surface(corner->cr(), c.surface(), 0, 0);
          cairo_paint(corner->cr());
          kept["background_preview"] = std::move(corner);
          return;
        }
        if (picture.width * picture.height > 1024 * 1024) return;
        auto copy = std::make_unique<Canvas>(c.width(), c.height());
        cairo_set_source_surface(copy->cr(), c.surface(), 0, 0);
        cairo_paint(copy->cr());
        kept[picture.name] = std::move(copy);
      };
    }
    writePictures(outDir, threads, keep);
    if (!sheetPath.empty()) {
      std::map<std::string, const Canvas*> byName;
      for (const auto& [name, c] : kept) byName[name] = c.get();
      writeContactSheet(sheetPath, byName);
    }
    if (!mapsPath.empty()) writeFeatureMapSheet(mapsPath);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tessaland-art: %s\n", e.what());
    return 1;
  }
  return 0;
}
