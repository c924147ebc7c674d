/*
 * Runs a local game from dealing to the final table. startGame() deals and opens the first turn; a
 * placement request is checked, answered, carried out on the drawn tile and followed by next(),
 * which draws a tile, scores the laid one and opens the next turn, or ends the game when nothing
 * can be drawn. restoreGame() enters the same cycle from a saved record. currentTile,
 * currentPlayerID, started_ and gameOver_ together decide whether a request is accepted. Scores
 * and pieces in hand live in the seats' customData.
 */
#include "server/SinglePlayerController.h"

#include <algorithm>

#include "model/Region.h"
#include "model/serialization/RecordReader.h"
#include "rules/PieceRules.h"
#include "rules/Placement.h"
#include "rules/Scoring.h"
#include "server/CommandNames.h"
#include "util/CUtils.h"
#include "util/UtilsAPI.h"

namespace tessaland {

using nlohmann::json;

namespace {

// Scoring changes the seats' game records through this.
class SeatLedger final : public ScoreLedger {
 public:
  // Holds a reference, not a copy, so points land directly in the seats. It must not outlive the
  // vector; next() and finishGame() each make one just for a single scoring call.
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
  // Linear search by id. An id without a seat gives null, and the two callers then change nothing.
  PlayerRecord* find(int id) {
    for (auto& p : players_) {
      if (p.id == id) return &p;
    }
    return nullptr;
  }
  std::vector<PlayerRecord>& players_;
};

json cellJson(Cell c) { return json{{"x", c.x}, {"y", c.y}}; }

}  // namespace

SinglePlayerController::SinglePlayerController(Scheduler& scheduler, Random& random, bool passGame,
                                               CommandReceiver* manager, int numPlayers, int farmers,
                                               int tractors, std::string type,
                                               std::vector<std::string> colors)
    : SinglePlayerServer(passGame, manager, numPlayers, farmers, tractors, std::move(type),
                         std::move(colors)),
      scheduler_(scheduler),
      random_(random) {}

// Makes one tile per copy in the table, with ids counting up from 1 across rows: if the first row
// has 2 copies they get ids 1 and 2, and the second row starts at 3. startTileIndex is a row of
// the table, not a tile id.
void SinglePlayerController::buildTiles() {
  startTileIndex = CUtils::randRange(random_, 0, TILE_KINDS - 1);
  std::vector<TilePtr> bag;
  int id = 1;
  for (int row = 0; row < TILE_KINDS; ++row) {
    const TileRow& r = tilesInit()[static_cast<std::size_t>(row)];
    for (int copy = 0; copy < r.count; ++copy, ++id) {
      auto tile = std::make_shared<Tile>(r, id, true);
      // Only the first copy of the chosen row goes on the board; its other copies stay in the bag
      // like any tile. add() is given no cell, so the tile must be positioned before it.
      if (row == startTileIndex && copy == 0) {
        tile->position(0, 0);
        tilesBoard.add(tile);
      } else {
        bag.push_back(tile);
      }
    }
  }
  // Asking for as many tiles as the bag holds reorders it. getNextTile() tries the front first, so
  // this order is the drawing order as long as the front tile fits.
  tilesBag = CUtils::getNRandomObjectsFromArray(random_, bag, static_cast<int>(bag.size()));
}

// Works once: a second call, or a call after restoreGame(), returns at once because started_ is
// set. At least one player must be seated, since the first entry of the order is read unchecked.
void SinglePlayerController::startGame() {
  if (started_) return;
  started_ = true;
  json playersInfo = json::array();
  for (const auto& p : players) playersInfo.push_back(p);
  toClient(cmd::PLAYERS_INFO, json{{fld::PLAYERS_INFO, playersInfo}});

  std::vector<int> ids;
  for (const auto& p : players) ids.push_back(p.id);
  // A random order is drawn only when isPassToPlayer is set; otherwise it is seat order. Its front
  // entry opens the game, and next() then goes round in the order of `places`.
  randomPlayersOrder =
      isPassToPlayer ? CUtils::getNRandomObjectsFromArray(random_, ids, static_cast<int>(ids.size())) : ids;
  currentPlayerID = randomPlayersOrder.front();
  currentPlayerIndex = 0;
  if (isPassToPlayer) passToPlayer(currentPlayerID);

  for (std::size_t seat = 0; seat < players.size(); ++seat) {
    auto& p = players[seat];
    places.push_back(p.id);
    // A seat beyond the end of the colour list gets an empty colour instead of reading past it.
    p.customData.color = seat < playerColors.size() ? playerColors[seat] : "";
    p.customData.numFarmers = numFarmers;
    p.customData.numTractors = numTractors;
  }

  // Must come before the "start" message below, which carries the startTileIndex chosen here.
  buildTiles();

  json colors = json::array();
  for (const auto& p : players) colors.push_back(json{{fld::PLAYER_ID, p.id}, {fld::COLOR, p.customData.color}});
  sendToParticipants(cmd::START, json{{fld::TIME_TO_THINK, TIME_TO_THINK},
                                      {fld::PLACES, places},
                                      {fld::PLAYER_COLORS, colors},
                                      {fld::NUM_FARMERS, numFarmers},
                                      {fld::NUM_TRACTORS, numTractors},
                                      {fld::START_TILE_INDEX, startTileIndex}});

  // Drawn after "start" has gone out, so the table is set up before the first turn, or the end of
  // the game, is announced.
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
TilePtr SinglePlayerController::getNextTile() {
  if (tilesBag.empty()) return nullptr;
  std::vector<int> excluded;
  TilePtr candidate = tilesBag.front();
  while (true) {
    if (hasValidPlacement(tilesBoard, *candidate)) {
      // Taken out before the turn is announced, so the tile count sent to the players leaves out
      // the drawn tile.
      tilesBag.erase(std::find(tilesBag.begin(), tilesBag.end(), candidate));
      return candidate;
    }
    // Excluding by picture rules out all copies at once, and each round adds a new picture, so the
    // loop must end. With pictures 5, 5, 9 in the bag and 5 fitting nowhere, the pool is just the
    // 9; if that fails too, the pool is empty and null ends the game.
    excluded.push_back(candidate->picID);
    std::vector<TilePtr> pool;
    for (const auto& t : tilesBag) {
      if (!CUtils::arrayContains(excluded, t->picID)) pool.push_back(t);
    }
    if (pool.empty()) return nullptr;
    candidate = pool[static_cast<std::size_t>(CUtils::randRange(random_, 0, static_cast<int>(pool.size()) - 1))];
  }
}

// `delay` is passed on as the message's timeout, apart from the thinking time. The tile count is
// what remains in the bag without the drawn tile.
void SinglePlayerController::sendCurrentPlayer(int delay, int pic) {
  if (isPassToPlayer) passToPlayer(currentPlayerID);
  sendToParticipants(cmd::CURRENT_PLAYER_TURN, json{{fld::CURRENT_PLAYER_ID, currentPlayerID},
                                                    {fld::NUM_TILES, tilesBag.size()},
                                                    {fld::TIMEOUT, delay},
                                                    {fld::TIME, TIME_TO_THINK},
                                                    {fld::PIC_ID, pic}});
}

void SinglePlayerController::handleCommand(int senderId, const std::string& name, const json& data) {
  if (name == cmd::PLACE_TILE_REQUEST) {
    handlePlaceTileRequest(senderId, data);
  } else if (name == cmd::GET_BAG_TILES) {
    handleGetBagTiles(senderId);
  }
}

namespace {

// The fields of a placement request; a field that is missing or not a whole
// number makes the request unreadable.
struct PlaceRequest {
  int x = 0;
  int y = 0;
  int rotation = 0;
  // -1 in both region and quadrant means the tile is laid without a piece.
  int region = -1;
  int quadrant = -1;
};

// All five fields are required, so a request without a piece must still send its region and
// quadrant, as -1. The reader's exception becomes an empty result here, which the caller answers
// with an error code.
std::optional<PlaceRequest> readPlaceRequest(const json& data) {
  try {
    PlaceRequest r;
    r.x = record::intField(data, fld::X_POS, "request");
    r.y = record::intField(data, fld::Y_POS, "request");
    r.rotation = record::intField(data, fld::ROTATION, "request");
    r.region = record::intField(data, fld::REGION_ON_TILE, "request");
    r.quadrant = record::intField(data, fld::QUADRANT_ON_TILE, "request");
    return r;
  } catch (const RecordError&) {
    return std::nullopt;
  }
}

}  // namespace

// Checks run in the order turn, place, piece, and the reply is sent before anything changes. Only
// a request that ends with ERRCODE_OK touches the tile, the supplies or the board.
void SinglePlayerController::handlePlaceTileRequest(int senderId, const json& data) {
  // No turn is open before the start and after the game is over.
  const bool turnOpen = started_ && !gameOver_ && currentTile != nullptr;
  int code = ERRCODE_OK;
  if (!turnOpen || senderId != currentPlayerID) code = ERRCODE_NOT_YOUR_TURN;

  const auto request = readPlaceRequest(data);
  // Defaults stand in for an unreadable request so the code below can read the fields; the
  // `!request` test still refuses it while a turn is open.
  PlaceRequest req = request.value_or(PlaceRequest{});
  if (turnOpen) {
    // An unreadable request, or a rotation outside 0..3, names no place.
    if (!request || req.rotation < 0 || req.rotation > 3 ||
        !canPlace(tilesBoard, *currentTile, req.x, req.y, req.rotation)) {
      code = ERRCODE_INVALID_PLACE;
    }
  }
  // Region runs 0..4 and quadrant 0..3. Region 2 with quadrant -1 can be asked about; region 2
  // with quadrant 1 is refused before canPlaceMeeple() is called, so that call never sees both.
  if (code == ERRCODE_OK && (req.region > -1 || req.quadrant > -1)) {
    // A piece stands on one side or one quadrant; a request naming both, or
    // one out of range, asks for no place a piece can take.
    const bool readable = req.region <= 4 && req.quadrant <= 3 && (req.region < 0 || req.quadrant < 0);
    if (!readable || !canPlaceMeeple(tilesBoard, *currentTile, req.x, req.y, req.rotation, req.region,
                                     req.quadrant)) {
      code = ERRCODE_INVALID_MEEPLE_PLACE;
      // Negative ids are robots. A robot's bad piece is dropped and its tile still laid, so the
      // game moves on, while a person gets the error and keeps the turn.
      if (senderId < 0) {
        code = ERRCODE_OK;
        req.region = -1;
        req.quadrant = -1;
      }
    }
  }
  if (code == ERRCODE_OK) {
    // Any negative number means "no piece"; -7 becomes -1, so setModelMeeple() below gets a single
    // marker for the unused one of the two.
    req.region = std::max(req.region, -1);
    req.quadrant = std::max(req.quadrant, -1);
  }

  sendTo(senderId, cmd::PLACE_TILE_RESPONSE, json{{fld::ERROR_CODE, code}});

  if (code != ERRCODE_OK) {
    // A robot's refused move ends its turn and its tile is lost; a person
    // tries again with the same tile. A stale request from someone whose
    // turn it is not changes nothing.
    if (turnOpen && senderId < 0 && senderId == currentPlayerID) next(currentTile);
    return;
  }

  // A second owner of the tile is needed: next() replaces currentTile before it scores the tile
  // just laid.
  TilePtr tile = currentTile;
  tile->position(req.x, req.y);
  tile->rotate(req.rotation, false);
  PlayerGameRecord* plr = getPlrData(senderId);
  int setRegion = -1;
  int setQuadrant = -1;
  // A region takes a farmer from the supply, a quadrant a tractor, and the quadrant must also have
  // an entry in quadMarkerOverrides. If the supply is empty or that entry is missing, the tile is
  // laid without a piece and setRegion and setQuadrant stay -1.
  if (req.region > -1 && plr && plr->numFarmers > 0) {
    tile->setModelMeeple(req.region, req.quadrant, senderId);
    plr->numFarmers -= 1;
    setRegion = req.region;
    setQuadrant = req.quadrant;
  } else if (req.quadrant > -1 && plr && plr->numTractors > 0 &&
             tile->quadMarkerOverrides[static_cast<std::size_t>(req.quadrant)].has_value()) {
    tile->setModelMeeple(req.region, req.quadrant, senderId);
    plr->numTractors -= 1;
    setRegion = req.region;
    setQuadrant = req.quadrant;
  }
  tilesBoard.add(tile);

  if (!isPassToPlayer) {
    // Reports setRegion and setQuadrant, not the requested values, so the others see a piece only
    // when one was really put down.
    sendToOtherParticipants(cmd::PLACE_UPDATE, senderId,
                            json{{fld::PLAYER_ID, senderId},
                                 {fld::PIC_ID, tile->picID},
                                 {fld::ID, tile->id},
                                 {fld::INDEXES, cellJson(tile->indexes)},
                                 {fld::ROTATION, tile->rotation},
                                 {fld::REGION_ON_TILE, setRegion},
                                 {fld::QUADRANT_ON_TILE, setQuadrant}});
  }
  next(tile);
}

// Lists each picture in the tile table with its total and how many are still in the bag. The drawn
// tile counts as gone: of 4 copies with one laid and one drawn, `now` is 2 and `total` 4. Pictures
// with none left stay listed with 0.
void SinglePlayerController::handleGetBagTiles(int senderId) {
  json bagTiles = json::object();
  for (const auto& row : tilesInit()) {
    bagTiles[std::to_string(row.pic)] = json{{fld::NOW, 0}, {fld::TOTAL, row.count}};
  }
  for (const auto& t : tilesBag) {
    auto& entry = bagTiles[std::to_string(t->picID)];
    entry[fld::NOW] = entry[fld::NOW].get<int>() + 1;
  }
  sendTo(senderId, cmd::BAG_TILES_RESPONSE, json{{fld::BAG_TILES, bagTiles}});
}

// The counts are pieces still in hand, not those on the board: laying one lowers them, and a
// farmer returned by scoring raises them.
json SinglePlayerController::meepleCounts() const {
  json list = json::array();
  for (const auto& p : players) {
    list.push_back(json{{fld::PLAYER_ID, p.id},
                        {fld::NUM_FARMERS, p.customData.numFarmers},
                        {fld::NUM_TRACTORS, p.customData.numTractors}});
  }
  return list;
}

json SinglePlayerController::scoreTable() const {
  json list = json::array();
  for (const auto& p : players) {
    list.push_back(json{{fld::PLAYER_ID, p.id},
                        {fld::SCORE, p.customData.score},
                        {fld::NUM_FARMERS, p.customData.numFarmers},
                        {fld::NUM_TRACTORS, p.customData.numTractors}});
  }
  return list;
}

// Draws before scoring, because the draw decides which scoring applies. If no tile can be drawn,
// the end-of-turn scoring is skipped and the last tile's features are left to calcEndGame(), which
// scores the meeples still on the board. Otherwise the turn is scored, reported and passed on.
void SinglePlayerController::next(const TilePtr& played) {
  animationData.clear();
  currentTile = getNextTile();
  if (!currentTile) {
    finishGame();
    return;
  }
  // Holds only for a tile that really lies on the board; after a robot's refused move nothing was
  // laid and there is nothing to score.
  if (played && played->positioned() && tilesBoard.at(played->indexes) == played.get()) {
    SeatLedger ledger(players);
    calcEndTurn(tilesBoard, played.get(), ledger, animationData);
  }
  // Animations are given one time slot each, so 3 of them delay the score table by 3 *
  // ANIMATION_MS and the next turn by that plus NEXT_TURN_PAUSE_MS. Piece counts are sent with no
  // delay.
  const int delay = static_cast<int>(animationData.size()) * ANIMATION_MS;
  sendToParticipants(cmd::PLAY_SCORE_ANIMATIONS, json{{fld::ANIMATIONS, animationData}});
  sendToParticipants(cmd::UPDATE_MEEPLES, json{{fld::MEEPLES, meepleCounts()}, {fld::TIMEOUT, 0}});
  sendToParticipants(cmd::UPDATE_SCORES, json{{fld::SCORES, scoreTable()}, {fld::TIMEOUT, delay}});

  // The next seat is found from the current player's id, not from the stored index. With places 4,
  // 7, -1 and player 7 on turn, `at` is 2 and -1 follows; after -1, 3 % 3 wraps to 0 and player 4.
  // An id not in the list leads to the first seat, and the empty check avoids a modulo by zero.
  auto it = std::find(places.begin(), places.end(), currentPlayerID);
  const std::size_t at = it == places.end() ? 0 : static_cast<std::size_t>(it - places.begin()) + 1;
  currentPlayerIndex = places.empty() ? 0 : static_cast<int>(at % places.size());
  if (!places.empty()) currentPlayerID = places[static_cast<std::size_t>(currentPlayerIndex)];
  sendCurrentPlayer(delay + NEXT_TURN_PAUSE_MS, currentTile->picID);
}

// Closes the game first: with gameOver_ set and no current tile, later placement requests are
// refused. The outcomes are gathered after calcEndGame() because that call adds the last points.
void SinglePlayerController::finishGame() {
  gameOver_ = true;
  currentTile = nullptr;
  SeatLedger ledger(players);
  calcEndGame(tilesBoard, ledger, animationData);

  struct Outcome {
    int id;
    std::string name;
    int score;
  };
  std::vector<Outcome> outcomes;
  for (const auto& p : players) outcomes.push_back(Outcome{p.id, p.nickname, p.customData.score});
  // Equal scores keep seat order.
  std::stable_sort(outcomes.begin(), outcomes.end(),
                   [](const Outcome& a, const Outcome& b) { return a.score > b.score; });
  json list = json::array();
  for (const auto& o : outcomes) {
    list.push_back(json{{fld::PLAYER_ID, o.id}, {fld::PLAYER_USERNAME, o.name}, {fld::SCORE, o.score}});
  }
  const int delay = static_cast<int>(animationData.size()) * END_ANIMATION_MS;
  sendToParticipants(cmd::GAME_OVER, json{{fld::OUTCOMES_LIST, list}});
  sendToParticipants(cmd::PLAY_SCORE_ANIMATIONS, json{{fld::ANIMATIONS, animationData}});
  sendToParticipants(cmd::UPDATE_MEEPLES, json{{fld::MEEPLES, meepleCounts()}, {fld::TIMEOUT, 0}});
  sendToParticipants(cmd::UPDATE_SCORES, json{{fld::SCORES, scoreTable()}, {fld::TIMEOUT, delay}});
}

void SinglePlayerController::leave() {
  if (robotSeats) robotSeats->leave();
}

// `places` is filled by startGame() or restoreGame(), so an empty list means there is no game to
// save. The record is a snapshot with tiles in serialized form, and the bag is written front to
// back, the order in which getNextTile() looks at it.
std::optional<GameState> SinglePlayerController::saveState() const {
  if (places.empty() || !self) {
    UtilsAPI::traceText("[ERROR] Unable to save game. No places");
    return std::nullopt;
  }
  GameState s;
  s.players = players;
  s.selfID = *self;
  s.randomPlayersOrder = randomPlayersOrder;
  s.currentPlayerIndex = currentPlayerIndex;
  s.places = places;
  s.currentPlayerID = currentPlayerID;
  s.isPassToPlayer = isPassToPlayer;
  s.gameType = GAME_TYPE_STANDARD;
  for (const auto& t : tilesBag) s.tilesBag.push_back(t->getSerializableTile());
  for (const auto& t : tilesBoard.tiles()) s.tilesBoard.push_back(t->getSerializableTile());
  // With no tile drawn the field stays empty, and restoreGame() then draws one from the bag
  // itself.
  if (currentTile) s.currentTile = currentTile->getSerializableTile();
  s.startTileIndex = startTileIndex;
  s.playerColors = playerColors;
  s.numFarmers = numFarmers;
  s.numTractors = numTractors;
  s.timeToThink = TIME_TO_THINK;
  s.robotLevels = robotLevels;
  return s;
}

// Returns an empty text when there is nothing to save, so callers must check for that before
// storing it.
std::string SinglePlayerController::save() const {
  const auto s = saveState();
  return s ? json(*s).dump() : std::string();
}

// Returns an empty text on success and a reason otherwise. Everything that can refuse the record
// runs on locals inside the try block, so a damaged record leaves the game in progress untouched.
std::string SinglePlayerController::restoreGame(const json& recordJson) {
  GameState s;
  std::vector<TilePtr> bag;
  Board board;
  TilePtr drawn;
  try {
    s = recordJson.get<GameState>();
    bag = Tile::toTilesServer(s.tilesBag);
    board = Board(Tile::toTilesServer(s.tilesBoard));
    if (s.currentTile) drawn = Tile::toTileServer(*s.currentTile);
  } catch (const std::exception& e) {
    return std::string("not a saved game: ") + e.what();
  }

  // Everything read: take it over.
  robotLevels = s.robotLevels;
  players = s.players;
  self = s.selfID;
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
  // The saved drawn tile stays the current one, so the interrupted turn goes on with it. The
  // fallback draw reads tilesBag and tilesBoard, so both must be taken over before this line.
  currentTile = drawn ? drawn : getNextTile();

  json playersInfo = json::array();
  for (const auto& p : players) playersInfo.push_back(p);
  toClient(cmd::PLAYERS_INFO, json{{fld::PLAYERS_INFO, playersInfo}});
  // Robots have negative ids and cannot be handed the device, so PLAYER_ID stands in when a robot
  // is on turn.
  if (isPassToPlayer) passToPlayer(currentPlayerID < 0 ? PLAYER_ID : currentPlayerID);

  json colors = json::array();
  for (const auto& p : players) colors.push_back(json{{fld::PLAYER_ID, p.id}, {fld::COLOR, p.customData.color}});
  const int selfId = *self;
  // Uses the thinking time from the record, not the TIME_TO_THINK constant that startGame() sends.
  sendTo(selfId, cmd::START, json{{fld::TIME_TO_THINK, s.timeToThink},
                                  {fld::PLACES, places},
                                  {fld::PLAYER_COLORS, colors},
                                  {fld::NUM_FARMERS, numFarmers},
                                  {fld::NUM_TRACTORS, numTractors},
                                  {fld::START_TILE_INDEX, startTileIndex}});
  json boardList = json::array();
  for (const auto& t : tilesBoard.tiles()) boardList.push_back(t->getSerializableTile());
  // Sent after "start", which sets up a new table; the saved board, scores and supplies are then
  // laid over it in turn.
  sendTo(selfId, cmd::RESTORE_GAME, json{{fld::BOARD, boardList}});
  sendToParticipants(cmd::UPDATE_SCORES, json{{fld::SCORES, scoreTable()}, {fld::TIMEOUT, 0}});
  // "start" gave the table a new game's supplies; these are the saved ones.
  sendToParticipants(cmd::UPDATE_MEEPLES, json{{fld::MEEPLES, meepleCounts()}, {fld::TIMEOUT, 0}});
  // A record with no drawn tile and no tile that fits goes straight to final scoring. The restore
  // itself succeeded, so the result is still the empty text.
  if (!currentTile) {
    finishGame();
    return "";
  }
  sendCurrentPlayer(RESUME_TURN_DELAY_MS, currentTile->picID);
  return "";
}

}  // namespace tessaland
