#pragma once
// What the game-over dialog offers beyond the ranking: below it, every
// player's points by kind of feature (the table's tally of the whole game's
// awards, once the end of the game's are in), a "Board" button that puts the dialog aside to look
// at the final board, with a button on the table that brings it back, and
// "Play again", a new local game with the same seats, names and levels.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tessaland {

class Button;
class Container;
class GameOverPanel;
class GameTableView;
class Label;

class GameOverComforts {
 public:
  static constexpr const char* BOARD_BUTTON = "board_btn";
  static constexpr const char* PLAY_AGAIN_BUTTON = "play_again_btn";
  static constexpr const char* RANKING_BUTTON = "ranking_btn";
  static constexpr const char* BOARD_TEXT = "Board";
  static constexpr const char* PLAY_AGAIN_TEXT = "Play again";
  static constexpr const char* RANKING_TEXT = "Ranking";
  static constexpr const char* KINDS_NAME = "kindsTable";
  static constexpr const char* KIND_CELL = "kindPoints";
  static constexpr std::array<const char*, 4> KIND_TEXTS{"Roads", "Fields", "Cloisters and windmills", "Farms"};
  // In the dialog's design units.
  static constexpr double TABLE_X = 300;
  static constexpr double NAME_WIDTH = 330;
  static constexpr double KIND_WIDTH = 245;
  static constexpr double HEADER_SIZE = 34;
  static constexpr double CELL_SIZE = 40;
  static constexpr double ROW_GAP = 6;
  // A row's height for its text size.
  static constexpr double LINE_HEIGHT = 1.3;
  static constexpr double BUTTON_WIDTH = 340;
  static constexpr double BUTTON_HEIGHT = 100;
  static constexpr double BUTTON_Y = 1060;
  static constexpr double BOARD_X = 300;
  static constexpr double PLAY_AGAIN_X = 700;
  static constexpr double BUTTON_TEXT_SIZE = 46;

  explicit GameOverComforts(GameTableView& table);
  ~GameOverComforts();
  GameOverComforts(const GameOverComforts&) = delete;
  GameOverComforts& operator=(const GameOverComforts&) = delete;

  // Fills the dialog just made for the ranking list.
  void attach(GameOverPanel& panel, const nlohmann::json& outcomesList);
  // Below the ranking, the points by kind, when the table tallied the whole
  // game and each player's kinds add up to the ranking's score; once.
  void showKinds();
  // The screen parameters of the same game anew; null when the table's game
  // is not a local one.
  nlohmann::json playAgainParameters() const;
  void playAgain();
  // The dialog aside, and back.
  void showBoard();
  void showRanking();
  Button* rankingButton() const { return ranking_.get(); }
  // Puts the table's ranking button where OK was, at the table's size.
  void layOut();
  void stop();

 private:
  GameTableView& table_;
  GameOverPanel* panel_ = nullptr;
  nlohmann::json outcomes_;
  std::shared_ptr<Button> ranking_;
};

// A plain button of the dialogs: a framed paper plank with a bold label.
std::shared_ptr<Button> paperButton(const std::string& name, const std::string& text, double width, double height,
                                    double textSize);

}  // namespace tessaland
