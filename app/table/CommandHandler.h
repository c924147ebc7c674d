#pragma once
// Applies every in-room command of the game, by name, to the table view now
// shown: from the local game server in solo and pass-to-player games, from
// the game server's room online. A command may ask to be applied later (its
// `timeout`); those wait on timers that the table cancels when it goes, so a
// late command never reaches the next table.

#include <memory>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "core/util/Scheduler.h"

namespace tessaland {

class GameTableView;

class CommandHandler {
 public:
  static constexpr const char* SECOND_INSTANCE_MESSAGE = "You Can Only Have One ModelLocator";
  // Two of the game server's placement error codes.
  static constexpr int NOT_YOUR_TURN = 40;
  static constexpr int NOT_FOUND_UNIT = 41;
  static constexpr const char* TRACE_PREFIX = "_handleCommand:";
  static constexpr const char* TRACE_SEPARATOR = "       |";
  static constexpr const char* OLD_ROOM_TRACE = "STOPPING OLD ROOM CMD FROM CRASHING GAME:";
  // Online: how long the client waits before it answers the server's robot question.
  static constexpr std::int64_t ROBOT_PLAY_DELAY_MS = 1500;
  static constexpr const char* WARNING_TITLE = "Warning";
  static constexpr const char* DISCONNECTED_TEXT = "was disconnected";
  static constexpr const char* LEFT_TEXT = "left";
  static constexpr const char* ENTERED_TEXT = "entered";

  // The one instance, made on first use.
  static CommandHandler& getInstance();
  // Drops the instance getInstance made. Tests only.
  static void resetInstanceForTests();

  // Throws std::logic_error(SECOND_INSTANCE_MESSAGE) while another instance lives.
  CommandHandler();
  ~CommandHandler();
  CommandHandler(const CommandHandler&) = delete;
  CommandHandler& operator=(const CommandHandler&) = delete;

  // The table served now; every new table makes itself the view. Delayed
  // commands run on that table's scheduler.
  void setView(GameTableView* table, Scheduler* scheduler);
  GameTableView* view() const { return view_; }

  // Applies the command now, or after its `timeout` when that is a whole
  // number of milliseconds above 0.
  void handleCommand(const std::string& name, const nlohmann::json& command);
  // Applies it now.
  void _handleCommand(const std::string& name, const nlohmann::json& command);
  // Cancels every delayed command not yet applied.
  void clearTimeouts();
  std::size_t pendingCommands() const { return pending_.size(); }

 private:
  void apply(const std::string& name, const nlohmann::json& command);
  void playersInfo(const nlohmann::json& command);
  void start(const nlohmann::json& command);
  void updateScores(const nlohmann::json& command);
  void updateMeeples(const nlohmann::json& command);
  void gameOver(const nlohmann::json& command);
  // The online server's commands (CommandHandlerOnline.cpp); false for other names.
  bool applyOnline(const std::string& name, const nlohmann::json& command);
  void playForRobot(const nlohmann::json& command);
  void userLeft(const nlohmann::json& command);
  void userJoined(const nlohmann::json& command);
  void chatRoomMessage(const nlohmann::json& command);

  static CommandHandler* current;
  static std::unique_ptr<CommandHandler> owned;

  GameTableView* view_ = nullptr;
  Scheduler* scheduler_ = nullptr;
  std::set<TimerId> pending_;
};

}  // namespace tessaland
