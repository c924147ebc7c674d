/*
 * Adds controls and a points table to the game-over dialog, and a button on the table that reopens
 * the dialog. attach() comes first: it keeps a pointer to the panel and a copy of the outcomes,
 * which showKinds() needs later. showBoard() and showRanking() swap the dialog and the ranking
 * button, so that one shows while the other is hidden. The panel is borrowed, so stop() or another
 * attach() must come before it goes away.
 */
#include "app/table/GameOverComforts.h"

#include <algorithm>
#include <utility>

#include "app/display/Rect.h"
#include "app/platform/App.h"
#include "core/session/commands/FieldReader.h"
#include "app/table/GameOverPanel.h"
#include "app/table/GameTableView.h"
#include "app/widgets/Button.h"
#include "app/widgets/Label.h"
#include "core/protocol/CommandNames.h"
#include "core/session/SinglePlayerController.h"
#include "core/text/Texts.h"

namespace tessaland {


namespace {

std::shared_ptr<Label> inkLabel(const std::string& name, const std::string& text, double size, HAlign align,
                                double width) {
  TextStyle style;
  style.size = size;
  style.bold = true;
  style.color = TableDialogFrame::INK;
  style.align = align;
  auto label = std::make_shared<Label>(text, style, width, 0, name);
  // A long name or translated heading shrinks to the given width instead of running into the next
  // column.
  label->setShrinkToFit(true);
  label->touchable = false;
  return label;
}

}  // namespace

// The caller still has to place the button and set its onPress.
std::shared_ptr<Button> paperButton(const std::string& name, const std::string& text, double width, double height,
                                    double textSize) {
  auto face = std::make_shared<Rect>(width, height, Color::rgb(0xE8D3A0), "face");
  face->outlineWidth = 5;
  face->outline = TableDialogFrame::INK;
  auto button = std::make_shared<Button>(face, nullptr, nullptr, name);
  TextStyle style;
  style.size = textSize;
  style.bold = true;
  style.color = TableDialogFrame::INK;
  style.align = HAlign::Center;
  button->setLabelStyle(style);
  button->setButtonLabel(text);
  return button;
}

GameOverComforts::GameOverComforts(GameTableView& table) : table_(table) {}

GameOverComforts::~GameOverComforts() { stop(); }

void GameOverComforts::stop() {
  // The table holds the button as a child too, so letting go of the pointer alone would leave it
  // on the screen.
  if (ranking_) ranking_->removeFromParent();
  ranking_.reset();
  panel_ = nullptr;
  outcomes_ = nullptr;
}

void GameOverComforts::attach(GameOverPanel& panel, const nlohmann::json& outcomes) {
  panel_ = &panel;
  outcomes_ = outcomes;
  const Texts& texts = Texts::inst();
  auto board = paperButton(BOARD_BUTTON, texts.get(BOARD_TEXT), BUTTON_WIDTH, BUTTON_HEIGHT, BUTTON_TEXT_SIZE);
  board->setPosition(BOARD_X, BUTTON_Y);
  board->onPress = [this] { showBoard(); };
  panel.addChild(board);
  // Null parameters mean that the game cannot be set up again from here, so the button is not
  // offered at all.
  if (!playAgainParameters().is_null()) {
    auto again =
        paperButton(PLAY_AGAIN_BUTTON, texts.get(PLAY_AGAIN_TEXT), BUTTON_WIDTH, BUTTON_HEIGHT, BUTTON_TEXT_SIZE);
    again->setPosition(PLAY_AGAIN_X, BUTTON_Y);
    again->onPress = [this] { playAgain(); };
    panel.addChild(again);
  }

  // On the table, where OK was: brings the ranking back.
  if (ranking_) ranking_->removeFromParent();
  // Dropped before layOut(), which copies the visibility of the button it replaces; the new one
  // therefore starts hidden, as the dialog is what shows first.
  ranking_.reset();
  layOut();
}

void GameOverComforts::showKinds() {
  // The name lookup makes a second call harmless, and at least one ranking line is needed to place
  // the table under.
  if (!panel_ || panel_->findByName(KINDS_NAME) || panel_->lines().empty()) return;
  const TableState& state = table_.state();
  // Only a tally of the whole game: a part of it would not add up.
  if (!state.scoreKindsWhole || !outcomes_.is_array() || outcomes_.empty()) return;
  for (const auto& entry : outcomes_) {
    const protocol::FieldReader f = protocol::lenient(entry);
    // One mismatch drops the table for everybody: a score of 57 whose kinds add up to 55 is
    // enough.
    if (!entry.is_object() || state.scoreKinds.total(f.integer(fld::PLAYER_ID)) != f.integer(fld::SCORE)) return;
  }
  const Texts& texts = Texts::inst();
  GameOverPanel& panel = *panel_;
  const Label& last = *panel.lines().back();
  // Measured in the panel's own coordinates, since the table becomes a child of the panel.
  const RectF below = last.bounds(&panel);
  auto kinds = std::make_shared<Container>(KINDS_NAME);
  const double top = below.bottom() + 3 * ROW_GAP;
  kinds->setPosition(TABLE_X, top);
  // Smaller with many players, so that the table ends above the buttons.
  const double rows = static_cast<double>(outcomes_.size()) + 1;
  // The room between top and the buttons, shared among the rows including the heading, less each
  // row's gap. With top at 800 and six players, 248 / 7 - 6 is about 29.4; divided by 52 that
  // makes k about 0.57 and the cells about 22.6. Three players would give 1.08, which is held at
  // 1.
  const double fit = (BUTTON_Y - 2 * ROW_GAP - top) / rows - ROW_GAP;
  const double k = std::clamp(fit / (CELL_SIZE * LINE_HEIGHT), 0.5, 1.0);
  const double headerSize = HEADER_SIZE * k;
  const double cellSize = CELL_SIZE * k;
  double y = 0;
  double x = NAME_WIDTH;
  for (const char* kind : KIND_TEXTS) {
    auto head = inkLabel("kindHeading", texts.get(kind), headerSize, HAlign::Center, KIND_WIDTH);
    head->setPosition(x, y);
    kinds->addChild(head);
    x += KIND_WIDTH;
  }
  // The heading row advances by the cell size, not its own smaller size, because the fit above
  // counted it as a full row.
  y += cellSize * LINE_HEIGHT + ROW_GAP;
  for (const auto& entry : outcomes_) {
    const protocol::FieldReader f = protocol::lenient(entry);
    auto name = inkLabel("kindName", f.text(fld::PLAYER_USERNAME), cellSize, HAlign::Left, NAME_WIDTH);
    name->setPosition(0, y);
    kinds->addChild(name);
    x = NAME_WIDTH;
    // Numbers meet their headings by position alone, so of() has to yield them in the order of
    // KIND_TEXTS.
    for (int points : state.scoreKinds.of(f.integer(fld::PLAYER_ID))) {
      auto cell = inkLabel(KIND_CELL, std::to_string(points), cellSize, HAlign::Center, KIND_WIDTH);
      cell->setPosition(x, y);
      kinds->addChild(cell);
      x += KIND_WIDTH;
    }
    y += cellSize * LINE_HEIGHT + ROW_GAP;
  }
  panel.addChild(kinds);
}

void GameOverComforts::layOut() {
  // Without an attached dialog there is nothing to return to, so no button is made.
  if (!panel_) return;
  // Made anew at each size: its words are drawn for the button's height.
  const bool shown = ranking_ && ranking_->visible;
  if (ranking_) ranking_->removeFromParent();
  const double side = table_.okBtn->height() * table_.okBtn->scaleY;
  ranking_ = paperButton(RANKING_BUTTON, Texts::inst().get(RANKING_TEXT), side * 2.4, side * 0.7, side * 0.3);
  // The button is 2.4 sides wide, so 1.2 sides left of the middle centres it. With a side of 100
  // on a table 1000 by 700 it measures 240 by 70 and lies at 380, 620.
  ranking_->setPosition(std::floor(table_.W / 2.0 - side * 1.2), table_.H - side * 0.7 - 10);
  ranking_->visible = shown;
  ranking_->onPress = [this] { showRanking(); };
  table_.addChild(ranking_);
}

nlohmann::json GameOverComforts::playAgainParameters() const {
  const SinglePlayerController* session = table_.localServer();
  // Callers take null as the sign that no local game with seats is there to repeat.
  if (!session || !table_.isLocalGame() || session->players.empty()) return nullptr;
  nlohmann::json colours = nlohmann::json::array();
  nlohmann::json levels = nlohmann::json::array();
  nlohmann::json names = nlohmann::json::array();
  for (std::size_t seat = 0; seat < session->players.size(); ++seat) {
    const PlayerRecord& p = session->players[seat];
    colours.push_back(p.customData.color);
    names.push_back(p.nickname);
    // Levels are listed for robots only, in seat order: two people and two robots give four names
    // but two levels. A seat beyond the end of seatKinds is not taken for a robot, and a robot
    // without a level still adds an empty entry, so the later ones keep their order.
    if (seat < session->seatKinds.size() && session->seatKinds[seat] == SeatKind::ROBOT) {
      levels.push_back(p.customData.robotLevel.value_or(""));
    }
  }
  nlohmann::json params = {
      {ScreenParams::NUM_PLAYERS, session->players.size()},
      {ScreenParams::PLAYER_COLORS, colours},
      {ScreenParams::GAME_TYPE, session->gameType.empty() ? GameSession::GAME_TYPE_STANDARD : session->gameType},
      {ScreenParams::LEVELS, levels},
      {ScreenParams::NAMES, names},
  };
  // Just one of the two mode keys is set; the other is left out rather than set to false.
  params[session->isPassToPlayer ? ScreenParams::IS_PASS_TO_PLAYER : ScreenParams::IS_SINGLE_PLAYER] = true;
  return params;
}

void GameOverComforts::playAgain() {
  // Gathered by value before leaving, because they are read from the session of the table that is
  // about to be left.
  nlohmann::json params = playAgainParameters();
  if (params.is_null() || table_.destroyed) return;
  table_.leaveTable(viewClass<GameTableView>(), std::move(params));
}

void GameOverComforts::showBoard() {
  if (!panel_) return;
  // Only hidden, not removed, so the ranking and the points table are still there when
  // showRanking() brings it back.
  panel_->hide();
  if (ranking_) ranking_->visible = true;
}

void GameOverComforts::showRanking() {
  if (!panel_) return;
  panel_->show();
  if (ranking_) ranking_->visible = false;
}

}  // namespace tessaland
