#pragma once
// The app's global model: what every screen may need for the whole run: the
// game server connection and its state, the room being played, the logged-in
// player's record, the device's player, the advert controller and the name of
// the screen now shown.

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/model/PlayerVO.h"
#include "app/shell/IADController.h"

namespace tessaland {

class KorvelSocket;

class ModelLocator {
 public:
  static constexpr const char* SECOND_INSTANCE_MESSAGE = "You Can Only Have One ModelLocator";
  static constexpr const char* CONNECTION_NONE = "none";

  // The one instance, made on first use.
  static ModelLocator& getInstance();
  // Drops the instance getInstance made, so the next call starts afresh. Tests only.
  static void resetInstanceForTests();

  // Throws std::logic_error(SECOND_INSTANCE_MESSAGE) while another instance lives.
  ModelLocator();
  ~ModelLocator();
  ModelLocator(const ModelLocator&) = delete;
  ModelLocator& operator=(const ModelLocator&) = delete;

  // The app's version label with every "." removed (2.4.1 gives 241).
  std::string getClientVersion() const;
  static std::string clientVersionOf(const std::string& versionLabel);

  // A date as the model compares them: milliseconds since the epoch, NaN
  // for an invalid date; none for a missing one.
  using Date = std::optional<double>;
  // -1, 0 or 1; missing and invalid dates sort after valid ones.
  static int dateCompare(const Date& a, const Date& b);

  void seatOut() { seatedOut = true; }

  std::shared_ptr<KorvelSocket> connection;
  std::string connectionState = CONNECTION_NONE;
  int roomID = 0;
  bool clientDropped = false;
  // The short class name of the screen changeView opened last; empty before.
  std::string currentViewClassName;
  int numCoins = 0;
  std::shared_ptr<IADController> adController;
  // The logged-in player's record (nickname, id, password, ...).
  nlohmann::json selfPlayerInfo = nlohmann::json::object();
  PlayerVO player;
  bool seatedOut = false;

 private:
  static ModelLocator* current;
  static std::unique_ptr<ModelLocator> owned;
};

}  // namespace tessaland
