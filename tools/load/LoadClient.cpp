/*
 * Drives one client's connection from a single event loop, without blocking. Bytes go from
 * readMore through received, which cuts them into frames, to message for the lobby and on to game
 * for the table, where table_ keeps the client's own copy of the play. Answers go back through
 * send, which queues them so that one write runs at a time. Three timers stand for the waits of a
 * person or an app: before a move, before a robot's answer and before another table. A lost
 * connection ends all of it through lost, and is not made again.
 */
#include "tools/load/LoadClient.h"

#include "core/protocol/CommandNames.h"
#include "core/protocol/ErrorCodes.h"
#include "core/protocol/FrameSplitter.h"
#include "core/session/commands/GameCommands.h"
#include "core/protocol/LobbyMessages.h"
#include "core/session/GameSession.h"

#include <sys/socket.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tessaland::load {

namespace {

using nlohmann::json;

// The lobby's fields, as the app sends and reads them.
using lobbyfld::ACTION;
using lobbyfld::ACTION_JOIN;
using lobbyfld::CREDITS;
using lobbyfld::ELO;
using lobbyfld::LANG;
using lobbyfld::NUM_PLAYERS;
using lobbyfld::NUM_ROBOTS;
using lobbyfld::PASSWORD;
using lobbyfld::PAWN;
using lobbyfld::ROOM_ID;
using lobbyfld::SESSION;
using lobbyfld::VERSION;
using fld::ERROR_CODE;
using fld::GAME_TYPE;

// What the clients say of themselves at login, as an app would.
constexpr const char* CLIENT_VERSION = "100";
constexpr const char* CLIENT_KIND = "android";
constexpr const char* CLIENT_LANG = "en";
// The app's defaults for a new table.
constexpr int TABLE_FARMERS = 4;
constexpr int TABLE_TRACTORS = 3;

// What the app waits before it sends a robot's move.
constexpr int APP_ROBOT_ANSWER_MS = 1500;
// What a player takes to leave a finished game's table and create the next.
constexpr int NEXT_TABLE_MS = 1000;
constexpr int RETRY_TABLE_MS = 2000;
// A request the server dropped (past a message budget, whose window is
// 30 s) is sent again; a table that never fills is given up. Both allow
// for a server that is far behind.
constexpr int UNANSWERED_TABLE_MS = 60000;
constexpr int UNFILLED_TABLE_MS = 120000;
// The server's frames may exceed what it accepts itself (a robot request
// carries the board and the bag).
constexpr std::size_t MAX_INCOMING_FRAME = 1 << 20;

// Gives 0 for a missing or non-integer field; game() takes 0 as a command that names no room.
std::int64_t roomOf(const json& data, const char* key) {
  const auto it = data.find(key);
  return it != data.end() && it->is_number_integer() ? it->get<std::int64_t>() : 0;
}

}  // namespace

LoadClient::LoadClient(LoadRun& run, std::string token, TokenClaims claims, std::uint64_t seed, bool traced)
    : run_(run),
      token_(std::move(token)),
      claims_(std::move(claims)),
      random_(seed),
      socket_(run.io()),
      moveTimer_(run.io()),
      robotTimer_(run.io()),
      tableTimer_(run.io()),
      traced_(traced) {}

// The handlers keep a plain pointer to this client, so it must outlive the event loop's run. After
// a failure open_ stays false, and every later send is dropped.
void LoadClient::connect(const std::vector<asio::ip::tcp::endpoint>& endpoints, std::function<void(bool)> done) {
  asio::async_connect(socket_, endpoints,
                      [this, done = std::move(done)](const asio::error_code& error, const asio::ip::tcp::endpoint&) {
                        if (error) {
                          done(false);
                          return;
                        }
                        // Has to come before the login below, since send does nothing while the
                        // client is not open.
                        open_ = true;
                        // Without this the kernel may hold a small frame back until earlier data
                        // is acknowledged, which would show up as server latency.
                        socket_.set_option(asio::ip::tcp::no_delay(true));
                        // The kernel stamps each arrival, so the latency
                        // need not include this one thread's own queue.
                        const int on = 1;
                        ::setsockopt(socket_.native_handle(), SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof on);
                        send(msg::NEW_PLAYER, json{{fld::NICKNAME, claims_.nickname},
                                                   {fld::ID, claims_.id},
                                                   {fld::AVATAR, ""},
                                                   {ELO, 0},
                                                   {fld::VIP, false},
                                                   {fld::EXTERNAL_ID, "0"},
                                                   {fld::GENDER, ""},
                                                   {VERSION, CLIENT_VERSION},
                                                   {CREDITS, 0},
                                                   {fld::CLIENT, CLIENT_KIND},
                                                   {LANG, CLIENT_LANG},
                                                   {SESSION, token_}});
                        readMore();
                        done(true);
                      });
}

void LoadClient::ping() {
  if (open_) send(msg::PING, json::object());
}

// Must come before the first createTable, which does nothing for a client that is not a creator.
// Each side keeps a plain pointer to the other, so the pair has to live equally long.
void LoadClient::pairWith(LoadClient& joiner) {
  role_ = Role::CREATOR;
  partner_ = &joiner;
  joiner.role_ = Role::JOINER;
  joiner.partner_ = this;
}

void LoadClient::createTable() {
  if (!open_ || role_ != Role::CREATOR) return;
  const LoadOptions& o = run_.options();
  // Set before the request goes out: if no answer comes, the timer runs createTable again. An
  // answer replaces this wait with its own, and a starting game cancels it.
  waitForTable(UNANSWERED_TABLE_MS);
  // The seats count the robots too: with 3 robots the table has 5 seats. The robots' own number is
  // 0 because they are added one by one once the table exists.
  send(msg::NEW_TABLE, json{{NUM_PLAYERS, 2 + o.robotsPerTable},
                            {NUM_ROBOTS, 0},
                            {GAME_TYPE, GameSession::GAME_TYPE_STANDARD},
                            {PASSWORD, ""},
                            {fld::CUSTOM_DATA,
                             {{fld::NUM_TILES, o.tilesPerTable},
                              {fld::NUM_FARMERS, TABLE_FARMERS},
                              {fld::NUM_TRACTORS, TABLE_TRACTORS}}}});
}

void LoadClient::createTableAfter(LoadClock::duration wait) {
  // Setting a new expiry cancels the wait before it, whose handler then sees an error and does
  // nothing, so the latest call decides when a table is created.
  tableTimer_.expires_after(wait);
  tableTimer_.async_wait([this](const asio::error_code& e) {
    if (!e) createTable();
  });
}

void LoadClient::joinTable(std::int64_t roomId) {
  if (!open_) return;
  send(msg::JOIN_TABLE, json{{ROOM_ID, roomId}, {ACTION, ACTION_JOIN}, {PASSWORD, ""}});
}

void LoadClient::readMore() {
  // Waits for readiness and leaves the reading to recvmsg, because an ordinary asynchronous read
  // would not hand over the control data that carries the kernel's time stamp.
  socket_.async_wait(asio::socket_base::wait_read, [this](const asio::error_code& error) {
    // The time of the read, before any parsing: what the client itself
    // spends is not the server's latency.
    const auto readAt = LoadClock::now();
    if (error) {
      lost();
      return;
    }
    iovec part{buffer_.data(), buffer_.size()};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(timespec))];
    msghdr header{};
    header.msg_iov = &part;
    header.msg_iovlen = 1;
    header.msg_control = control;
    header.msg_controllen = sizeof control;
    const ssize_t bytes = ::recvmsg(socket_.native_handle(), &header, MSG_DONTWAIT);
    // Readiness is a hint: there may be nothing to read after all, or a signal may interrupt the
    // call. Neither means the connection is gone, so the wait starts again.
    if (bytes < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
      readMore();
      return;
    }
    // Zero bytes mean the server closed its side; below zero, any error left is taken as final.
    if (bytes <= 0) {
      lost();
      return;
    }
    const std::optional<LoadClock::time_point> stamped = arrivedAt(header);
    if (!stamped) ++run_.counters().unstampedReads;
    // The stamp is converted between two clocks and could land after the read, so it is capped at
    // readAt. Without a stamp both times are the read's.
    received(static_cast<std::size_t>(bytes), Arrival{std::min(stamped.value_or(readAt), readAt), readAt});
    // received closes the client when a frame is too long, and then no further wait may be
    // started.
    if (open_) readMore();
  });
}

// The kernel's time of arrival (of the last segment read) on the steady
// clock, if it gave one.
std::optional<LoadClock::time_point> LoadClient::arrivedAt(const msghdr& header) {
  for (const cmsghdr* c = CMSG_FIRSTHDR(&header); c; c = CMSG_NXTHDR(const_cast<msghdr*>(&header), const_cast<cmsghdr*>(c))) {
    if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_TIMESTAMPNS) continue;
    timespec stamp{};
    // Copied out because the control data need not be aligned for a timespec.
    std::memcpy(&stamp, CMSG_DATA(c), sizeof stamp);
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // The stamp is on the wall clock, so its age is taken there and subtracted from the steady
    // clock. Stamped at 11.9 s and read at 12.1 s, it is 1'000'000'000 - 800'000'000 = 200'000'000
    // ns old.
    const std::int64_t agoNs =
        (static_cast<std::int64_t>(now.tv_sec) - stamp.tv_sec) * 1'000'000'000 + (now.tv_nsec - stamp.tv_nsec);
    // If the wall clock was set back in between, the age is negative and counts as 0.
    return LoadClock::now() - std::chrono::nanoseconds(std::max<std::int64_t>(agoNs, 0));
  }
  return std::nullopt;
}

void LoadClient::received(std::size_t bytes, Arrival at) {
  protocol::FrameSplit split =
      protocol::splitFrames(carried_, std::string_view(buffer_.data(), bytes), MAX_INCOMING_FRAME);
  // A read may end in the middle of a frame; the rest waits here and is put before the next read's
  // bytes. A frame spread over several reads therefore takes the arrival time of the last one.
  carried_ = std::move(split.rest);
  for (const std::string& text : split.texts) {
    if (traced_) run_.traceStream() << "<- " << text << "\n";
    // With exceptions turned off, bad JSON gives a discarded value, which fails the object test
    // below.
    json m = json::parse(text, nullptr, false);
    if (!m.is_object() || !m.contains(msg::NAME) || !m[msg::NAME].is_string()) {
      if (run_.measuring()) ++run_.counters().unreadable;
      continue;
    }
    const auto data = m.find(msg::MESSAGE);
    message(m[msg::NAME].get<std::string>(), data != m.end() && data->is_object() ? *data : json::object(), at);
    if (!open_) return;
  }
  // The whole frames that came before the overlong one have been handled by now.
  if (split.overflow) lost();
}

void LoadClient::message(const std::string& name, const json& data, Arrival at) {
  LoadCounters& c = run_.counters();
  if (name == msg::GAME) {
    const auto inner = data.find(msg::NAME);
    const auto body = data.find(msg::MESSAGE);
    if (inner == data.end() || !inner->is_string()) return;
    game(inner->get<std::string>(), body != data.end() && body->is_object() ? *body : json::object(), at);
  } else if (name == msg::GAME_STARTING) {
    // Otherwise the wait for the table to fill would run out during the game and create a second
    // one.
    tableTimer_.cancel();
    // Both clients hear of the start, so the creator alone reports it. A repeated start while
    // table_ is set is not counted again, and begun_ lets a client report its first game only.
    if (role_ == Role::CREATOR && !table_) {
      run_.tablePlays(true);
      if (!begun_) run_.tableBegan();
      begun_ = true;
    }
    roomId_ = roomOf(data, ROOM_ID);
    table_.emplace(claims_.id);
    // A request left unanswered in an earlier game would otherwise keep move() from sending in
    // this one.
    asked_.reset();
    send(msg::READY, json{{msg::TO_ROOM_ID, roomId_}, {msg::EXTRAS, {{PAWN, ""}}}});
  } else if (name == msg::NEW_TABLE_RESPONSE) {
    // A response without a code reads as -1 and so counts as refused.
    const int code = data.value(ERROR_CODE, -1);
    if (code != 0) {
      if (run_.measuring()) ++c.refusedTables[code];
      waitForTable(RETRY_TABLE_MS);
      return;
    }
    if (run_.measuring()) ++c.tablesCreated;
    // A table that never fills (the partner's join refused or lost) is
    // given up for a new one.
    waitForTable(UNFILLED_TABLE_MS);
    const std::int64_t room = roomOf(data, ROOM_ID);
    for (int r = 0; r < run_.options().robotsPerTable; ++r) send(msg::ADD_ROBOT, json{{ROOM_ID, room}});
    // The partner lives in the same process, so it learns the room number by a direct call and
    // needs no search of the lobby.
    if (partner_) partner_->joinTable(room);
  } else if (name == msg::JOIN_TABLE_RESPONSE) {
    // The joiner only counts a refusal; it is the creator's timer that gives the table up.
    const int code = data.value(ERROR_CODE, -1);
    if (code != 0 && run_.measuring()) ++c.refusedTables[code];
  } else if (name == msg::OPERATORS_MESSAGE || name == msg::OVERRIDEN) {
    std::string text = name;
    if (const auto t = data.find(msg::MESSAGE); t != data.end() && t->is_string()) text += ": " + t->get<std::string>();
    ++c.serverMessages[text];
  }
}

void LoadClient::game(const std::string& name, const json& data, Arrival at) {
  if (!table_) return;
  LoadCounters& c = run_.counters();
  // A command of an earlier room is not this table's.
  if (const std::int64_t target = roomOf(data, fld::TARGET_ROOM_ID); target > 0 && target != roomId_) return;

  if (name == cmd::PLACE_TILE_RESPONSE && asked_) {
    const int code = data.value(fld::ERROR_CODE, -1);
    if (run_.measuring()) {
      const auto us = [this](LoadClock::time_point t) {
        // A stamp that falls before askedAt_ would be negative and turn into a huge unsigned
        // number, so it counts as 0.
        const auto d = std::chrono::duration_cast<std::chrono::microseconds>(t - askedAt_).count();
        return static_cast<std::uint32_t>(std::max<std::int64_t>(d, 0));
      };
      c.latenciesUs.push_back(us(at.kernel));
      c.readLatenciesUs.push_back(us(at.read));
      if (code == 0) {
        ++c.moves;
      } else {
        ++c.refusedMoves[code];
      }
    }
    // A piece the copy thought free: the same place without it.
    const protocol::PlaceTileRequest refused = *asked_;
    if (!table_->handle(name, data) && run_.measuring()) ++c.unfollowed;
    // Cleared before any second try, which sets it again below; while it is set, move() sends
    // nothing.
    asked_.reset();
    if (code == PlaceErrorCodes::ERRCODE_INVALID_MEEPLE_PLACE) {
      protocol::PlaceTileRequest bare = refused;
      bare.regionOnTile = -1;
      bare.quadrantOnTile = -1;
      // The same steps as in move(): the copy is told of the request before it goes out, so that
      // it can match the response.
      table_->requested(bare);
      asked_ = bare;
      // The second try is timed by itself, without the refused one's round trip.
      askedAt_ = LoadClock::now();
      sendGame(cmd::PLACE_TILE_REQUEST, bare);
    }
    return;
  }
  // The request carries what is needed to choose a move, so it is answered without going through
  // this client's own copy.
  if (name == cmd::GET_PLAY_AI) {
    answerRobot(data);
    return;
  }
  // The copy takes the command in first, because myTurn() and turnDelayMs() below are asked about
  // the state after it.
  if (!table_->handle(name, data) && run_.measuring()) ++c.unfollowed;
  if (name == cmd::CURRENT_PLAYER_TURN) {
    // Counts everyone's turns, not just this client's, so that a timer set for an older turn can
    // tell that the game has moved on.
    ++turn_;
    if (table_->myTurn()) planMove();
  } else if (name == cmd::GAME_OVER) {
    // A table's game, counted once.
    if (run_.measuring() && role_ == Role::CREATOR) ++c.games;
    if (role_ == Role::CREATOR) run_.tablePlays(false);
    send(msg::LEAVE, json{{msg::TO_ROOM_ID, roomId_}});
    table_.reset();
    moveTimer_.cancel();
    robotTimer_.cancel();
    // The joiner sets no timer, as its next game comes through joinTable. Even with a wait of 0
    // the creation runs from the event loop, not from inside this call.
    if (role_ == Role::CREATOR) waitForTable(run_.options().noDelays ? 0 : NEXT_TABLE_MS);
  }
}

void LoadClient::waitForTable(int ms) { createTableAfter(std::chrono::milliseconds(ms)); }

// Adds the announced wait, the app's own and a random thinking time: 500 announced, 0 for the app,
// thinkMs 1000 and a draw of 0.5 give 500 + 0 + 500 = 1000 ms. The option for no delays overrides
// all three.
int LoadClient::delayMs(int announcedMs, int appMs) {
  const LoadOptions& o = run_.options();
  if (o.noDelays) return 0;
  const int think = o.thinkMs > 0 ? static_cast<int>(random_.next() * (o.thinkMs + 1)) : 0;
  return std::max(announcedMs, 0) + appMs + think;
}

void LoadClient::planMove() {
  const std::int64_t turn = turn_;
  moveTimer_.expires_after(std::chrono::milliseconds(delayMs(table_->turnDelayMs(), 0)));
  moveTimer_.async_wait([this, turn](const asio::error_code& e) {
    if (!e) move(turn);
  });
}

void LoadClient::move(std::int64_t turn) {
  // While the timer ran, the game may have ended, a later turn may have begun, or a request may
  // have gone out that is still unanswered.
  if (!table_ || turn != turn_ || !table_->myTurn() || asked_) return;
  const auto m = table_->pickMove(random_);
  if (!m) {
    // The copy has no place for a tile the room dealt: it no longer follows
    // the room; the server's clock will play the turn.
    if (run_.measuring()) ++run_.counters().unfollowed;
    return;
  }
  table_->requested(*m);
  asked_ = *m;
  // Taken before the message is built and queued, so the latency includes any wait behind an
  // earlier write.
  askedAt_ = LoadClock::now();
  sendGame(cmd::PLACE_TILE_REQUEST, *m);
}

void LoadClient::answerRobot(const json& request) {
  protocol::GetPlayAi ask;
  try {
    // Throws when the fields do not fit; the request is then counted and left unanswered.
    ask = request.get<protocol::GetPlayAi>();
  } catch (const std::exception&) {
    if (run_.measuring()) ++run_.counters().unfollowed;
    return;
  }
  const auto m = pickRobotMove(ask, random_);
  if (!m) {
    if (run_.measuring()) ++run_.counters().unfollowed;
    return;
  }
  protocol::PlaceTileRequestAi answer{ask.robotID, *m};
  robotTimer_.expires_after(std::chrono::milliseconds(delayMs(0, APP_ROBOT_ANSWER_MS)));
  // The answer is copied into the handler, since this call has returned by the time it runs. The
  // game may be over by then, hence the test of table_.
  robotTimer_.async_wait([this, answer](const asio::error_code& e) {
    if (e || !table_) return;
    if (run_.measuring()) ++run_.counters().robotMoves;
    sendGame(cmd::PLACE_TILE_REQUEST_AI, answer);
  });
}

// Game commands are wrapped twice: the outer message is the lobby's game message, the inner one
// names the command, and the room number beside it says which table it is for.
void LoadClient::sendGame(const char* name, json data) {
  send(msg::GAME, json{{msg::NAME, name}, {msg::MESSAGE, std::move(data)}, {msg::TO_ROOM_ID, roomId_}});
}

void LoadClient::send(const char* name, json data) {
  if (!open_) return;
  const std::string text = json{{msg::NAME, name}, {msg::MESSAGE, std::move(data)}}.dump();
  if (traced_) run_.traceStream() << "-> " << text << "\n";
  queued_ += text;
  // The zero byte ends the frame and keeps queued messages apart when they go out in one write.
  queued_.push_back('\0');
  writeMore();
}

// A write in progress reads straight from writing_, so that string must not change until it is
// done; new messages gather in queued_ meanwhile. A writing_ that is not empty marks the write as
// running.
void LoadClient::writeMore() {
  if (!writing_.empty() || queued_.empty() || !open_) return;
  writing_.swap(queued_);
  asio::async_write(socket_, asio::buffer(writing_), [this](const asio::error_code& error, std::size_t) {
    // Has to be emptied before writeMore is called again, which would otherwise take the write for
    // unfinished and stop sending.
    writing_.clear();
    if (error) {
      lost();
      return;
    }
    writeMore();
  });
}

void LoadClient::lost() {
  // The read and the write under way can both report the same loss; the first one is counted and
  // the rest return here.
  if (!open_) return;
  open_ = false;
  ++run_.counters().closedByServer;
  asio::error_code ignored;
  socket_.close(ignored);
  moveTimer_.cancel();
  robotTimer_.cancel();
  tableTimer_.cancel();
  // Takes back the creator's count of a table in play. It must run before table_ is reset, which
  // is what shows that a game was on.
  if (role_ == Role::CREATOR && table_) run_.tablePlays(false);
  table_.reset();
}

}  // namespace tessaland::load
