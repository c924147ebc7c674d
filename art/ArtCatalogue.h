#pragma once
// Every picture the app loads: its name (the app's vocabulary), its size, the
// painter that makes it and, for pictures that frame words or other
// pictures, the named boxes where those go. The generator writes them all
// and a manifest that lists them.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "art/Canvas.h"

namespace tessaland::art {

struct NamedBox {
  std::string name;
  int x = 0, y = 0, w = 0, h = 0;
};

struct PictureEntry {
  std::string name;
  std::string group;  // "tile", "piece", "table" or "menu"
  int width = 0;
  int height = 0;
  std::function<Canvas()> paint;
  std::vector<NamedBox> boxes;

  std::string file() const { return name + ".png"; }
};

const std::vector<PictureEntry>& pictureCatalogue();

// The manifest: {"pictures": [{"name", "file", "width", "height", "group",
// and "boxes": {box name: [x, y, w, h]} where there are any}]}.
nlohmann::json manifestOf(const std::vector<PictureEntry>& catalogue);

// Paints every picture into `dir` (made if missing) and writes
// manifest.json last, so a manifest only exists beside a complete set.
// Paints on `threads` threads; throws on the first failure. Each painted
// picture is handed to `keep`, when given, one at a time, before it is
// dropped.
void writePictures(const std::string& dir, unsigned threads,
                   const std::function<void(const PictureEntry&, const Canvas&)>& keep = {});

// A contact sheet of the tiles (with their piece places marked), the pieces
// in every colour and the table's buttons, from painted pictures by name.
void writeContactSheet(const std::string& path, const std::map<std::string, const Canvas*>& pictures);
// The same grid of tiles showing their feature maps.
void writeFeatureMapSheet(const std::string& path);

}  // namespace tessaland::art
