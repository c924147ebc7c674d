/*
 * Fills a scrolling grid with one cell per picture from a parsed JSON reply. setData first
 * collects and sorts the usable entries, then discards the old cells and builds new ones, so
 * nothing is updated in place. The grid's content and cells_ hold the same cells in the same order
 * and must be emptied and filled together.
 */
#include "app/table/BagTiles.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <utility>

#include "app/table/BagTileItemRenderer.h"
#include "app/widgets/ScrollContainer.h"
#include "core/protocol/CommandNames.h"
#include "core/session/commands/FieldReader.h"
#include "core/text/Texts.h"

namespace tessaland {

namespace {

// A positive picture number written in full, or 0.
int picOf(const std::string& key) {
  int pic = 0;
  // The end check refuses keys with trailing characters: "12a" parses as 12 but stops early, and
  // so yields 0.
  const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), pic);
  if (ec != std::errc{} || end != key.data() + key.size() || pic <= 0) return 0;
  return pic;
}

}  // namespace

BagTiles::BagTiles(App& app, std::function<void()> onClose) : TableDialogFrame(app, "BagTiles") {
  addHeading(Texts::inst().get(TITLE), HEADING_Y, HEADING_WIDTH);
  grid_ = std::make_shared<ScrollContainer>(GRID_WIDTH, GRID_HEIGHT, "grid");
  grid_->setPosition(GRID_X, GRID_Y);
  addChild(grid_);
  addCloseButton(CLOSE_SIZE, std::move(onClose));
}

void BagTiles::setData(const nlohmann::json& bagTiles) {
  if (!bagTiles.is_object()) return;
  std::vector<std::pair<int, int>> entries;
  for (const auto& [key, entry] : bagTiles.items()) {
    const int pic = picOf(key);
    if (pic == 0 || !entry.is_object()) continue;
    entries.emplace_back(pic, protocol::lenient(entry).integer(fld::NOW));
  }
  // The map's own order is by text ("10" before "2").
  std::sort(entries.begin(), entries.end());

  grid_->content().removeChildren();
  cells_.clear();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    auto cell = std::make_shared<BagTileItemRenderer>(app_, entries[i].first, entries[i].second);
    // Cells run down a column before the next one starts: index 7 gives column 7 / 5 = 1 and row 7
    // % 5 = 2.
    const auto column = static_cast<double>(i / ROWS);
    const auto row = static_cast<double>(i % ROWS);
    cell->setPosition(column * BagTileItemRenderer::WIDTH, row * (BagTileItemRenderer::HEIGHT + ROW_GAP));
    grid_->content().addChild(cell);
    cells_.push_back(std::move(cell));
  }
  // A grid narrower than the view stands in its middle.
  const auto columns = static_cast<double>((entries.size() + ROWS - 1) / ROWS);
  // Twelve entries round up to 3 columns, 477.72 wide, so the content starts at 381.14. Eight
  // columns are wider than the view and start at 0.
  grid_->content().x = std::max(0.0, (GRID_WIDTH - columns * BagTileItemRenderer::WIDTH) / 2);
  grid_->setScroll(0);
}

}  // namespace tessaland
