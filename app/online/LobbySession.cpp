/*
 * Runs the one game-server connection kept in ModelLocator and steers the screens from its events.
 * ensureConnection creates the socket and attach hangs the handlers on it; these answer a connect
 * or reconnect with loginMessage, built from selfPlayerInfo, and open the table or the lobby when
 * the server or the line calls for it. The login must have filled selfPlayerInfo before the
 * connect event comes, or the player is not announced. logout takes the socket out of the model,
 * shuts it and leads back to the login screen.
 */
#include "app/online/LobbySession.h"

#include <memory>
#include <utility>

#include "app/net/KorvelSocket.h"
#include "app/online/OnlineTexts.h"
#include "app/platform/App.h"
#include "core/protocol/CommandNames.h"
#include "core/protocol/LobbyMessages.h"
#include "app/screens/IntroView.h"
#include "app/shell/Config.h"
#include "app/shell/Game.h"
#include "app/shell/ScreenRegistry.h"
#include "app/shell/ModelLocator.h"
#include "core/text/Texts.h"
#include "core/util/UtilsAPI.h"

namespace tessaland {

// Holds the subscriptions to the socket's events; they are dropped together, on logout or when
// attach starts anew.
std::vector<Subscription> LobbySession::handlers;

namespace {

// The login reply may carry numbers as text.
int wholeNumber(const nlohmann::json& value) {
  if (value.is_number_integer()) return value.get<int>();
  // A fraction is cut towards zero: 12.7 gives 12.
  if (value.is_number()) return static_cast<int>(value.get<double>());
  if (value.is_string()) {
    try {
      // stoi reads the leading digits, so "42abc" gives 42; text without a number, or one too
      // large for int, throws and ends as 0.
      return std::stoi(value.get<std::string>());
    } catch (const std::exception&) {
      return 0;
    }
  }
  return 0;
}

// A null value counts as missing, so callers get the fallback for both. The type of a value that
// is present is not checked; callers that need a certain type test it themselves.
nlohmann::json field(const nlohmann::json& record, const char* key, nlohmann::json fallback) {
  if (!record.is_object()) return fallback;
  const auto it = record.find(key);
  return it == record.end() || it->is_null() ? fallback : *it;
}

const char* const EMPTY = "";

}  // namespace

int LobbySession::ownId() { return wholeNumber(field(ModelLocator::getInstance().selfPlayerInfo, ID, 0)); }

std::string LobbySession::ownNickname() {
  const nlohmann::json nick = field(ModelLocator::getInstance().selfPlayerInfo, NICKNAME, EMPTY);
  return nick.is_string() ? nick.get<std::string>() : std::string();
}

nlohmann::json LobbySession::loginMessage() {
  const ModelLocator& model = ModelLocator::getInstance();
  const nlohmann::json& self = model.selfPlayerInfo;
  // The flag may come as a boolean, a number or text. Anything but a boolean goes through
  // wholeNumber: "1" gives true, "0" gives false.
  const nlohmann::json vip = field(self, VIP, false);
  return {
      {fld::NICKNAME, ownNickname()},
      {fld::ID, ownId()},
      {fld::AVATAR, field(self, AVATAR, EMPTY)},
      {lobbyfld::ELO, field(self, ELO_POINTS, 0)},
      {fld::VIP, vip.is_boolean() ? vip.get<bool>() : wholeNumber(vip) != 0},
      {fld::EXTERNAL_ID, field(self, EXTERNAL_ID, EMPTY)},
      {fld::GENDER, field(self, GENDER, EMPTY)},
      {lobbyfld::VERSION, model.getClientVersion()},
      {lobbyfld::CREDITS, 0},
      {fld::CLIENT, CLIENT},
      {lobbyfld::LANG, Texts::inst().lang},
      {lobbyfld::SESSION, field(self, SESSION_FIELD, EMPTY)},
  };
}

void LobbySession::ensureConnection(App& app) {
  ModelLocator& model = ModelLocator::getInstance();
  if (model.connection) {
    if (!model.connection->connected()) UtilsAPI::traceText(EXISTS_TRACE);
    return;
  }
  // Set before the handlers are attached, so the state a connect event writes later is not
  // overwritten.
  model.connectionState = STATE_CONNECTING;
  const Config& config = Config::current();
  model.connection = std::make_shared<KorvelSocket>(app, config.serverHost + ":" + std::to_string(config.gamePort));
  attach(*model.connection);
}

void LobbySession::open(const ViewClass& view, nlohmann::json params) {
  // The name is recorded even when no Game exists to carry out the switch.
  ModelLocator::getInstance().currentViewClassName = view.shortName();
  if (Game::instance) Game::instance->requestView(view, std::move(params));
}

void LobbySession::attach(KorvelSocket& socket) {
  // Subscriptions to an earlier socket go first, so no event is handled twice.
  handlers.clear();
  const auto on = [&socket](const char* type, IConnection::Listener fn) {
    handlers.push_back(socket.addEventListener(type, std::move(fn)));
  };
  on(msg::CONNECT, [](const SocketEvent&) {
    UtilsAPI::traceText("connected");
    ModelLocator& model = ModelLocator::getInstance();
    model.connectionState = STATE_CONNECTED;
    // Without a login there is no one to announce: the line stays open and counts as connected,
    // but no "new player" goes out.
    if (!model.selfPlayerInfo.is_object() || model.selfPlayerInfo.empty()) {
      UtilsAPI::traceText("no selfPlayerInfo");
      return;
    }
    if (model.connection) model.connection->emit(msg::NEW_PLAYER, loginMessage());
  });
  on(msg::RECONNECT, [](const SocketEvent&) {
    UtilsAPI::traceText("REconnected");
    ModelLocator& model = ModelLocator::getInstance();
    model.connectionState = STATE_RECONNECTED;
    if (model.connection) model.connection->emit(msg::RECONNECT_PLAYER, loginMessage());
  });
  on(msg::GAME_STARTING, [](const SocketEvent& e) {
    const int room = wholeNumber(field(e.data, ScreenParams::ROOM_ID, 0));
    UtilsAPI::traceText("game starting: roomID: " + std::to_string(room));
    // Kept in the model as well as passed to the screen, so the number remains known even if no
    // table screen is registered.
    ModelLocator::getInstance().roomID = room;
    if (const auto table = BaseView::screenNamed(ScreenRegistry::TABLE)) open(*table, {{ScreenParams::ROOM_ID, room}});
  });
  on(msg::OVERRIDEN, [](const SocketEvent&) {
    UtilsAPI::traceText("[game overriden]");
    const Texts& texts = Texts::inst();
    Game::showAlert(texts.get(OnlineTexts::WARNING), texts.get(OnlineTexts::OVERRIDEN));
    logout();
  });
  on(msg::OPERATORS_MESSAGE, [](const SocketEvent& e) {
    // The replace handler swaps invalid UTF-8 for a substitute character; the default one would
    // throw in the middle of the event.
    UtilsAPI::traceText("we got message: " + e.data.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    const nlohmann::json text = field(e.data, msg::MESSAGE, EMPTY);
    // A message that is not text is shown as its JSON, so the number 42 appears as 42.
    Game::showAlert(Texts::inst().get(OnlineTexts::WARNING), text.is_string() ? text.get<std::string>() : text.dump());
  });
  on(msg::SEAT_OUT, [](const SocketEvent&) { ModelLocator::getInstance().seatOut(); });
  on(msg::CLOSE, [](const SocketEvent&) {
    UtilsAPI::traceText("connection closed");
    ModelLocator& model = ModelLocator::getInstance();
    const BaseView* shown = Game::instance ? Game::instance->currentView.get() : nullptr;
    const auto lobby = BaseView::screenNamed(ScreenRegistry::LOBBY);
    // A lobby already on screen is not opened again; its own frame handler picks up the closed
    // state set below.
    if (lobby && (!shown || shown->qualifiedName() != lobby->qualifiedName)) open(*lobby, nullptr);
    model.connectionState = STATE_CLOSED;
  });
}

void LobbySession::logout() {
  ModelLocator& model = ModelLocator::getInstance();
  if (!model.connection) return;
  UtilsAPI::traceText("[logout]");
  UtilsAPI::traceText("[SEEKING CANCEL]");
  // The model lets go of the socket before the shutdown begins, so a logout called again meanwhile
  // returns at the first check.
  std::shared_ptr<KorvelSocket> connection = std::move(model.connection);
  model.connection.reset();
  connection->emit(msg::DONT_FIND_ROOM);
  // The last message goes out before the line shuts: one more poll writes it.
  connection->poll();
  connection->close();
  handlers.clear();
  // Written after close(), so that a "closed" state set by the handler above does not remain.
  model.connectionState = ModelLocator::CONNECTION_NONE;
  // Logout may come from one of the connection's own handlers: the object
  // goes once that has returned.
  if (App* app = App::current()) {
    // The empty function matters only for its capture: that copy of the pointer keeps the socket
    // alive after this method's own copy is gone.
    app->defer([connection] {});
  }
  // The login screen is the accounts side's; without one the intro stands in.
  const std::optional<ViewClass> login = BaseView::screenNamed(ScreenRegistry::LOGIN);
  // LoginLobbyView::automaticLogin stops on this flag; without it a remembered login would bring
  // the player straight back in.
  open(login ? *login : viewClass<IntroView>(), {{ScreenParams::DONT_LOGIN, true}});
}

void LobbySession::resetForTests() {
  handlers.clear();
}

}  // namespace tessaland
