/*
 * Runs one game from set-up to final scores and reports each step through the injected Delivery.
 * startGame or restoreGame opens a turn by putting a tile in currentTile; handleCommand then takes
 * a placing request through checkPlace, applyPlace and next. next draws again, scores the laid
 * tile and moves the turn on, until no tile fits and finishGame scores the board. previewPlace
 * runs the same check, laying and scoring on cloned tiles and copied seats, so the game stays as
 * it was. Delays are only numbers inside the commands.
 */
#include "core/session/GameSession.h"

#include <algorithm>

#include "core/model/Region.h"
#include "core/model/TileCatalogue.h"
#include "core/model/serialization/RecordReader.h"
#include "core/protocol/CommandNames.h"
#include "core/rules/PieceRules.h"
#include "core/rules/Placement.h"
#include "core/rules/Scoring.h"
#include "core/session/commands/GameCommands.h"
#include "core/util/CUtils.h"
#include "core/util/UtilsAPI.h"

namespace tessaland {

using nlohmann::json;

namespace {

// Scoring changes the seats' game records through this.
class SeatLedger final : public ScoreLedger {
 public:
  // Keeps a reference, so the ledger works on whichever seats it is given: the real players in
  // next and finishGame, a copy in previewPlace. An id with no seat is passed over.
  explicit SeatLedger(std::vector<PlayerRecord>& players) : players_(players) {}
  std::size_t seatCount() const override { return players_.size(); }
  int seatPlayerID(std::size_t seat) const override { return players_[seat].id; }
  void addScore(int playerID, int points) override {
    if (auto* p = find(playerID)) p->customData.score += points;
  }
  void returnFarmer(int playerID) override {
    if (auto* p = find(playerID)) p->customData.numFarmers += 1;
  }

 private:
  PlayerRecord* find(int id) {
    for (auto& p : players_) {
      if (p.id == id) return &p;
    }
    return nullptr;
  }
  std::vector<PlayerRecord>& players_;
};

// A field that is missing or not a whole number makes the request unreadable.
std::optional<PlaceRequest> readPlaceRequest(const json& data) {
  try {
    const auto r = data.get<protocol::PlaceTileRequest>();
    return PlaceRequest{r.xPos, r.yPos, r.rotation, r.regionOnTile, r.quadrantOnTile};
  } catch (const RecordError&) {
    return std::nullopt;
  }
}

// Puts the tile on the request's cell and turn with the request's piece when
// the player has one of that kind left (and a tractor its place); the piece
// is counted off the record. Whether a piece was set.
bool layTile(Tile& tile, const PlaceRequest& req, int playerID, PlayerGameRecord* plr) {
  // The request must have passed checkPlaceOn, which holds quadrant to 3 at most before it is used
  // as an index below. When no piece can be set the tile is still laid, and only the return value
  // tells.
  tile.position(req.x, req.y);
  tile.rotate(req.rotation, false);
  if (req.region > -1 && plr && plr->numFarmers > 0) {
    tile.setModelMeeple(req.region, req.quadrant, playerID);
    plr->numFarmers -= 1;
    return true;
  }
  if (req.quadrant > -1 && plr && plr->numTractors > 0 &&
      tile.quadMarkerOverrides[static_cast<std::size_t>(req.quadrant)].has_value()) {
    tile.setModelMeeple(req.region, req.quadrant, playerID);
    plr->numTractors -= 1;
    return true;
  }
  return false;
}

}  // namespace

GameSession::GameSession(Scheduler& scheduler, Random& random, Delivery& delivery, GameSetup setup)
    : isPassToPlayer(setup.isPassToPlayer),
      gameType(std::move(setup.gameType)),
      playerColors(std::move(setup.playerColors)),
      numFarmers(setup.numFarmers),
      numTractors(setup.numTractors),
      chosenRobotLevels(std::move(setup.robotLevels)),
      tileCounts(std::move(setup.tileCounts)),
      scheduler_(scheduler),
      random_(random),
      delivery_(delivery) {
  for (auto& seat : setup.seats) {
    PlayerRecord p;
    p.id = seat.id;
    p.nickname = std::move(seat.name);
    p.customData.numFarmers = numFarmers;
    p.customData.numTractors = numTractors;
    p.customData.robotLevel = std::move(seat.robotLevel);
    players.push_back(std::move(p));
    seatKinds.push_back(seat.kind);
  }
}

// An unknown id gives nothing, so comparisons with SeatKind::ROBOT fail and such a sender is
// handled like a person.
std::optional<SeatKind> GameSession::seatKind(int id) const {
  for (std::size_t seat = 0; seat < players.size(); ++seat) {
    if (players[seat].id == id) {
      if (seat < seatKinds.size()) return seatKinds[seat];
      return std::nullopt;
    }
  }
  return std::nullopt;
}

PlayerRecord* GameSession::playerById(int id) {
  for (auto& p : players) {
    if (p.id == id) return &p;
  }
  return nullptr;
}

const PlayerRecord* GameSession::playerById(int id) const {
  for (const auto& p : players) {
    if (p.id == id) return &p;
  }
  return nullptr;
}

PlayerGameRecord* GameSession::getPlrData(int id) {
  PlayerRecord* p = playerById(id);
  return p ? &p->customData : nullptr;
}

// tileCounts from the set-up overrides the catalogue row by row; a list shorter than the catalogue
// leaves the later rows at their own count. row must be a valid catalogue index.
int GameSession::copiesOf(int row) const {
  if (row >= 0 && static_cast<std::size_t>(row) < tileCounts.size()) return tileCounts[static_cast<std::size_t>(row)];
  return tilesInit()[static_cast<std::size_t>(row)].count;
}

// One copy of a randomly picked row is laid at 0,0 and the others go to the bag. Ids run on across
// rows: with counts 2 and 3, the rows get ids 1 to 2 and 3 to 5, the start tile included.
void GameSession::buildTiles() {
  startTileIndex = CUtils::randRange(random_, 0, TILE_KINDS - 1);
  std::vector<TilePtr> bag;
  int id = 1;
  for (int row = 0; row < TILE_KINDS; ++row) {
    const TileRow& r = tilesInit()[static_cast<std::size_t>(row)];
    for (int copy = 0; copy < copiesOf(row); ++copy, ++id) {
      auto tile = std::make_shared<Tile>(r, id, true);
      if (row == startTileIndex && copy == 0) {
        tile->position(0, 0);
        tilesBoard.add(tile);
      } else {
        bag.push_back(tile);
      }
    }
  }
  tilesBag = CUtils::getNRandomObjectsFromArray(random_, bag, static_cast<int>(bag.size()));
}

json GameSession::playersInfo() const { return protocol::PlayersInfo{players}; }

// The supplies are those of a fresh game, so a caller that resumes one must send the current
// meeple counts afterwards.
json GameSession::startData(int timeToThink) const {
  protocol::Start start;
  start.timeToThink = timeToThink;
  start.places = places;
  for (const auto& p : players) start.playerColors.push_back(protocol::PlayerColor{p.id, p.customData.color});
  start.numFarmers = numFarmers;
  start.numTractors = numTractors;
  start.startTileIndex = startTileIndex;
  return start;
}

void GameSession::startGame() {
  if (started_) return;
  started_ = true;
  delivery_.toPeople(cmd::PLAYERS_INFO, playersInfo());

  std::vector<int> ids;
  for (const auto& p : players) ids.push_back(p.id);
  // The shuffled order only picks who begins; later turns follow places, which is filled in seat
  // order. There must be at least one seat, since front() is taken below.
  randomPlayersOrder =
      isPassToPlayer ? CUtils::getNRandomObjectsFromArray(random_, ids, static_cast<int>(ids.size())) : ids;
  currentPlayerID = randomPlayersOrder.front();
  currentPlayerIndex = 0;
  delivery_.handOver(currentPlayerID);

  // startData reads places, the colours and the start tile's index, so this loop and buildTiles
  // come before START is sent. A seat beyond the colour list gets an empty colour.
  for (std::size_t seat = 0; seat < players.size(); ++seat) {
    auto& p = players[seat];
    places.push_back(p.id);
    p.customData.color = seat < playerColors.size() ? playerColors[seat] : "";
    p.customData.numFarmers = numFarmers;
    p.customData.numTractors = numTractors;
  }

  buildTiles();

  delivery_.toParticipants(cmd::START, startData(TIME_TO_THINK));

  currentTile = getNextTile();
  if (!currentTile) {
    finishGame();
    return;
  }
  sendCurrentPlayer(0, currentTile->picID);
}

// The first tile of the bag, unless it fits nowhere: then random tiles of
// pictures not yet tried, until one fits or none is left. Tiles that fit
// nowhere stay in the bag.
TilePtr GameSession::getNextTile() {
  if (tilesBag.empty()) return nullptr;
  std::vector<int> excluded;
  TilePtr candidate = tilesBag.front();
  while (true) {
    if (hasValidPlacement(tilesBoard, *candidate)) {
      // Taken out at once, so the bag count sent with the turn leaves out the tile in hand.
      tilesBag.erase(std::find(tilesBag.begin(), tilesBag.end(), candidate));
      return candidate;
    }
    // The whole picture is ruled out, not just this tile. With pictures A, A, B and no room for A,
    // both A tiles leave the pool and B is tried next. Each round rules out a new picture, so the
    // loop ends.
    excluded.push_back(candidate->picID);
    std::vector<TilePtr> pool;
    for (const auto& t : tilesBag) {
      if (!CUtils::arrayContains(excluded, t->picID)) pool.push_back(t);
    }
    if (pool.empty()) return nullptr;
    candidate = pool[static_cast<std::size_t>(CUtils::randRange(random_, 0, static_cast<int>(pool.size()) - 1))];
  }
}

void GameSession::sendCurrentPlayer(int delay, int pic) {
  delivery_.handOver(currentPlayerID);
  delivery_.toParticipants(cmd::CURRENT_PLAYER_TURN,
                           protocol::CurrentPlayerTurn{currentPlayerID, static_cast<int>(tilesBag.size()), delay,
                                                       TIME_TO_THINK, pic});
}

void GameSession::handleCommand(int senderId, const std::string& name, const json& data) {
  if (name == cmd::PLACE_TILE_REQUEST) {
    handlePlaceTileRequest(senderId, data);
  } else if (name == cmd::GET_BAG_TILES) {
    handleGetBagTiles(senderId);
  }
}

// Gives its answer without changing the game. A null tile stands for no open turn, and
// checkPlaceOn refuses on it.
PlaceCheck GameSession::checkPlace(int senderId, const json& data) const {
  // No turn is open before the start and after the game is over.
  return checkPlaceOn(tilesBoard, started_ && !gameOver_ ? currentTile : nullptr, senderId == currentPlayerID,
                      seatKind(senderId) == SeatKind::ROBOT, data);
}

// The checks run in order and a later failure replaces an earlier code: turn, then place, then the
// piece only if the first two passed. A request out of turn with a bad place therefore answers
// ERRCODE_INVALID_PLACE, so the code alone does not tell whose turn it is.
PlaceCheck GameSession::checkPlaceOn(const Board& tilesBoard, const TilePtr& currentTile, bool sendersTurn,
                                     bool robot, const json& data) {
  PlaceCheck check;
  check.turnOpen = currentTile != nullptr;
  int& code = check.code;
  code = ERRCODE_OK;
  if (!check.turnOpen || !sendersTurn) code = ERRCODE_NOT_YOUR_TURN;

  const auto request = readPlaceRequest(data);
  PlaceRequest& req = check.request;
  req = request.value_or(PlaceRequest{});
  if (check.turnOpen) {
    // An unreadable request, or a rotation outside 0..3, names no place.
    if (!request || req.rotation < 0 || req.rotation > 3 ||
        !canPlace(tilesBoard, *currentTile, req.x, req.y, req.rotation)) {
      code = ERRCODE_INVALID_PLACE;
    }
  }
  if (code == ERRCODE_OK && (req.region > -1 || req.quadrant > -1)) {
    // A piece stands on one side or one quadrant; a request naming both, or
    // one out of range, asks for no place a piece can take.
    const bool readable = req.region <= 4 && req.quadrant <= 3 && (req.region < 0 || req.quadrant < 0);
    if (!readable || !canPlaceMeeple(tilesBoard, *currentTile, req.x, req.y, req.rotation, req.region,
                                     req.quadrant)) {
      code = ERRCODE_INVALID_MEEPLE_PLACE;
      // A robot's move stands without the piece.
      if (robot) {
        code = ERRCODE_OK;
        req.region = -1;
        req.quadrant = -1;
      }
    }
  }
  // Any negative number means no piece. Folding them all to -1, such as -7 to -1, gives layTile
  // and PLACE_UPDATE a single value for it.
  if (code == ERRCODE_OK) {
    req.region = std::max(req.region, -1);
    req.quadrant = std::max(req.quadrant, -1);
  }
  return check;
}

void GameSession::handlePlaceTileRequest(int senderId, const json& data) {
  const PlaceCheck check = checkPlace(senderId, data);
  // The answer goes out before the move is applied, so it is sent ahead of the scores and the next
  // turn that follow.
  delivery_.toSeat(senderId, cmd::PLACE_TILE_RESPONSE, protocol::PlaceTileResponse{check.code});

  if (check.code != ERRCODE_OK) {
    // A robot's refused move ends its turn and its tile is lost; a person
    // tries again with the same tile. A stale request from someone whose
    // turn it is not changes nothing.
    if (check.turnOpen && seatKind(senderId) == SeatKind::ROBOT && senderId == currentPlayerID) next(currentTile);
    return;
  }
  applyPlace(senderId, check.request);
}

// Checks nothing itself: the request must come from checkPlace with ERRCODE_OK while a tile is in
// hand.
void GameSession::applyPlace(int senderId, const PlaceRequest& req) {
  // next takes its tile by reference and overwrites currentTile, so it is given this local
  // pointer.
  TilePtr tile = currentTile;
  PlayerGameRecord* plr = getPlrData(senderId);
  const bool piece = layTile(*tile, req, senderId, plr);
  // What was really set, not what was asked for: a player with no piece left is reported with -1
  // and -1.
  const int setRegion = piece ? req.region : -1;
  const int setQuadrant = piece ? req.quadrant : -1;
  tilesBoard.add(tile);

  if (!isPassToPlayer) {
    delivery_.toOtherParticipants(senderId, cmd::PLACE_UPDATE,
                                  protocol::PlaceUpdate{senderId, tile->picID, tile->id,
                                                        Vector2Cmd{tile->indexes.x, tile->indexes.y},
                                                        tile->rotation, setRegion, setQuadrant});
  }
  next(tile);
}

std::optional<std::vector<ScoreAnimation>> GameSession::previewPlace(int senderId, const PlaceRequest& req) const {
  if (senderId != currentPlayerID) return std::nullopt;
  return previewPlace(turnPosition(), req);
}

// tile stays null when no turn is open, which makes previewPlace return nothing. tilesLeft and bag
// leave out the tile in hand.
TurnPosition GameSession::turnPosition() const {
  TurnPosition position;
  position.board = tilesBoard.tiles();
  position.seats = players;
  position.playerID = currentPlayerID;
  if (started_ && !gameOver_) position.tile = currentTile;
  position.tilesLeft = static_cast<int>(tilesBag.size());
  position.bag = tilesBag;
  return position;
}

// Returns the awards the move would bring: an empty list is a legal move that scores nothing, no
// value a refused one. With robot passed as false below, a piece that cannot stand refuses the
// whole preview, though checkPlace would let a robot's move go on without it.
std::optional<std::vector<ScoreAnimation>> GameSession::previewPlace(const TurnPosition& position,
                                                                    const PlaceRequest& req) {
  if (!position.tile) return std::nullopt;
  std::vector<TilePtr> copies;
  copies.reserve(position.board.size() + 1);
  for (const auto& t : position.board) copies.push_back(t->clone(false, true, true));
  Board board(copies);
  const json request = protocol::PlaceTileRequest{req.x, req.y, req.rotation, req.region, req.quadrant};
  const PlaceCheck check = checkPlaceOn(board, position.tile, true, false, request);
  if (check.code != ERRCODE_OK) return std::nullopt;
  std::vector<PlayerRecord> seats = position.seats;
  PlayerGameRecord* plr = nullptr;
  for (auto& p : seats) {
    if (p.id == position.playerID) plr = &p.customData;
  }
  TilePtr tile = position.tile->clone();
  layTile(*tile, check.request, position.playerID, plr);
  board.add(tile);
  SeatLedger ledger(seats);
  std::vector<ScoreAnimation> awards;
  // The next draw finds nothing to lay: the game ends instead of the turn.
  bool last = position.tilesLeft <= 0;
  // Without a bag in the position only tilesLeft can tell. With one, the remaining tiles are tried
  // on the new board: with two left and neither fitting anywhere, last becomes true although
  // tilesLeft is 2.
  if (!last && position.bag) {
    last = std::none_of(position.bag->begin(), position.bag->end(),
                        [&board](const TilePtr& t) { return hasValidPlacement(board, *t); });
  }
  if (!last) {
    calcEndTurn(board, tile.get(), ledger, awards);
    return awards;
  }
  // The last tile gets no end-of-turn scoring of its own, just as next goes straight to
  // finishGame.
  calcEndGame(board, ledger, awards);
  // Only what the tile finishes or touches: the rest of the board's
  // features score at the end whatever the move.
  std::erase_if(awards, [&tile](const ScoreAnimation& a) {
    return std::find(a.tiles.begin(), a.tiles.end(), tile->indexes) == a.tiles.end();
  });
  return awards;
}

// Starts each picture at 0 beside its full count, then counts up what the bag still holds. The
// start tile, the laid ones and the one in hand are in the full count but not in now.
void GameSession::handleGetBagTiles(int senderId) {
  protocol::BagTilesResponse bag;
  for (int row = 0; row < TILE_KINDS; ++row) {
    bag.bagTiles[tilesInit()[static_cast<std::size_t>(row)].pic] = protocol::BagCount{0, copiesOf(row)};
  }
  for (const auto& t : tilesBag) bag.bagTiles[t->picID].now += 1;
  delivery_.toSeat(senderId, cmd::BAG_TILES_RESPONSE, bag);
}

json GameSession::meepleCounts(int timeout) const {
  protocol::UpdateMeeples counts;
  for (const auto& p : players) {
    counts.meeples.push_back(protocol::MeepleCount{p.id, p.customData.numFarmers, p.customData.numTractors});
  }
  counts.timeout = timeout;
  return counts;
}

json GameSession::scoreTable(int timeout) const {
  protocol::UpdateScores scores;
  for (const auto& p : players) {
    scores.scores.push_back(
        protocol::ScoreEntry{p.id, p.customData.score, p.customData.numFarmers, p.customData.numTractors});
  }
  scores.timeout = timeout;
  return scores;
}

// Draws before it scores because the draw decides the kind of scoring: with a new tile the played
// one gets calcEndTurn, without one finishGame scores the board. animationData is cleared first as
// both paths fill it.
void GameSession::next(const TilePtr& played) {
  animationData.clear();
  currentTile = getNextTile();
  if (!currentTile) {
    finishGame();
    return;
  }
  // A refused robot move arrives here too, but nothing of it lies on the board, so it scores
  // nothing.
  if (played && played->positioned() && tilesBoard.at(played->indexes) == played.get()) {
    SeatLedger ledger(players);
    calcEndTurn(tilesBoard, played.get(), ledger, animationData);
  }
  // With two awards the scores wait 2 * ANIMATION_MS, until both have been shown, and the next
  // turn waits NEXT_TURN_PAUSE_MS more. The meeple counts go with no wait.
  const int delay = static_cast<int>(animationData.size()) * ANIMATION_MS;
  delivery_.toParticipants(cmd::PLAY_SCORE_ANIMATIONS, protocol::PlayScoreAnimations{animationData});
  delivery_.toParticipants(cmd::UPDATE_MEEPLES, meepleCounts(0));
  delivery_.toParticipants(cmd::UPDATE_SCORES, scoreTable(delay));

  auto it = std::find(places.begin(), places.end(), currentPlayerID);
  // Steps to the next seat and wraps round: for places 9, -1, -2 with the turn at -2, at is 3 and
  // 3 % 3 is 0, back to 9. An id not in places gives 0, the first seat.
  const std::size_t at = it == places.end() ? 0 : static_cast<std::size_t>(it - places.begin()) + 1;
  currentPlayerIndex = places.empty() ? 0 : static_cast<int>(at % places.size());
  if (!places.empty()) currentPlayerID = places[static_cast<std::size_t>(currentPlayerIndex)];
  sendCurrentPlayer(delay + NEXT_TURN_PAUSE_MS, currentTile->picID);
}

void GameSession::finishGame() {
  gameOver_ = true;
  currentTile = nullptr;
  SeatLedger ledger(players);
  // The final awards go onto the records before the outcomes are read from them.
  calcEndGame(tilesBoard, ledger, animationData);

  protocol::GameOver over;
  for (const auto& p : players) over.outcomesList.push_back(protocol::Outcome{p.id, p.nickname, p.customData.score});
  // Equal scores keep seat order.
  std::stable_sort(over.outcomesList.begin(), over.outcomesList.end(),
                   [](const protocol::Outcome& a, const protocol::Outcome& b) { return a.score > b.score; });
  const int delay = static_cast<int>(animationData.size()) * END_ANIMATION_MS;
  delivery_.toParticipants(cmd::GAME_OVER, over);
  delivery_.toParticipants(cmd::PLAY_SCORE_ANIMATIONS, protocol::PlayScoreAnimations{animationData});
  delivery_.toParticipants(cmd::UPDATE_MEEPLES, meepleCounts(0));
  delivery_.toParticipants(cmd::UPDATE_SCORES, scoreTable(delay));
}

// places is filled by startGame or by a restore, so an empty list means there is no game to save
// yet.
std::optional<GameState> GameSession::saveState(int selfID) const {
  if (places.empty()) {
    UtilsAPI::traceText("[ERROR] Unable to save game. No places");
    return std::nullopt;
  }
  GameState s;
  s.players = players;
  s.selfID = selfID;
  s.randomPlayersOrder = randomPlayersOrder;
  s.currentPlayerIndex = currentPlayerIndex;
  s.places = places;
  s.currentPlayerID = currentPlayerID;
  s.isPassToPlayer = isPassToPlayer;
  s.gameType = GAME_TYPE_STANDARD;
  for (const auto& t : tilesBag) s.tilesBag.push_back(t->getSerializableTile());
  for (const auto& t : tilesBoard.tiles()) s.tilesBoard.push_back(t->getSerializableTile());
  // The tile in hand is no longer in tilesBag, so it is saved apart or it would be lost.
  if (currentTile) s.currentTile = currentTile->getSerializableTile();
  s.startTileIndex = startTileIndex;
  s.playerColors = playerColors;
  s.numFarmers = numFarmers;
  s.numTractors = numTractors;
  s.timeToThink = TIME_TO_THINK;
  s.robotLevels = chosenRobotLevels;
  return s;
}

std::string GameSession::save(int selfID) const {
  const auto s = saveState(selfID);
  return s ? json(*s).dump() : std::string();
}

std::string GameSession::restoreGame(const json& recordJson,
                                     const std::function<SeatKind(const PlayerRecord&)>& kindOf) {
  GameState s;
  std::vector<TilePtr> bag;
  Board board;
  TilePtr drawn;
  // All reading goes into locals, so a record that fails halfway returns its reason with the
  // session untouched and nothing sent.
  try {
    s = recordJson.get<GameState>();
    bag = Tile::toTilesServer(s.tilesBag);
    board = Board(Tile::toTilesServer(s.tilesBoard));
    if (s.currentTile) drawn = Tile::toTileServer(*s.currentTile);
  } catch (const std::exception& e) {
    return std::string("not a saved game: ") + e.what();
  }

  // Everything read: take it over.
  chosenRobotLevels = s.robotLevels;
  players = s.players;
  seatKinds.clear();
  for (const auto& p : players) seatKinds.push_back(kindOf(p));
  delivery_.resumedFor(s.selfID);
  currentPlayerID = s.currentPlayerID;
  isPassToPlayer = s.isPassToPlayer;
  numFarmers = s.numFarmers;
  numTractors = s.numTractors;
  places = s.places;
  currentPlayerIndex = s.currentPlayerIndex;
  startTileIndex = s.startTileIndex;
  playerColors = s.playerColors;
  randomPlayersOrder.clear();  // a resumed game no longer knows its first order
  for (std::size_t i = 0; i < bag.size(); ++i) UtilsAPI::traceText("restore #" + std::to_string(i));
  tilesBag = std::move(bag);
  tilesBoard = std::move(board);
  started_ = true;
  gameOver_ = false;
  // The bag and board must be in place by now, since a record without a tile in hand draws a new
  // one and tests it against them.
  currentTile = drawn ? drawn : getNextTile();

  delivery_.toPeople(cmd::PLAYERS_INFO, playersInfo());
  delivery_.handOver(currentPlayerID < 0 ? FIRST_PERSON_ID : currentPlayerID);

  delivery_.toSeat(s.selfID, cmd::START, startData(s.timeToThink));
  protocol::RestoreGame laid;
  for (const auto& t : tilesBoard.tiles()) laid.board.push_back(t->getSerializableTile());
  delivery_.toSeat(s.selfID, cmd::RESTORE_GAME, laid);
  delivery_.toParticipants(cmd::UPDATE_SCORES, scoreTable(0));
  // "start" gave the table a new game's supplies; these are the saved ones.
  delivery_.toParticipants(cmd::UPDATE_MEEPLES, meepleCounts(0));
  if (!currentTile) {
    finishGame();
    return "";
  }
  sendCurrentPlayer(RESUME_TURN_DELAY_MS, currentTile->picID);
  return "";
}

// Brings one seat up to date from the present state and changes nothing in the game. START goes
// before the board, scores and counts, as in restoreGame.
void GameSession::sendResumeTo(int id) {
  if (!started_) return;
  delivery_.toSeat(id, cmd::PLAYERS_INFO, playersInfo());
  delivery_.toSeat(id, cmd::START, startData(TIME_TO_THINK));
  protocol::RestoreGame laid;
  for (const auto& t : tilesBoard.tiles()) laid.board.push_back(t->getSerializableTile());
  delivery_.toSeat(id, cmd::RESTORE_GAME, laid);
  delivery_.toSeat(id, cmd::UPDATE_SCORES, scoreTable(0));
  delivery_.toSeat(id, cmd::UPDATE_MEEPLES, meepleCounts(0));
  // A finished game stops here: the board and scores are sent, but no turn.
  if (gameOver_ || !currentTile) return;
  delivery_.toSeat(id, cmd::CURRENT_PLAYER_TURN,
                   protocol::CurrentPlayerTurn{currentPlayerID, static_cast<int>(tilesBag.size()),
                                               RESUME_TURN_DELAY_MS, TIME_TO_THINK, currentTile->picID});
}

}  // namespace tessaland
