/*
 * Keeps the players who are logged in and the tables they sit at, and routes their messages to the
 * lobby or to a running room. A connection becomes a player through login; players_ maps
 * connections to players and online_ maps player ids back to connections, and the two must change
 * together. A table starts with seats of its own, and once full it hands them to a Room, which
 * then owns the game. Waiting tables lose a person who disconnects, while running rooms are only
 * told of it. The store keeps a record of rooms, from which running ones are resumed at start.
 */
#include "server/lobby/Lobby.h"

#include "core/protocol/CommandNames.h"
#include "core/protocol/ErrorCodes.h"
#include "core/protocol/LobbyMessages.h"
#include "server/auth/Crypto.h"
#include "server/log/UtcText.h"

#include <algorithm>
#include <cctype>
#include <ctime>

namespace tessaland::server {

using nlohmann::json;

namespace {

constexpr const char *ROBOT_NAME = "Robot ";
// How the accounts keep a VIP's expiry, so that the texts compare as times.
constexpr const char *VIP_DATE = "%Y-%m-%d %H:%M:%S";
// The player gets this one text for every refused login; the actual reason goes only to the log.
constexpr const char *BAD_SESSION = "Your login has expired or is not valid. Please log in again.";

// The lambda takes unsigned char because tolower is undefined for negative values, which plain
// char can hold for bytes above 127.
std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

// The salt is hexadecimal and so holds no newline, which keeps the border between salt and
// password unambiguous.
std::string passwordDigest(const std::string &salt, const std::string &password) {
  return crypto::sha256(salt + "\n" + password);
}

// Accepts the id as a JSON integer or as a string of digits. The limit of 18 digits keeps stoll
// within 64 bits, whose largest value has 19. An empty string, "-5" or "12a" gives nothing.
std::optional<int64_t> roomIdIn(const json &message, const char *key) {
  auto found = message.find(key);
  if (found == message.end()) {
    return std::nullopt;
  }
  if (found->is_number_integer()) {
    return found->get<int64_t>();
  }
  if (found->is_string()) {
    const std::string &text = found->get_ref<const std::string &>();
    if (!text.empty() && text.size() < 19 && std::all_of(text.begin(), text.end(), ::isdigit)) {
      return std::stoll(text);
    }
  }
  return std::nullopt;
}

} // namespace

Lobby::Lobby(Peers &peers, tessaland::Scheduler &scheduler, Store &store, TurnWriter &turns,
             const SessionTokens &sessions, const Clock &wallClock, Log &log, const RoomTiming &timing)
    : peers_(peers), scheduler_(scheduler), store_(store), turns_(turns), sessions_(sessions), wallClock_(wallClock), log_(log),
      timing_(timing) {
  roomContext_ = std::make_unique<RoomContext>(RoomContext{peers_, scheduler_, store_, turns_, log_, wallClock_, timing_, *this});
}

// Rooms are built on the shared context, so they are destroyed here while it still exists,
// whatever the order of the members.
Lobby::~Lobby() { tables_.clear(); }

RoomContext &Lobby::roomContext() { return *roomContext_; }

// Tables still waiting for players have no room and are not counted.
std::size_t Lobby::roomCount() const {
  return std::size_t(std::count_if(tables_.begin(), tables_.end(), [](const auto &t) { return t.second.room != nullptr; }));
}

void Lobby::resumeRooms() {
  // The stored settings hold no seats, so a table that was still waiting cannot be rebuilt and is
  // closed in the store.
  store_.abandonWaitingRooms(wallClock_.nowMs());
  for (const StoredRoom &stored : store_.runningRooms()) {
    std::string why;
    std::unique_ptr<Room> room = Room::resume(roomContext(), stored, why);
    // One room that cannot be resumed is logged and skipped, and the others still come back.
    if (!room) {
      log_.event("error", {{"what", "room not resumed"}, {"room", std::to_string(stored.id)}, {"why", why}});
      continue;
    }
    json settings = json::parse(stored.settings, nullptr, false);
    Table table;
    table.id = stored.id;
    table.settings = room->settings();
    table.creatorName = settings.value(lobbyfld::CREATOR, "");
    table.vip = settings.value(fld::VIP, false);
    table.dateCreated = stored.createdAtMs;
    table.seats = room->seats();
    table.room = std::move(room);
    log_.event("room resumed", {{"room", std::to_string(stored.id)}, {"turn", std::to_string(stored.turn)}});
    tables_.emplace(stored.id, std::move(table));
  }
}

// Reaches logged-in players only; a connection that has not logged in is neither sent the text nor
// counted in the result.
int Lobby::broadcast(const std::string &text) {
  for (const auto &[connection, player] : players_) {
    peers_.send(connection, msg::OPERATORS_MESSAGE, json{{msg::MESSAGE, text}});
  }
  log_.event("operators message", {{"players", std::to_string(players_.size())}});
  return int(players_.size());
}

// Nothing is recorded yet, because a connection means nothing to the lobby until it logs in.
void Lobby::opened(ConnectionId) {}

void Lobby::received(ConnectionId connection, const std::string &name, const json &message) {
  if (name == msg::NEW_PLAYER || name == msg::RECONNECT_PLAYER) {
    login(connection, message);
    return;
  }
  auto found = players_.find(connection);
  // Apart from the two login messages, whatever arrives before a login is dropped without an
  // answer.
  if (found == players_.end()) {
    return;
  }
  // This refers into players_, so a handler must not erase the entry while it still uses the
  // player.
  const Player &player = found->second;
  if (name == msg::GET_TABLES) {
    sendTables(player);
  } else if (name == msg::NEW_TABLE) {
    newTable(player, message);
  } else if (name == msg::JOIN_TABLE) {
    joinTable(player, message);
  } else if (name == msg::ADD_ROBOT) {
    addRobot(player, message);
  } else if (name == msg::DONT_FIND_ROOM) {
    unseat(player.id);
  } else if (name == msg::READY || name == msg::LEAVE || name == msg::GAME) {
    inRoom(player, name, message);
  }
}

void Lobby::refuseLogin(ConnectionId connection, const char *why) {
  log_.event("refusal", {{"what", "login"}, {"connection", std::to_string(connection)}, {"why", why}});
  peers_.send(connection, msg::OPERATORS_MESSAGE, json{{msg::MESSAGE, BAD_SESSION}});
  peers_.close(connection, "bad session");
  // The connection may already hold a login from an earlier message. This removes it and its
  // waiting seat, and does nothing otherwise.
  closed(connection);
}

// Checks the token, then the account it names, and only then touches the maps. After that it ends
// competing logins, records the player and links the new connection to the seats the player still
// holds.
void Lobby::login(ConnectionId connection, const json &message) {
  auto token = message.find(lobbyfld::SESSION);
  if (token == message.end() || !token->is_string()) {
    refuseLogin(connection, "no session");
    return;
  }
  int64_t now = wallClock_.nowMs();
  std::optional<SessionClaims> claims = sessions_.verify(token->get<std::string>(), now);
  if (!claims) {
    refuseLogin(connection, "bad session");
    return;
  }
  std::optional<AccountRecord> account;
  try {
    account = store_.accountById(claims->accountId);
  } catch (const std::exception &) {
  }
  // The token's name must still be the account's name, apart from case, so a token from before a
  // rename is refused. Player ids are int, hence the upper limit. A store failure leaves account
  // empty and ends here too.
  if (!account || lower(account->nickname) != lower(claims->nickname) || account->id > INT32_MAX) {
    refuseLogin(connection, "no such account");
    return;
  }
  int id = int(account->id);
  // This connection held another login: that one ends here.
  if (auto mine = players_.find(connection); mine != players_.end() && mine->second.id != id) {
    closed(connection);
  }
  if (auto older = online_.find(id); older != online_.end() && older->second != connection) {
    // The same account is online elsewhere, and the newer login wins. The old entries are erased
    // directly and not through closed, which would give up the player's waiting seat and report a
    // drop to the rooms. A later closed for the old connection finds no player and returns.
    ConnectionId old = older->second;
    peers_.send(old, msg::OVERRIDEN, json::object());
    peers_.close(old, "overriden");
    players_.erase(old);
    online_.erase(older);
  }
  Player player;
  player.connection = connection;
  player.id = id;
  player.nickname = account->nickname;
  // Year-first texts of fixed width sort as times: "2030-01-02 00:00:00" is greater than
  // "2029-12-31 23:59:59". An empty expiry means no VIP.
  player.vip = !account->vipExpiration.empty() && account->vipExpiration > utcText(now, VIP_DATE);
  player.avatar = account->avatarThumb;
  auto language = message.find(lobbyfld::LANG);
  // A language that is no string or is longer than 8 bytes is ignored, and the login goes on.
  if (language != message.end() && language->is_string() && language->get_ref<const std::string &>().size() <= 8) {
    player.language = language->get<std::string>();
  }
  players_[connection] = player;
  online_[id] = connection;
  log_.event("login", {{"player", std::to_string(id)}, {"connection", std::to_string(connection)}});
  // A waiting seat survives when a new login replaces an old one, so its connection must be
  // renewed or the room would later start with the closed one.
  for (auto &[roomId, table] : tables_) {
    for (RoomSeat &seat : table.seats) {
      if (seat.id == id) {
        seat.connection = connection;
      }
    }
  }
  for (auto &[roomId, table] : tables_) {
    // Running rooms keep their own seats and have to be told of the new connection themselves.
    if (table.room && table.room->holds(id)) {
      table.room->attach(id, connection);
    }
  }
}

void Lobby::closed(ConnectionId connection) {
  auto found = players_.find(connection);
  if (found == players_.end()) {
    return;
  }
  // The id is copied because erasing the entry invalidates found.
  int id = found->second.id;
  players_.erase(found);
  // The id may by now belong to a newer connection, whose entry must stay.
  if (auto online = online_.find(id); online != online_.end() && online->second == connection) {
    online_.erase(online);
  }
  // A waiting seat is given up at once, but a running room keeps its table here, so the player can
  // be attached again by a later login.
  unseat(id);
  for (auto &[roomId, table] : tables_) {
    if (table.room) {
      table.room->dropped(id);
    }
  }
}

void Lobby::roomEnded(int64_t roomId) {
  // The room is still on the stack that told us.
  scheduler_.setTimeout(0, [this, roomId] {
    // The table is looked up again by id, since it may have gone before the timeout ran; a second
    // call for the same room then does nothing.
    auto found = tables_.find(roomId);
    if (found == tables_.end()) {
      return;
    }
    // People still connected go back to the lobby's message budget before the table, and the room
    // with it, is destroyed.
    for (const RoomSeat &seat : found->second.room->seats()) {
      if (seat.connection) {
        peers_.setBudget(*seat.connection, BudgetKind::Lobby);
      }
    }
    tables_.erase(found);
  });
}

json Lobby::tableRecord(const Table &table) const {
  json names = json::array();
  // startIfFull empties the table's own list, so the seats of a started table must come from its
  // room.
  const std::vector<RoomSeat> &seats = table.room ? table.room->seats() : table.seats;
  for (const RoomSeat &seat : seats) {
    names.push_back(seat.nickname);
  }
  return json{{fld::ID, table.id},
              {lobbyfld::CREATOR, table.creatorName},
              {lobbyfld::PARTICIPANTS, names},
              {lobbyfld::MAX_PLAYERS, table.settings.numPlayers},
              {lobbyfld::NUM_PLAYERS, int(seats.size())},
              {lobbyfld::HAS_PASSWORD, !table.passwordHash.empty()},
              {fld::NUM_TILES, table.settings.numTiles},
              {fld::NUM_FARMERS, table.settings.numFarmers},
              {fld::NUM_TRACTORS, table.settings.numTractors},
              {fld::TIME_TO_THINK, table.settings.timeToThink},
              {fld::VIP, table.vip},
              {lobbyfld::DATE_CREATED, table.dateCreated}};
}

void Lobby::sendTables(const Player &player) {
  json list = json::array();
  for (const auto &[id, table] : tables_) {
    // Waiting tables are shown to everyone, started ones only to the players who hold a seat in
    // them.
    if (!table.room || table.room->holds(player.id)) {
      list.push_back(tableRecord(table));
    }
  }
  peers_.send(player.connection, msg::TABLES, json{{msg::TABLES, list}});
}

// A room that is over no longer counts, so its players may take a new seat even before roomEnded's
// timeout removes the table.
bool Lobby::holdsRunningSeat(int playerId) const {
  return std::any_of(tables_.begin(), tables_.end(), [playerId](const auto &t) {
    return t.second.room && !t.second.room->over() && t.second.room->holds(playerId);
  });
}

// The creator's name and the VIP mark are added because resumeRooms reads them back from this
// text. The password digest is not included.
nlohmann::json Lobby::storedSettings(const Table &table) const {
  json settings = settingsJson(table.settings);
  settings[lobbyfld::CREATOR] = table.creatorName;
  settings[fld::VIP] = table.vip;
  return settings;
}

void Lobby::seatPerson(Table &table, const Player &player) {
  RoomSeat seat;
  seat.id = player.id;
  seat.nickname = player.nickname;
  seat.accountId = player.id;
  seat.vip = player.vip;
  seat.avatar = player.avatar;
  seat.language = player.language;
  seat.connection = player.connection;
  table.seats.push_back(std::move(seat));
}

void Lobby::newTable(const Player &player, const json &message) {
  auto answer = [&](int code, int64_t roomId) {
    peers_.send(player.connection, msg::NEW_TABLE_RESPONSE, json{{fld::ERROR_CODE, code}, {lobbyfld::ROOM_ID, roomId}});
  };
  std::optional<NewTableRequest> request = readNewTable(message);
  if (!request) {
    log_.event("refusal", {{"what", "new table"}, {"player", std::to_string(player.id)}});
    answer(BaseErrorCodes::ERRCODE_INVALID_COMMAND_PARAMETERS, 0);
    return;
  }
  if (holdsRunningSeat(player.id)) {
    answer(BaseErrorCodes::ERRCODE_GAME_ALREADY_STARTED, 0);
    return;
  }
  // Done only after the checks above, so a request they refuse leaves the player's present seat
  // alone. It keeps a person from sitting at two waiting tables.
  unseat(player.id);
  Table table;
  table.settings = request->settings;
  table.creatorId = player.id;
  table.creatorName = player.nickname;
  table.vip = player.vip;
  table.dateCreated = wallClock_.nowMs();
  // An empty password leaves the digest empty, which is how the other methods recognise an open
  // table.
  if (!request->password.empty()) {
    table.passwordSalt = crypto::randomHex(16);
    table.passwordHash = passwordDigest(table.passwordSalt, request->password);
  }
  try {
    // The store assigns the id, so the table enters the map only once its record exists.
    table.id = store_.createRoom(storedSettings(table).dump(), table.dateCreated);
  } catch (const std::exception &error) {
    log_.event("error", {{"what", "store new table"}, {"why", error.what()}});
    answer(BaseErrorCodes::ERRCODE_INVALID_COMMAND_PARAMETERS, 0);
    return;
  }
  seatPerson(table, player);
  for (int i = 0; i < request->numRobots; ++i) {
    ++table.robots;
    RoomSeat robot;
    // Robots get negative ids from their running number: the first is -1 and named "Robot 1", the
    // second -2 and "Robot 2".
    robot.id = -table.robots;
    robot.nickname = ROBOT_NAME + std::to_string(table.robots);
    robot.robot = true;
    table.seats.push_back(std::move(robot));
  }
  // Copied now because the table is moved into the map below.
  int64_t id = table.id;
  log_.event("table", {{"room", std::to_string(id)},
                       {"player", std::to_string(player.id)},
                       {"players", std::to_string(table.settings.numPlayers)},
                       {"tiles", std::to_string(table.settings.numTiles)}});
  auto &placed = tables_.emplace(id, std::move(table)).first->second;
  // The answer goes out before a possible start, so the client knows the room id when the room
  // announces itself.
  answer(BaseErrorCodes::ERRCODE_NO_ERROR, id);
  startIfFull(placed);
}

// Null covers both a missing or malformed id and an id without a table. Callers that must tell
// these apart call roomIdIn themselves.
Lobby::Table *Lobby::tableOf(const json &message, const char *key) {
  std::optional<int64_t> id = roomIdIn(message, key);
  if (!id) {
    return nullptr;
  }
  auto found = tables_.find(*id);
  return found == tables_.end() ? nullptr : &found->second;
}

// Handles both joining and leaving a waiting table, and sends one answer on each path. For a join,
// the order of the checks decides which code is sent when several reasons apply.
void Lobby::joinTable(const Player &player, const json &message) {
  std::optional<int64_t> asked = roomIdIn(message, lobbyfld::ROOM_ID);
  auto answer = [&](int code, const char *joined) {
    peers_.send(player.connection, msg::JOIN_TABLE_RESPONSE,
                json{{fld::ERROR_CODE, code}, {lobbyfld::JOINED, joined}, {lobbyfld::ROOM_ID, asked.value_or(0)}});
  };
  auto action = message.find(lobbyfld::ACTION);
  if (!asked || action == message.end() || !action->is_string()) {
    answer(BaseErrorCodes::ERRCODE_INVALID_COMMAND_PARAMETERS, lobbyfld::JOINED_NONE);
    return;
  }
  Table *table = tableOf(message, lobbyfld::ROOM_ID);
  bool seated = table && std::any_of(table->seats.begin(), table->seats.end(),
                                     [&](const RoomSeat &s) { return s.id == player.id; });
  if (*action == lobbyfld::ACTION_UNJOIN) {
    if (!table) {
      answer(BaseErrorCodes::ERRCODE_ROOM_DOES_NO_EXIST, lobbyfld::JOINED_NONE);
    } else if (table->room) {
      answer(BaseErrorCodes::ERRCODE_ROOM_IS_PLAYING, lobbyfld::JOINED_NONE);
    } else if (!seated) {
      answer(BaseErrorCodes::ERRCODE_CAN_NOT_UNJOIN_NOT_JOINED, lobbyfld::JOINED_NONE);
    } else {
      // The table may vanish in unseat if this was its last person.
      answer(BaseErrorCodes::ERRCODE_NO_ERROR, lobbyfld::JOINED_NONE);
      unseat(player.id);
    }
    return;
  }
  if (*action != lobbyfld::ACTION_JOIN) {
    answer(BaseErrorCodes::ERRCODE_INVALID_COMMAND_PARAMETERS, lobbyfld::JOINED_NONE);
    return;
  }
  int refusal = BaseErrorCodes::ERRCODE_NO_ERROR;
  if (!table) {
    refusal = BaseErrorCodes::ERRCODE_ROOM_DOES_NO_EXIST;
  } else if (table->room) {
    // A room that is still starting is reported as full, and as playing only after that.
    refusal = table->room->starting() ? BaseErrorCodes::ERRCODE_ROOM_FULL : BaseErrorCodes::ERRCODE_ROOM_IS_PLAYING;
  } else if (seated) {
    refusal = BaseErrorCodes::ERRCODE_USER_ALREADY_JOINED;
  } else if (int(table->seats.size()) >= table->settings.numPlayers) {
    refusal = BaseErrorCodes::ERRCODE_ROOM_FULL;
  } else if (!table->passwordHash.empty()) {
    auto password = message.find(lobbyfld::PASSWORD);
    // A missing password or one that is no string counts as empty and is then compared like a
    // wrong one.
    std::string given = password != message.end() && password->is_string() ? password->get<std::string>() : "";
    if (!crypto::constantTimeEquals(passwordDigest(table->passwordSalt, given), table->passwordHash)) {
      refusal = BaseErrorCodes::ERRCODE_WRONG_ROOM_PASSWORD;
    }
  }
  // Asked last, so a reason that lies with the table itself takes precedence.
  if (refusal == BaseErrorCodes::ERRCODE_NO_ERROR && holdsRunningSeat(player.id)) {
    refusal = BaseErrorCodes::ERRCODE_GAME_ALREADY_STARTED;
  }
  if (refusal != BaseErrorCodes::ERRCODE_NO_ERROR) {
    log_.event("refusal", {{"what", "join table"},
                           {"player", std::to_string(player.id)},
                           {"code", std::to_string(refusal)}});
    answer(refusal, lobbyfld::JOINED_NONE);
    return;
  }
  int64_t id = table->id;
  unseat(player.id);
  // unseat erases only tables it took the player from. The player was not seated at this one, so
  // it still exists and at does not throw.
  Table &target = tables_.at(id);
  seatPerson(target, player);
  answer(BaseErrorCodes::ERRCODE_NO_ERROR, lobbyfld::ACTION_JOIN);
  startIfFull(target);
}

void Lobby::addRobot(const Player &player, const json &message) {
  Table *table = tableOf(message, lobbyfld::ROOM_ID);
  // Only the table's present creator may add a robot, and only while the table waits with a free
  // seat. A refusal is logged but not answered.
  if (!table || table->room || table->creatorId != player.id ||
      int(table->seats.size()) >= table->settings.numPlayers) {
    log_.event("refusal", {{"what", "add robot"}, {"player", std::to_string(player.id)}});
    return;
  }
  // The counter never goes down, so a robot's id and name stay unique at its table.
  ++table->robots;
  RoomSeat robot;
  robot.id = -table->robots;
  robot.nickname = ROBOT_NAME + std::to_string(table->robots);
  robot.robot = true;
  table->seats.push_back(std::move(robot));
  startIfFull(*table);
}

// Called after seats are added, and does nothing until the last one is taken. With numPlayers 4,
// three seats return here and the fourth creates the room.
void Lobby::startIfFull(Table &table) {
  if (table.room || int(table.seats.size()) < table.settings.numPlayers) {
    return;
  }
  table.room = std::make_unique<Room>(roomContext(), table.id, table.settings, table.seats);
  // From here the room is the one holder of the seats, and a second copy would go stale.
  table.seats.clear();
  // Comes last, so that lookups made during the announcement already find a started table.
  table.room->announce();
}

// Takes the player out of waiting tables; started rooms are skipped, as their seats belong to the
// room. A table without people left is closed even if robots still sit there.
void Lobby::unseat(int playerId) {
  std::vector<int64_t> emptied;
  for (auto &[id, table] : tables_) {
    if (table.room) {
      continue;
    }
    auto seat = std::find_if(table.seats.begin(), table.seats.end(), [&](const RoomSeat &s) { return s.id == playerId; });
    if (seat == table.seats.end()) {
      continue;
    }
    table.seats.erase(seat);
    auto person = std::find_if(table.seats.begin(), table.seats.end(), [](const RoomSeat &s) { return !s.robot; });
    if (person == table.seats.end()) {
      // Only noted here, because erasing from the map inside the loop would invalidate the
      // iterator it runs on.
      emptied.push_back(id);
    } else if (table.creatorId == playerId) {
      // The table stays with the next person, who may add robots.
      table.creatorId = person->id;
      table.creatorName = person->nickname;
    }
  }
  for (int64_t id : emptied) {
    // The table goes from memory first, so it disappears even if the store fails. Its stored
    // record is then closed by resumeRooms at the next start.
    tables_.erase(id);
    try {
      store_.abandonRoom(id, wallClock_.nowMs());
    } catch (const std::exception &error) {
      log_.event("error", {{"what", "store abandon"}, {"why", error.what()}});
    }
  }
}

void Lobby::inRoom(const Player &player, const std::string &name, const json &message) {
  Table *table = tableOf(message, msg::TO_ROOM_ID);
  // A message for an unknown table, a waiting one or a room without this player is dropped without
  // an answer.
  if (!table || !table->room || !table->room->holds(player.id)) {
    return;
  }
  Room &room = *table->room;
  if (name == msg::READY) {
    room.ready(player.id, player.connection);
  } else if (name == msg::LEAVE) {
    room.leave(player.id);
  } else {
    auto command = message.find(msg::NAME);
    auto data = message.find(msg::MESSAGE);
    if (command == message.end() || !command->is_string()) {
      return;
    }
    // A missing payload, or one that is no object, becomes an empty object, so the room can rely
    // on getting an object.
    room.game(player.id, player.connection, command->get<std::string>(),
              data != message.end() && data->is_object() ? *data : json::object());
  }
}

} // namespace tessaland::server
