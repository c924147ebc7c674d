/*
 * Drives one game around a core session, from its start or restoration to its end. beginTurn() and
 * planTurn() set the room's single timer; a move from a person, a helping app or serverPlays()
 * goes through run(), store() and commit() to the turn writer; committed() then sends the queued
 * messages and begins the next turn. While committing_ is set, sending, planning and new moves are
 * held back. run() clears the delivery's flags before a session call and reads them after it, so
 * that order must stay. resume() rebuilds a room from a full record and the moves stored after it.
 */
#include "server/room/Room.h"

#include "core/model/TileCatalogue.h"
#include "core/protocol/CommandNames.h"
#include "core/session/commands/GameCommands.h"
#include "core/protocol/LobbyMessages.h"
#include "core/session/commands/PlayerRecord.h"
#include "core/robot/ArtificialIntelligenceHard.h"
#include "core/session/TileBag.h"
#include "core/util/CUtils.h"

#include <algorithm>
#include <random>

namespace tessaland::server {

using nlohmann::json;

namespace {

constexpr std::size_t MAX_CHAT_CHARS = 200;
// The whole game record is stored every this many turns (and at the end);
// the turns between keep only their moves, played again on resume.
constexpr int FULL_RECORD_TURNS = 30;

// A resumed room gets a new seed too, so its random draws do not follow those of the earlier run.
// This is why store() writes a full record after a random draw.
std::uint64_t freshSeed() {
  std::random_device device;
  return (std::uint64_t(device()) << 32) ^ device();
}

// The first MAX_CHAT_CHARS characters of UTF-8 text (bytes of broken
// sequences count as characters; the writer replaces them).
std::string cutChat(const std::string &text) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A byte of the form 10xxxxxx continues a character and is not counted, so the cut falls just
    // before the first byte of the 201st: 200 two-byte letters pass whole as 400 bytes.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      if (chars == MAX_CHAT_CHARS) {
        return text.substr(0, i);
      }
      ++chars;
    }
  }
  return text;
}

// Colours wrap round when there are more seats than colours. The tile counts are set only for a
// bag of another size than the full one; resume() calls this again just to get them.
tessaland::GameSetup setupFor(const TableSettings &settings, const std::vector<RoomSeat> &seats) {
  tessaland::GameSetup setup;
  setup.numFarmers = settings.numFarmers;
  setup.numTractors = settings.numTractors;
  setup.gameType = settings.gameType;
  for (std::size_t i = 0; i < seats.size(); ++i) {
    setup.playerColors.push_back(tessaland::SEAT_COLORS[i % tessaland::SEAT_COLORS.size()]);
  }
  for (const RoomSeat &seat : seats) {
    setup.seats.push_back(tessaland::SeatSetup{seat.id, seat.nickname,
                                               seat.robot ? tessaland::SeatKind::ROBOT
                                                          : tessaland::SeatKind::REMOTE_PERSON,
                                               std::nullopt});
  }
  if (settings.numTiles != tessaland::TOTAL_TILES) {
    setup.tileCounts = tessaland::scaledTileCounts(settings.numTiles);
  }
  return setup;
}

tessaland::PlrData robotView(const tessaland::PlayerGameRecord &record) {
  return tessaland::PlrData(record.score, record.color, record.numFarmers, record.numTractors);
}

} // namespace

Room::Room(RoomContext &context, int64_t id, const TableSettings &settings, std::vector<RoomSeat> seats)
    : context_(context), id_(id), settings_(settings), seats_(std::move(seats)), delivery_(id, seats_),
      random_(std::make_unique<tessaland::SeededRandom>(freshSeed())) {
  // The session is given random_ and delivery_, which are declared before it and so are built
  // earlier and destroyed later. Keep that order in the class.
  session_ = std::make_unique<tessaland::GameSession>(context_.scheduler, *random_, delivery_,
                                                      setupFor(settings_, seats_));
  for (tessaland::PlayerRecord &player : session_->players) {
    if (RoomSeat *s = seat(player.id)) {
      player.vip = s->vip;
      player.avatar = s->avatar;
      player.externalID = s->robot ? json(0) : json(std::to_string(s->accountId));
    }
  }
}

Room::~Room() { cancelTimer(); }

std::unique_ptr<Room> Room::resume(RoomContext &context, const StoredRoom &stored, std::string &why) {
  json settingsRecord = json::parse(stored.settings, nullptr, false);
  auto settings = settingsFromJson(settingsRecord);
  // With exceptions turned off, a text that does not parse gives a discarded value, which the
  // check below turns into a refusal to resume.
  json state = json::parse(stored.state, nullptr, false);
  if (!settings || state.is_discarded() || stored.seats.empty()) {
    why = "unreadable settings or record";
    return nullptr;
  }
  std::vector<RoomSeat> seats;
  for (const RoomSeatRecord &record : stored.seats) {
    RoomSeat seat;
    seat.id = record.playerId;
    seat.nickname = record.nickname;
    seat.robot = record.robot;
    seat.accountId = record.accountId;
    seat.left = record.left;
    seats.push_back(std::move(seat));
  }
  auto room = std::make_unique<Room>(context, stored.id, *settings, std::move(seats));
  // A session built without seats takes them from the record.
  room->session_ = std::make_unique<tessaland::GameSession>(context.scheduler, *room->random_, room->delivery_,
                                                            tessaland::GameSetup{});
  // Restoring and replaying drive the session as in play, so the delivery is muted meanwhile to
  // keep old turns from going out again.
  room->delivery_.muted = true;
  std::string failed = room->session_->restoreGame(state, [&room](const tessaland::PlayerRecord &player) {
    const RoomSeat *seat = room->seat(player.id);
    return seat && !seat->robot ? tessaland::SeatKind::REMOTE_PERSON : tessaland::SeatKind::ROBOT;
  });
  room->delivery_.muted = false;
  room->delivery_.forgetCall();
  // With a full record of turn 30 and a last stored turn of 34, moves 31 to 34 are replayed; when
  // both numbers are equal the record is already current.
  if (failed.empty() && stored.stateTurn < stored.turn) {
    failed = room->replay(stored);
  }
  if (!failed.empty()) {
    why = failed;
    return nullptr;
  }
  if (room->session_->gameOver()) {
    why = "the record has no turn to play";
    return nullptr;
  }
  // The session was built from an empty setup, so the tile counts have to come from the table's
  // settings.
  room->session_->tileCounts = setupFor(*settings, room->seats_).tileCounts;
  for (tessaland::PlayerRecord &player : room->session_->players) {
    if (RoomSeat *s = room->seat(player.id)) {
      // gameRecord() blanks the names, so they come back from the seats here. The vip mark goes
      // the other way, from the record to the seat, because seat records do not carry it.
      player.nickname = s->nickname;
      player.externalID = s->robot ? json(0) : json(std::to_string(s->accountId));
      s->vip = player.vip;
    }
  }
  // Set after the replay, which does not count turns itself, so that the next move stored is
  // numbered stored.turn + 1.
  room->turns_ = stored.turn;
  room->beginTurn(tessaland::GameSession::RESUME_TURN_DELAY_MS);
  return room;
}

// The moves after the stored record, through the session as they were
// first played: each must be the current player's, with the tile drawn.
std::string Room::replay(const StoredRoom &stored) {
  delivery_.muted = true;
  std::string failed;
  for (const RoomMoveRecord &move : context_.store.roomMoves(id_)) {
    // These moves are already part of the full record; playing them again would put the session
    // ahead of it.
    if (move.turn <= stored.stateTurn) {
      continue;
    }
    json placed = json::parse(move.move, nullptr, false);
    if (placed.is_discarded() || !placed.is_object() || !session_->currentTile || session_->gameOver()) {
      failed = "turn " + std::to_string(move.turn) + " cannot be played again";
      break;
    }
    const int playerId = session_->currentPlayerID;
    json request = json::object();
    // An empty object stands for a turn finished without a placed tile, as store() writes it, and
    // goes to the session as an empty request.
    if (!placed.empty()) {
      protocol::PlaceUpdate update;
      try {
        update = placed.get<protocol::PlaceUpdate>();
      } catch (const std::exception &) {
        update.playerID = 0;
      }
      // The tile's id is compared as well as the player: if the session drew another tile than in
      // the first run, the moves no longer fit and the replay stops.
      if (update.playerID != playerId || update.id != session_->currentTile->id) {
        failed = "turn " + std::to_string(move.turn) + " is not the record's next";
        break;
      }
      request = protocol::PlaceTileRequest{update.indexes.x, update.indexes.y, update.rotation, update.regionOnTile,
                                           update.quadrantOnTile};
    }
    // Cleared before each move, so that the flags tested after the call tell about this move and
    // not the one before.
    delivery_.forgetCall();
    session_->handleCommand(playerId, cmd::PLACE_TILE_REQUEST, request);
    // A finished turn either announces the next one or ends the game. Neither flag set means the
    // session did not accept the move.
    if (!delivery_.announcedDelayMs && !delivery_.gameOver) {
      failed = "turn " + std::to_string(move.turn) + " was refused when played again";
      break;
    }
  }
  delivery_.muted = false;
  delivery_.forgetCall();
  return failed;
}

// Returns null for an unknown id. The pointer stays valid because seats_ is not resized after
// construction; leave() also works out the seat's index from it.
RoomSeat *Room::seat(int id) {
  for (RoomSeat &s : seats_) {
    if (s.id == id) {
      return &s;
    }
  }
  return nullptr;
}

// Losing the connection does not end the hold; leaving does. Robots and unknown ids give false.
bool Room::holds(int personId) const {
  for (const RoomSeat &s : seats_) {
    if (s.id == personId && !s.robot) {
      return !s.left;
    }
  }
  return false;
}

int64_t Room::now() const { return context_.scheduler.nowMs(); }

int64_t Room::think() {
  const RoomTiming &t = context_.timing;
  // The upper bound is never below the lower one: a minimum of 800 with a maximum of 500 gives the
  // bounds 800 and 800, not a reversed range.
  return tessaland::CUtils::randRange(*random_, int(t.robotThinkMinMs), int(std::max(t.robotThinkMinMs, t.robotThinkMaxMs)));
}

bool Room::watched() const {
  return std::any_of(seats_.begin(), seats_.end(), [](const RoomSeat &s) { return s.watching(); });
}

// Takes the first watching seat in seat order. It is looked up anew for each ask, so a second try
// can go to another person if the first has gone.
const RoomSeat *Room::helper() const {
  for (const RoomSeat &s : seats_) {
    if (s.watching()) {
      return &s;
    }
  }
  return nullptr;
}

void Room::send() {
  // During a commit the messages stay queued in delivery_; committed() clears the flag and calls
  // this again.
  if (!committing_) {
    delivery_.flush(context_.peers);
  }
}

void Room::announce() {
  waitingForReady_ = true;
  for (RoomSeat &s : seats_) {
    if (!s.robot && s.connection) {
      context_.peers.setBudget(*s.connection, BudgetKind::Table);
      context_.peers.send(*s.connection, msg::GAME_STARTING, json{{lobbyfld::ROOM_ID, id_}});
    }
  }
  at(now() + context_.timing.readyWaitMs, &Room::startGame);
}

void Room::startGame() {
  // The ready wait's timer, the last ready() and a leave() can each lead here; the first one
  // starts the game and the others return.
  if (!waitingForReady_) {
    return;
  }
  waitingForReady_ = false;
  cancelTimer();
  delivery_.forgetCall();
  session_->startGame();
  context_.log.event("game start", {{"room", std::to_string(id_)}, {"seats", std::to_string(seats_.size())}});
  // Stored like a turn, by the writer: the game shows once its start is
  // committed.
  TurnRecord start;
  // The turn number is left at its default, since no turn has been played; starts marks the record
  // as the beginning of the game.
  start.roomId = id_;
  start.state = gameRecord().dump();
  start.seats = seatRecords();
  start.move.atMs = context_.wallClock.nowMs();
  start.starts = true;
  commit(std::move(start), delivery_.gameOver, delivery_.announcedDelayMs);
}

json Room::gameRecord() const {
  // The record names a seat of a person as its device's player, which a
  // resumed session requires; the room sends every seat its own table.
  int selfId = seats_.empty() ? 0 : seats_.front().id;
  for (const RoomSeat &s : seats_) {
    if (!s.robot) {
      selfId = s.id;
      break;
    }
  }
  std::optional<tessaland::GameState> state = session_->saveState(selfId);
  json record = state ? json(*state) : json::object();
  // Names live with the seats: an account's name may be longer than a local
  // seat's, which the game record would refuse when read back.
  if (record.contains(fld::PLAYERS)) {
    for (json &player : record[fld::PLAYERS]) {
      player[fld::NICKNAME] = "";
    }
  }
  return record;
}

// The first field is the seat's index in seats_, the same number leave() passes to markSeatLeft().
std::vector<RoomSeatRecord> Room::seatRecords() const {
  std::vector<RoomSeatRecord> records;
  for (std::size_t i = 0; i < seats_.size(); ++i) {
    const RoomSeat &s = seats_[i];
    records.push_back(RoomSeatRecord{int(i), s.id, s.accountId, s.nickname, s.robot, s.left});
  }
  return records;
}

template <class Call> void Room::run(const char *playedBy, Call call) {
  // Remembers the tile at the front of the bag before the call. If the current tile afterwards is
  // a different one, it was not drawn in bag order. The pointer is just compared, never
  // dereferenced.
  const tessaland::Tile *bagFront = session_->tilesBag.empty() ? nullptr : session_->tilesBag.front().get();
  delivery_.forgetCall();
  call();
  bool ended = delivery_.gameOver;
  // Copied out now because the commit ends later, and another request may clear the delivery's
  // flags before then.
  std::optional<int64_t> announced = delivery_.announcedDelayMs;
  delivery_.playingFor.reset();
  if (ended || announced) {
    store(playedBy, ended, announced, session_->currentTile.get() != bagFront);
  } else {
    // No turn was finished, for example because the move was refused: nothing is stored, and
    // whatever the session answered goes out at once.
    send();
  }
}

void Room::store(const char *playedBy, bool ended, std::optional<int64_t> announced, bool drewAtRandom) {
  ++turns_;
  TurnRecord turn;
  turn.roomId = id_;
  turn.turn = turns_;
  // A tile drawn other than from the bag's front (the front fitted nowhere)
  // was drawn at random: the moves alone would not draw it again.
  if (ended || turns_ % FULL_RECORD_TURNS == 0 || drewAtRandom) {
    // Turns 30 and 60 carry a full record, while turn 31 normally carries just its move, to be
    // replayed on top of the record of turn 30.
    turn.state = gameRecord().dump();
  }
  // The seats change only when someone leaves (stored at once as well).
  if (seatsChanged_ || ended) {
    turn.seats = seatRecords();
    seatsChanged_ = false;
  }
  turn.finished = ended;
  RoomMoveRecord &move = turn.move;
  move.turn = turns_;
  move.playerId = delivery_.placed ? delivery_.placed->playerId : 0;
  // The empty object is what replay() recognises as a turn without a placed tile.
  move.move = delivery_.placed ? delivery_.placed->text : "{}";
  move.playedBy = playedBy;
  move.atMs = context_.wallClock.nowMs();
  commit(std::move(turn), ended, announced);
}

void Room::commit(TurnRecord turn, bool ended, std::optional<int64_t> announced) {
  // Set before the write, because committed() clears it. The timer is cancelled as well, so that
  // no clock of the finished turn fires while the record is being written.
  committing_ = true;
  cancelTimer();
  // The callback holds a plain this and may come after the room is destroyed. alive_ dies with the
  // room, so an expired pointer tells the callback to do nothing.
  std::weak_ptr<char> alive = alive_;
  context_.turns.write(std::move(turn), [this, alive, ended, announced](const std::string &failure) {
    if (!alive.expired()) {
      committed(failure, ended, announced);
    }
  });
}

void Room::committed(const std::string &failure, bool ended, std::optional<int64_t> announced) {
  committing_ = false;
  // A failed write is logged and does not stop the game: the messages still go out and the next
  // turn still begins.
  if (!failure.empty()) {
    context_.log.event("error", {{"what", "store turn"}, {"room", std::to_string(id_)}, {"why", failure}});
  }
  send();
  if (ended) {
    cancelTimer();
    context_.log.event("game end", {{"room", std::to_string(id_)}, {"turns", std::to_string(turns_)}});
    // Must stay the last step, since the owner may drop the room in answer; no member may be
    // touched after it.
    context_.owner.roomEnded(id_);
  } else if (announced) {
    beginTurn(*announced);
  }
}

void Room::at(int64_t dueMs, void (Room::*what)()) {
  // The room has one timer, so setting a new one replaces the old. A due time already past becomes
  // a delay of zero.
  cancelTimer();
  std::weak_ptr<char> alive = alive_;
  timer_ = context_.scheduler.setTimeout(std::max<int64_t>(0, dueMs - now()), [this, alive, what] {
    if (alive.expired()) {
      return;
    }
    // Cleared before the handler runs, because the handler may set a new timer, whose id would be
    // lost if this came after.
    timer_.reset();
    (this->*what)();
  });
}

void Room::cancelTimer() {
  if (timer_) {
    context_.scheduler.cancel(*timer_);
    timer_.reset();
  }
}

void Room::beginTurn(int64_t timeoutMs) {
  // The new number makes an answer to an earlier turn's ask recognisable as late.
  ++turnSerial_;
  robotAsk_.reset();
  // The pace scales the session's delay to the moment the turn is shown: 2000 ms at 50 percent
  // puts it 1000 ms from now.
  turnShownAtMs_ = now() + timeoutMs * context_.timing.pacePercent / 100;
  planTurn();
}

// Who plays the current turn, and when the room steps in.
void Room::planTurn() {
  // Planning can be skipped here because committed() begins the next turn, which plans it. Calls
  // from leave(), dropped() or ready() during a commit therefore set no timer.
  if (committing_) {
    return;
  }
  if (session_->gameOver() || !session_->currentTile) {
    cancelTimer();
    return;
  }
  const RoomSeat *current = seat(session_->currentPlayerID);
  const RoomTiming &t = context_.timing;
  if (!current) {
    at(now(), &Room::serverPlays);
  } else if (current->robot) {
    if (helper()) {
      at(turnShownAtMs_, &Room::askRobotHelper);
    } else {
      at(watched() ? turnShownAtMs_ + think() : now(), &Room::serverPlays);
    }
  } else if (current->left) {
    // With someone watching, the move comes after a pause for thinking; with nobody watching it is
    // played at once.
    at(watched() ? turnShownAtMs_ + think() : now(), &Room::serverPlays);
  } else if (!current->connection) {
    // Counted from when the turn was shown, not from the drop. If it was shown at 10000 with 15000
    // allowed and the person drops at 30000, the due time of 25000 is past and the server plays
    // now.
    at(std::max(now(), turnShownAtMs_ + t.droppedTurnMs), &Room::serverPlays);
  } else {
    at(turnShownAtMs_ + t.turnMs, &Room::serverPlays);
  }
}

void Room::askRobotHelper() {
  const RoomSeat *person = helper();
  const RoomSeat *robot = seat(session_->currentPlayerID);
  // This method is also its own timeout. The first call finds no ask for this turn and sends one,
  // the second finds it and sends the second try, and the third finds secondTry set and lets the
  // server play.
  bool second = robotAsk_ && robotAsk_->turnSerial == turnSerial_;
  if (!person || !robot || !robot->robot || (second && robotAsk_->secondTry)) {
    serverPlays();
    return;
  }
  protocol::GetPlayAi ask;
  ask.robotID = robot->id;
  for (const auto &tile : session_->tilesBoard.tiles()) {
    ask.tilesBoard.push_back(tile->getSerializableTile());
  }
  // The robot reads only the bag's length; the draw order stays secret.
  std::vector<tessaland::TilePtr> bag = tessaland::CUtils::getNRandomObjectsFromArray(
      *random_, session_->tilesBag, static_cast<int>(session_->tilesBag.size()));
  for (const auto &tile : bag) {
    ask.tilesBag.push_back(tile->getSerializableTile());
  }
  ask.currentTile = session_->currentTile->getSerializableTile();
  for (const tessaland::PlayerRecord &player : session_->players) {
    tessaland::PlrData view = robotView(player.customData);
    view.color.clear();
    if (player.id == robot->id) {
      ask.plrData = view;
    }
    ask.plrsData.push_back(protocol::PlayerState{player.id, view});
  }
  if (second) {
    ask.secondTry = fld::SECOND_TRY_YES;
  }
  // Recorded so that playRobotAnswer() can match the answer. Dereferencing the connection relies
  // on watching() being true only for a connected seat.
  robotAsk_ = RobotAsk{*person->connection, robot->id, turnSerial_, second};
  delivery_.toConnection(*person->connection, cmd::GET_PLAY_AI, ask);
  send();
  at(now() + context_.timing.robotAnswerMs, &Room::askRobotHelper);
}

void Room::serverPlays() {
  if (committing_ || session_->gameOver() || !session_->currentTile) {
    return;
  }
  const int playerId = session_->currentPlayerID;
  const tessaland::PlayerGameRecord *own = session_->getPlrData(playerId);
  if (!own) {
    return;
  }
  tessaland::ScoreTable table;
  for (const tessaland::PlayerRecord &player : session_->players) {
    table.push_back(tessaland::ScoreTableEntry{player.id, robotView(player.customData)});
  }
  tessaland::ArtificialIntelligenceHard robot(session_->tilesBoard.tiles(), session_->tilesBag, playerId, table,
                                              session_->places, robotView(*own), *random_);
  // When the robot finds no move, the request is an empty object, which plays the turn without
  // placing a tile.
  auto move = robot.getPlay(*session_->currentTile, true);
  json request = move ? json(protocol::PlaceTileRequest{move->x, move->y, move->rotation, move->region,
                                                       move->quadrant})
                      : json::object();
  const RoomSeat *current = seat(playerId);
  bool person = current && !current->robot;
  if (person && session_->checkPlace(playerId, request).code == tessaland::GameSession::ERRCODE_INVALID_MEEPLE_PLACE) {
    // A person's seat has no robot's leniency: the move goes without its piece.
    request[fld::REGION_ON_TILE] = -1;
    request[fld::QUADRANT_ON_TILE] = -1;
  }
  // Checked again because the request may have just lost its piece, or may be empty when the robot
  // found nothing. The fallback takes the first possible place, without a piece.
  if (person && session_->checkPlace(playerId, request).code != tessaland::GameSession::ERRCODE_OK) {
    // A person's turn must not hang: any legal place will do.
    auto options = robot.getPlaceOptions(*session_->currentTile);
    if (options.empty()) {
      context_.log.event("error", {{"what", "no place for the tile"}, {"room", std::to_string(id_)}});
      return;
    }
    request = protocol::PlaceTileRequest{options.front().x, options.front().y, options.front().rotation, -1, -1};
  }
  if (person) {
    // Set just before run(), which clears it after the session call, so it covers this one move.
    delivery_.playingFor = playerId;
  }
  run("server robot", [&] { session_->handleCommand(playerId, cmd::PLACE_TILE_REQUEST, request); });
}

void Room::playRobotAnswer(ConnectionId connection, const json &message) {
  protocol::PlaceTileRequestAi answer;
  try {
    answer = message.get<protocol::PlaceTileRequestAi>();
  } catch (const std::exception &) {
    // A malformed answer is ignored and the ask stands; its timer still leads to a second try or
    // to the server's move.
    return;
  }
  // Only the app asked, for the robot asked about, in the turn asked about.
  if (!robotAsk_ || robotAsk_->connection != connection || robotAsk_->robotId != answer.senderID ||
      robotAsk_->turnSerial != turnSerial_ || session_->currentPlayerID != answer.senderID) {
    context_.log.event("refusal", {{"what", "unasked robot move"}, {"room", std::to_string(id_)}});
    return;
  }
  // Cleared before the move is tried, so a repeated answer to the same ask is refused.
  robotAsk_.reset();
  json request = answer.move;
  if (session_->checkPlace(answer.senderID, request).code != tessaland::GameSession::ERRCODE_OK) {
    // A move the rules refuse is no answer; the server's robot plays.
    serverPlays();
    return;
  }
  cancelTimer();
  run("client robot", [&] { session_->handleCommand(answer.senderID, cmd::PLACE_TILE_REQUEST, request); });
}

void Room::attach(int personId, ConnectionId connection) {
  RoomSeat *s = seat(personId);
  if (!s || s->robot || s->left) {
    return;
  }
  // Must be worked out before the connection is assigned below, as it depends on the seat having
  // had none.
  bool returning = !s->connection && !waitingForReady_ && session_->started();
  s->connection = connection;
  // The app still has to open the table. The turn clock is left alone until ready() plans it
  // again.
  s->ready = false;
  context_.peers.setBudget(connection, BudgetKind::Table);
  context_.peers.send(connection, msg::GAME_STARTING, json{{lobbyfld::ROOM_ID, id_}});
  if (returning) {
    delivery_.toWatchers(cmd::USER_JOINED, json{{fld::PLAYER_ID, personId}}, personId);
    send();
  }
}

void Room::ready(int personId, ConnectionId connection) {
  RoomSeat *s = seat(personId);
  // The connection is compared too, so a message from a connection the person has since replaced
  // is ignored.
  if (!s || s->robot || s->left || s->connection != connection) {
    return;
  }
  s->ready = true;
  if (waitingForReady_) {
    // Robots and people who left count as ready, so the start waits just for those who are still
    // expected.
    bool all = std::all_of(seats_.begin(), seats_.end(),
                           [](const RoomSeat &other) { return other.robot || other.left || other.ready; });
    if (all) {
      startGame();
    }
    return;
  }
  if (!session_->started() || session_->gameOver()) {
    return;
  }
  delivery_.forgetCall();
  // Called directly and not through run(), because sending the table again finishes no turn and
  // must not be stored as one.
  session_->sendResumeTo(personId);
  delivery_.forgetCall();
  send();
  if (session_->currentPlayerID == personId) {
    // The returning app shows the turn after a second, with the full time.
    turnShownAtMs_ = now() + tessaland::GameSession::RESUME_TURN_DELAY_MS * context_.timing.pacePercent / 100;
    planTurn();
  }
}

void Room::dropped(int personId) {
  RoomSeat *s = seat(personId);
  if (!s || s->robot || !s->connection) {
    return;
  }
  // Copied before the reset, as it is needed below to tell whether the pending robot ask went to
  // this connection.
  ConnectionId connection = *s->connection;
  s->connection.reset();
  s->ready = false;
  // Before the start, the ready wait's own timer takes care of a missing person, so there is
  // nothing to plan again.
  if (s->left || waitingForReady_ || session_->gameOver()) {
    return;
  }
  delivery_.toWatchers(cmd::USER_LEFT, json{{fld::PLAYER_ID, personId}, {fld::REASON, fld::REASON_SOCKET_END}});
  send();
  // Their turn now waits only the dropped seat's time; a robot's move they
  // were asked for goes to another app or to the server.
  if (session_->currentPlayerID == personId || (robotAsk_ && robotAsk_->connection == connection)) {
    robotAsk_.reset();
    planTurn();
  }
}

void Room::leave(int personId) {
  RoomSeat *s = seat(personId);
  if (!s || s->robot || s->left) {
    return;
  }
  std::optional<ConnectionId> connection = s->connection;
  s->left = true;
  s->ready = false;
  s->connection.reset();
  // Makes the next stored turn carry the seats, so the departure is still recorded if the direct
  // write below fails.
  seatsChanged_ = true;
  if (connection) {
    context_.peers.setBudget(*connection, BudgetKind::Lobby);
  }
  if (waitingForReady_) {
    // The one leaving may have been the last not ready, in which case the game starts now.
    bool all = std::all_of(seats_.begin(), seats_.end(),
                           [](const RoomSeat &other) { return other.robot || other.left || other.ready; });
    if (all) {
      startGame();
    }
    return;
  }
  if (session_->gameOver()) {
    return;
  }
  try {
    context_.store.markSeatLeft(id_, int(s - seats_.data()));
  } catch (const std::exception &error) {
    context_.log.event("error", {{"what", "store leave"}, {"room", std::to_string(id_)}, {"why", error.what()}});
  }
  delivery_.toWatchers(cmd::USER_LEFT, json{{fld::PLAYER_ID, personId}, {fld::REASON, fld::REASON_LEFT}});
  send();
  context_.log.event("leave", {{"room", std::to_string(id_)}, {"player", std::to_string(personId)}});
  // Planning is also repeated when the last watcher goes, because a robot's turn that was waiting
  // for a thinking pause or an app's answer can then be played at once.
  if (session_->currentPlayerID == personId || (robotAsk_ && connection && robotAsk_->connection == *connection) ||
      !watched()) {
    robotAsk_.reset();
    planTurn();
  }
}

void Room::game(int personId, ConnectionId connection, const std::string &name, const json &message) {
  RoomSeat *s = seat(personId);
  if (!s || s->robot || s->left || s->connection != connection || waitingForReady_) {
    return;
  }
  // The session has already moved on to the next turn, but its announcement is still queued. Chat
  // and bag requests pass, and their replies wait in the queue until the commit ends.
  if (committing_ && (name == cmd::PLACE_TILE_REQUEST || name == cmd::PLACE_TILE_REQUEST_AI)) {
    // The next turn has not been announced yet.
    context_.log.event("refusal", {{"what", "move before its turn"}, {"room", std::to_string(id_)}});
    return;
  }
  if (name == cmd::PLACE_TILE_REQUEST) {
    // Read before run(), since an accepted move changes the current player. A move out of turn
    // still goes to the session, which handles the refusal, and is then logged.
    bool theirTurn = session_->currentPlayerID == personId;
    run("person", [&] { session_->handleCommand(personId, cmd::PLACE_TILE_REQUEST, message); });
    if (!theirTurn) {
      context_.log.event("refusal", {{"what", "move out of turn"}, {"room", std::to_string(id_)}});
    }
  } else if (name == cmd::GET_BAG_TILES) {
    delivery_.forgetCall();
    // The session gets an empty object in place of the person's message, so nothing they sent
    // along reaches it.
    session_->handleCommand(personId, cmd::GET_BAG_TILES, json::object());
    send();
  } else if (name == cmd::PLACE_TILE_REQUEST_AI) {
    playRobotAnswer(connection, message);
  } else if (name == cmd::ROOM_MESSAGE) {
    auto text = message.find(msg::MESSAGE);
    // A missing, empty or non-string text is dropped without a reply.
    if (text == message.end() || !text->is_string() || text->get_ref<const std::string &>().empty()) {
      return;
    }
    delivery_.toWatchers(cmd::CHAT_ROOM_MSG,
                         json{{fld::SENDER, personId}, {msg::MESSAGE, cutChat(text->get<std::string>())}});
    send();
  }
}

} // namespace tessaland::server
