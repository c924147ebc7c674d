#pragma once
// The final ranking, shown once the game is over: one line per player in
// ranking order, "#1 - Player 2 (57)", each place a size smaller than the
// one before and the winner's line underlined, with an exit button that
// leaves the table. A new panel is made for every game_over.

#include <functional>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/table/TableDialogFrame.h"

namespace tessaland {

class Button;
class Image;

class GameOverPanel : public TableDialogFrame {
 public:
  static constexpr const char* TITLE = "GAME OVER";
  static constexpr const char* LINE_NAME = "rankLine";
  static constexpr const char* SEPARATOR = "paper_hline";
  static constexpr const char* EXIT_PICTURE = "exit_up";
  static constexpr const char* EXIT_BUTTON = "exitButton";
  static constexpr double PAPER_WIDTH_SHARE = 0.8;
  static constexpr double PAPER_HEIGHT_SHARE = 0.9;
  static constexpr double HEADING_Y = 180;
  static constexpr double COLUMN_X = 450;
  static constexpr double COLUMN_Y = 400;
  static constexpr double COLUMN_WIDTH = WIDTH - 2 * COLUMN_X;
  static constexpr double FIRST_LINE_SIZE = 62;
  static constexpr double LINE_SIZE_STEP = 8;
  // Only a list longer than any game's could reach it.
  static constexpr double MIN_LINE_SIZE = 14;
  static constexpr double LINE_GAP = 12;
  static constexpr double EXIT_SIZE = 128;
  static constexpr double EXIT_X = 1300;
  static constexpr double EXIT_Y = 1000;

  // outcomesList: the game_over entries {playerID, playerUsername, score}
  // in ranking order. onExit runs when the exit button is released, after
  // the panel has hidden itself.
  GameOverPanel(App& app, const nlohmann::json& outcomesList, int localPlayerId, std::function<void()> onExit);

  std::string typeName() const override { return "GameOverPanel"; }

  // "winner" when the local player ranks first, else "loser", at full volume.
  void playEndSound() const;

  // "#" place " - " name " (" points ")".
  static std::string rankText(int place, const std::string& name, int points);
  static double lineSize(int place);

  bool localPlayerWon() const { return localWon_; }
  const std::vector<std::shared_ptr<Label>>& lines() const { return lines_; }
  Image* separator() const { return separator_.get(); }
  Button& exitButton() const { return *exit_; }

 private:
  std::vector<std::shared_ptr<Label>> lines_;
  std::shared_ptr<Image> separator_;
  std::shared_ptr<Button> exit_;
  bool localWon_ = false;
};

}  // namespace tessaland
