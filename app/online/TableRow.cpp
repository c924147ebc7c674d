/*
 * Builds a card once from a table record, looking up its texts at that moment, so a changed table
 * or language needs a new row. Positions are fixed offsets from the card's corner, which keeps
 * cards with different seat counts aligned. The row sets no press handler; its owner reaches the
 * button through button().
 */
#include "app/online/TableRow.h"

#include "app/online/OnlineTexts.h"
#include "app/screens/MenuArt.h"
#include "core/text/Texts.h"
#include "app/widgets/Button.h"
#include "app/widgets/Label.h"

namespace tessaland {

namespace {

constexpr double PAD = 34;
constexpr double LINE_H = 38;
constexpr double SEATS_TOP = 104;
// The server seats at most five.
constexpr int MAX_SEAT_LINES = 5;

}  // namespace

std::string TableRow::seatLine(const TableRecord& table, int seat) {
  const Texts& texts = Texts::inst();
  // Seats count from 1 and names from 0. With two names, seat 3 gives index 2, which is past the
  // end and reads as waiting.
  const auto index = static_cast<std::size_t>(seat - 1);
  const std::string who =
      index < table.participantUsernames.size() ? table.participantUsernames[index] : texts.get(OnlineTexts::WAITING);
  return texts.get(OnlineTexts::PLAYER) + " " + std::to_string(seat) + ": " + who;
}

TableRow::TableRow(TextureCache& textures, const TableRecord& table, Action action) : table_(table) {
  name = "table_row";
  auto card = MenuArt::picture(textures, "menu_panel", WIDTH, HEIGHT, "card");
  // The backing picture takes no touches itself.
  card->touchable = false;
  addChild(card);

  const Texts& texts = Texts::inst();
  title_ = MenuArt::label("title_txt", MenuArt::textStyle(28, MenuArt::TITLE_INK, true, HAlign::Center), PAD, 44,
                          WIDTH - 2 * PAD, 44);
  title_->setText(table.creatorUsername + " - " + texts.get(OnlineTexts::GAME));
  addChild(title_);

  // A maxPlayers of 0 gives no seat lines, and a larger value than the limit is cut so that the
  // lines stay above the numbers.
  const int shown = std::min(table.maxPlayers, MAX_SEAT_LINES);
  for (int k = 1; k <= shown; ++k) {
    // The style flag follows numPlayers, whereas the text follows the list of names; these are
    // separate fields of the record.
    auto line = MenuArt::label("seat_txt", MenuArt::textStyle(22, MenuArt::INK, k <= table.numPlayers), PAD + 10,
                               SEATS_TOP + (k - 1) * LINE_H, WIDTH - 2 * PAD - 60, LINE_H);
    line->setText(seatLine(table, k));
    seats_.push_back(line);
    addChild(line);
  }

  if (table.hasPassword) {
    padlock_ = MenuArt::picture(textures, "padlock", 44, 44, "padlock");
    // This is x = 380 - 34 - 44 = 302, just right of the seat lines, which end at 44 + 252 = 296.
    padlock_->setPosition(WIDTH - PAD - 44, SEATS_TOP);
    addChild(padlock_);
  }

  // Reserves room for all five seat lines however many are shown: 104 + 5 * 38 + 8 = 302. The
  // three number lines then end at 380, above the button at 398.
  const double numbersTop = SEATS_TOP + MAX_SEAT_LINES * LINE_H + 8;
  const std::string numbers[] = {
      texts.get(OnlineTexts::NUM_TILES) + ": " + std::to_string(table.numTiles),
      texts.get(OnlineTexts::NUM_FARMERS) + ": " + std::to_string(table.numFarmers) + "   " +
          texts.get(OnlineTexts::NUM_TRACTORS) + ": " + std::to_string(table.numTractors),
      std::to_string(table.timeToThink) + " s",
  };
  for (std::size_t i = 0; i < std::size(numbers); ++i) {
    auto line = MenuArt::label("numbers_txt", MenuArt::textStyle(18, MenuArt::INK, false), PAD + 10,
                               numbersTop + static_cast<double>(i) * 26, WIDTH - 2 * PAD - 10, 26);
    line->setText(numbers[i]);
    addChild(line);
  }

  // With Action::None button_ stays null, so callers must test button() before using it.
  if (action != Action::None) {
    const bool rejoin = action == Action::Rejoin;
    // At scale 0.8 the button measures 208 by 72, hence x = 86 and y = 398. Its node name tells
    // the two actions apart.
    button_ = MenuArt::button(textures, MenuArt::ButtonKind::Small, rejoin ? REJOIN_NAME : JOIN_NAME,
                              (WIDTH - 260 * 0.8) / 2, HEIGHT - 90 * 0.8 - 30, 0.8);
    button_->setButtonLabel(texts.get(rejoin ? OnlineTexts::REJOIN : OnlineTexts::JOIN));
    addChild(button_);
  }
}

std::vector<std::string> TableRow::seatLines() const {
  std::vector<std::string> out;
  // Reads the labels back, so the result is what the card shows and not a fresh lookup.
  for (const auto& l : seats_) out.push_back(l->text());
  return out;
}

std::string TableRow::title() const { return title_->text(); }

}  // namespace tessaland
