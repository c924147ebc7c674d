#pragma once
// The set-up screen of local games: solo against robots, or pass-to-player
// for people sharing the device. It takes seats, names and robot levels,
// remembers them for the next solo game, and starts a new game or resumes
// the saved one of its mode.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/platform/HookList.h"
#include "app/shell/BaseView.h"

namespace tessaland {

class Checkbox;
class SoloClass;

class SoloView final : public BaseView {
 public:
  static constexpr const char* QUALIFIED_NAME = "tessaland::SoloView";
  static constexpr double RESUME_DIMMED_ALPHA = 0.4;
  static constexpr double SEAT_AWAY_ALPHA = 0.4;
  static constexpr double SEAT_OFF_ALPHA = 0.5;

  // START and RESUME open the screen registered as ScreenRegistry::TABLE.
  // Without one the screen does all it does before opening the table and
  // then says that the table is missing.
  static constexpr const char* TABLE_MISSING_TITLE = "Tessaland";
  static constexpr const char* TABLE_MISSING_TEXT = "The game table is not in this build yet.";
  // START's question while a game of the mode is saved.
  static constexpr const char* REPLACE_TITLE = "Warning";
  static constexpr const char* REPLACE_TEXT = "Start a new game? The saved game will be lost.";

  std::string qualifiedName() const override { return QUALIFIED_NAME; }

  void onAddedToStage() override;
  void onRemovedFromStage() override;
  void onBack() override;

  // The game type passed to the table.
  std::string gameTypeID = "standard";
  // The seats taken, in the order taken: the game's seat order.
  std::vector<std::string> participantsColors{"blue", "red"};

  bool passToPlayer() const { return passToPlayer_; }
  SoloClass& art() const { return *art_; }

  // Ticks or unticks a seat: its picture and level control, the seat order
  // and whether START can be pressed.
  void checkboxStep(Checkbox& checkbox, bool selected);
  // The parameters START opens the table with, from the seats as they are.
  nlohmann::json newGameParameters() const;

 private:
  void setUpSeats();
  void start();
  void startNewGame();
  // Solo only: every seat's name, tick and level, written to disk.
  void storeSeats();
  void resume();
  void openTable(nlohmann::json params);
  std::string saveKey() const;

  SoloClass* art_ = nullptr;
  bool passToPlayer_ = false;
  Subscription closing_;
  Subscription background_;
};

}  // namespace tessaland
