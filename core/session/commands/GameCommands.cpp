/*
 * Translates each game command between its struct and its JSON record, with a to_json to write and
 * a read to take it back. The read functions pass their reader's mode down to nested records and
 * lists, so one set of code serves both the strict and the lenient side. Keys come from the shared
 * fld names, and a field added to one direction must be added to the other. Optional fields stay
 * optional in strict mode too; the rest refuse the record there and take a fallback in lenient
 * mode.
 */
#include "core/session/commands/GameCommands.h"

namespace tessaland::protocol {

using nlohmann::json;

namespace {

// Records of the model read by their own (strict) readers; a lenient list
// leaves out the entries they refuse.
template <class T>
T modelRecord(const json& entry) {
  // An exception from the model's reader passes through here on purpose: listOf catches it to drop
  // the entry, or lets it go on in strict mode.
  return entry.get<T>();
}

// A player record as "players_info" carries it: a new game's seats have no
// colour yet, so none is required here (the saved game's reader requires one).
PlayerRecord playerOf(const json& entry, ReadMode mode) {
  // A lenient read of an entry that is no object does not fail: it yields a record of fallbacks
  // with id 0, so such an entry stays in the list.
  const FieldReader f(entry, mode, "player");
  PlayerRecord p;
  p.id = f.integer(fld::ID);
  p.nickname = f.text(fld::NICKNAME);
  p.avatar = f.text(fld::AVATAR);
  p.gender = f.text(fld::GENDER);
  p.vip = f.boolean(fld::VIP);
  // Copied as raw JSON whatever its type, and left at its default when absent, even in strict
  // mode.
  if (const auto it = entry.find(fld::EXTERNAL_ID); it != entry.end()) p.externalID = *it;
  p.client = f.text(fld::CLIENT);
  p.extras = f.object(fld::EXTRAS);
  p.rank = f.integer(fld::RANK);
  // The game values sit one level deeper and need a reader of their own. If a lenient read finds
  // no such object, the colour is empty and the counts are 0.
  const FieldReader c(f.object(fld::CUSTOM_DATA), mode, fld::CUSTOM_DATA);
  p.customData.color = c.text(fld::COLOR);
  p.customData.score = c.integer(fld::SCORE);
  p.customData.numFarmers = c.integer(fld::NUM_FARMERS);
  p.customData.numTractors = c.integer(fld::NUM_TRACTORS);
  // A seat without a robot level may leave the field out or send null.
  p.customData.robotLevel = c.optionalText(fld::ROBOT_LEVEL);
  return p;
}

// This and the next three readers share one signature because FieldReader::records takes them as
// plain function pointers and makes the nested reader for them.
void readColor(const FieldReader& f, PlayerColor& r) {
  r.playerID = f.integer(fld::PLAYER_ID);
  r.color = f.text(fld::COLOR);
}

void readMeeples(const FieldReader& f, MeepleCount& r) {
  r.playerID = f.integer(fld::PLAYER_ID);
  r.numFarmers = f.integer(fld::NUM_FARMERS);
  r.numTractors = f.integer(fld::NUM_TRACTORS);
}

// The same pieces as in readMeeples travel with the score, so one command can bring both up to
// date.
void readScore(const FieldReader& f, ScoreEntry& r) {
  r.playerID = f.integer(fld::PLAYER_ID);
  r.score = f.integer(fld::SCORE);
  r.numFarmers = f.integer(fld::NUM_FARMERS);
  r.numTractors = f.integer(fld::NUM_TRACTORS);
}

void readOutcome(const FieldReader& f, Outcome& r) {
  r.playerID = f.integer(fld::PLAYER_ID);
  r.playerUsername = f.text(fld::PLAYER_USERNAME);
  r.score = f.integer(fld::SCORE);
}

void readBagCount(const FieldReader& f, BagCount& r) {
  r.now = f.integer(fld::NOW);
  r.total = f.integer(fld::TOTAL);
}

// Shared by a person's request and a robot's, so the two describe a move with the same keys.
json placeFields(const PlaceTileRequest& r) {
  return json{{fld::X_POS, r.xPos},
              {fld::Y_POS, r.yPos},
              {fld::ROTATION, r.rotation},
              {fld::REGION_ON_TILE, r.regionOnTile},
              {fld::QUADRANT_ON_TILE, r.quadrantOnTile}};
}

}  // namespace

void to_json(json& j, const PlayersInfo& r) {
  json list = json::array();
  for (const auto& p : r.playersInfo) list.push_back(p);
  j = json{{fld::PLAYERS_INFO, list}};
}

void read(const FieldReader& f, PlayersInfo& r) {
  const ReadMode mode = f.mode();
  // listOf hands over only the entry, so the mode has to be captured for playerOf to be as strict
  // as the outer reader.
  r.playersInfo = f.listOf<PlayerRecord>(fld::PLAYERS_INFO, [mode](const json& e) { return playerOf(e, mode); });
}

void to_json(json& j, const Start& r) {
  json colors = json::array();
  for (const auto& c : r.playerColors) colors.push_back(json{{fld::PLAYER_ID, c.playerID}, {fld::COLOR, c.color}});
  j = json{{fld::TIME_TO_THINK, r.timeToThink},
           {fld::PLACES, r.places},
           {fld::PLAYER_COLORS, colors},
           {fld::NUM_FARMERS, r.numFarmers},
           {fld::NUM_TRACTORS, r.numTractors},
           {fld::START_TILE_INDEX, r.startTileIndex}};
}

void read(const FieldReader& f, Start& r) {
  r.timeToThink = f.integer(fld::TIME_TO_THINK);
  // A lenient read skips entries that are no whole numbers, so the list can come out shorter than
  // it was sent.
  r.places = f.integers(fld::PLACES);
  r.playerColors = f.records(fld::PLAYER_COLORS, readColor);
  r.numFarmers = f.integer(fld::NUM_FARMERS);
  r.numTractors = f.integer(fld::NUM_TRACTORS);
  r.startTileIndex = f.integer(fld::START_TILE_INDEX);
}

void to_json(json& j, const CurrentPlayerTurn& r) {
  j = json{{fld::CURRENT_PLAYER_ID, r.currentPlayerID},
           {fld::NUM_TILES, r.numTiles},
           {fld::TIMEOUT, r.timeout},
           {fld::TIME, r.time},
           {fld::PIC_ID, r.picID}};
}

// Of these fields only the timeout may be missing in strict mode; a lenient read also takes a
// malformed one as 0.
void read(const FieldReader& f, CurrentPlayerTurn& r) {
  r.currentPlayerID = f.integer(fld::CURRENT_PLAYER_ID);
  r.numTiles = f.integer(fld::NUM_TILES);
  // Handled at once without a delay.
  r.timeout = f.optionalInteger(fld::TIMEOUT).value_or(0);
  r.time = f.integer(fld::TIME);
  r.picID = f.integer(fld::PIC_ID);
}

void to_json(json& j, const PlaceTileResponse& r) { j = json{{fld::ERROR_CODE, r.errorCode}}; }

// A lenient read of a missing code gives 0, the same as a code of 0 that was sent.
void read(const FieldReader& f, PlaceTileResponse& r) { r.errorCode = f.integer(fld::ERROR_CODE); }

void to_json(json& j, const PlaceUpdate& r) {
  j = json{{fld::PLAYER_ID, r.playerID},
           {fld::PIC_ID, r.picID},
           {fld::ID, r.id},
           {fld::INDEXES, r.indexes},
           {fld::ROTATION, r.rotation},
           {fld::REGION_ON_TILE, r.regionOnTile},
           {fld::QUADRANT_ON_TILE, r.quadrantOnTile}};
}

void read(const FieldReader& f, PlaceUpdate& r) {
  r.playerID = f.integer(fld::PLAYER_ID);
  r.picID = f.integer(fld::PIC_ID);
  r.id = f.integer(fld::ID);
  // The cell is a nested record, read in the same mode and named by its own key in errors.
  const FieldReader cell(f.object(fld::INDEXES), f.mode(), fld::INDEXES);
  // A lenient read puts a missing coordinate off the board instead of at 0, which could be taken
  // for a real cell.
  r.indexes.x = cell.integer(fld::X, OFF_BOARD);
  r.indexes.y = cell.integer(fld::Y, OFF_BOARD);
  r.rotation = f.integer(fld::ROTATION);
  // Regions and quadrants count from 0, so the fallback must be -1: a 0 would put a piece on the
  // tile that nobody placed.
  r.regionOnTile = f.integer(fld::REGION_ON_TILE, -1);
  r.quadrantOnTile = f.integer(fld::QUADRANT_ON_TILE, -1);
}

void to_json(json& j, const PlayScoreAnimations& r) { j = json{{fld::ANIMATIONS, r.animations}}; }

void read(const FieldReader& f, PlayScoreAnimations& r) {
  // Each award is read on its own, so a lenient client still shows the others when one is refused.
  r.animations = f.listOf<ScoreAnimation>(fld::ANIMATIONS, modelRecord<ScoreAnimation>);
}

void to_json(json& j, const UpdateMeeples& r) {
  json list = json::array();
  for (const auto& m : r.meeples) {
    list.push_back(
        json{{fld::PLAYER_ID, m.playerID}, {fld::NUM_FARMERS, m.numFarmers}, {fld::NUM_TRACTORS, m.numTractors}});
  }
  j = json{{fld::MEEPLES, list}, {fld::TIMEOUT, r.timeout}};
}

void read(const FieldReader& f, UpdateMeeples& r) {
  r.meeples = f.records(fld::MEEPLES, readMeeples);
  // An absent timeout reads as 0 in both modes, as for the turn command.
  r.timeout = f.optionalInteger(fld::TIMEOUT).value_or(0);
}

void to_json(json& j, const UpdateScores& r) {
  json list = json::array();
  for (const auto& s : r.scores) {
    list.push_back(json{{fld::PLAYER_ID, s.playerID},
                        {fld::SCORE, s.score},
                        {fld::NUM_FARMERS, s.numFarmers},
                        {fld::NUM_TRACTORS, s.numTractors}});
  }
  j = json{{fld::SCORES, list}, {fld::TIMEOUT, r.timeout}};
}

void read(const FieldReader& f, UpdateScores& r) {
  // A lenient entry with a missing number is kept with 0 in its place, not dropped, so its score
  // or piece count reads as 0.
  r.scores = f.records(fld::SCORES, readScore);
  r.timeout = f.optionalInteger(fld::TIMEOUT).value_or(0);
}

void to_json(json& j, const GameOver& r) {
  json list = json::array();
  for (const auto& o : r.outcomesList) {
    list.push_back(json{{fld::PLAYER_ID, o.playerID}, {fld::PLAYER_USERNAME, o.playerUsername}, {fld::SCORE, o.score}});
  }
  j = json{{fld::OUTCOMES_LIST, list}};
}

void read(const FieldReader& f, GameOver& r) {
  r.outcomesList = f.records(fld::OUTCOMES_LIST, readOutcome);
}

void to_json(json& j, const RestoreGame& r) { j = json{{fld::BOARD, r.board}}; }

void read(const FieldReader& f, RestoreGame& r) {
  // Tiles keep the order they were sent in; a lenient read leaves out those that the tile's own
  // reader refuses.
  r.board = f.listOf<TileServerSerialize>(fld::BOARD, modelRecord<TileServerSerialize>);
}

void to_json(json& j, const BagTilesResponse& r) {
  json bag = json::object();
  for (const auto& [pic, count] : r.bagTiles) {
    // JSON keys are text, so picture 12 is written under "12" and has to be parsed back in read.
    bag[std::to_string(pic)] = json{{fld::NOW, count.now}, {fld::TOTAL, count.total}};
  }
  j = json{{fld::BAG_TILES, bag}};
}

// Adds to the map without clearing it, so pictures already in r stay unless the record names them
// again. Pass a fresh r to get just the record's counts.
void read(const FieldReader& f, BagTilesResponse& r) {
  for (const auto& [key, value] : f.object(fld::BAG_TILES).items()) {
    try {
      std::size_t used = 0;
      const int pic = std::stoi(key, &used);
      // "12a" parses as 12 with two of three characters used; without this check it would pass for
      // picture 12.
      if (used != key.size()) throw RecordError("bagTiles has the key " + key + ", not a picture number");
      readBagCount(FieldReader(value, f.mode(), fld::BAG_TILES), r.bagTiles[pic]);
    } catch (const std::exception&) {
      // A bad key and a bad count both end here. A strict read reports them in one form that names
      // the key; a lenient read goes on with the next picture.
      if (f.mode() == ReadMode::STRICT) throw RecordError("bagTiles." + key + " is not a picture's count");
    }
  }
}

void to_json(json& j, const GetPlayAi& r) {
  json plrs = json::array();
  for (const auto& p : r.plrsData) {
    // The seat's id is added to the record's own object instead of wrapping it, so read takes the
    // id and the record from the same entry.
    json entry = p.record;
    entry[fld::PLR_ID] = p.plrID;
    plrs.push_back(std::move(entry));
  }
  j = json{{fld::ROBOT_ID, r.robotID},   {fld::TILES_BOARD, r.tilesBoard}, {fld::TILES_BAG, r.tilesBag},
           {fld::CURRENT_TILE, r.currentTile}, {fld::PLR_DATA, r.plrData}, {fld::PLRS_DATA, plrs}};
  // Written only when set, so that an absent value comes back as absent and not as an empty text.
  if (r.secondTry) j[fld::SECOND_TRY] = *r.secondTry;
}

void read(const FieldReader& f, GetPlayAi& r) {
  r.robotID = f.integer(fld::ROBOT_ID);
  r.tilesBoard = f.listOf<TileServerSerialize>(fld::TILES_BOARD, modelRecord<TileServerSerialize>);
  r.tilesBag = f.listOf<TileServerSerialize>(fld::TILES_BAG, modelRecord<TileServerSerialize>);
  const json& tile = f.object(fld::CURRENT_TILE);
  // A lenient read without a tile keeps the default in r. A strict one hands even an empty object
  // to the tile's reader, which decides whether to accept it.
  if (f.mode() == ReadMode::STRICT || !tile.empty()) r.currentTile = tile.get<TileServerSerialize>();
  const json& own = f.object(fld::PLR_DATA);
  if (f.mode() == ReadMode::STRICT || !own.empty()) r.plrData = own.get<PlrData>();
  const ReadMode mode = f.mode();
  r.plrsData = f.listOf<PlayerState>(fld::PLRS_DATA, [mode](const json& e) {
    PlayerState s;
    s.plrID = FieldReader(e, mode, fld::PLRS_DATA).integer(fld::PLR_ID);
    // The id is read in the reader's mode, but the record by the model's own reader; if that
    // throws, a lenient list drops the whole seat.
    s.record = e.get<PlrData>();
    return s;
  });
  r.secondTry = f.optionalText(fld::SECOND_TRY);
}

void to_json(json& j, const PlaceTileRequest& r) { j = placeFields(r); }

void read(const FieldReader& f, PlaceTileRequest& r) {
  r.xPos = f.integer(fld::X_POS);
  r.yPos = f.integer(fld::Y_POS);
  r.rotation = f.integer(fld::ROTATION);
  // The same fallback as in PlaceUpdate: a lenient read without the field means a tile laid with
  // no piece there.
  r.regionOnTile = f.integer(fld::REGION_ON_TILE, -1);
  r.quadrantOnTile = f.integer(fld::QUADRANT_ON_TILE, -1);
}

// An empty object and not null, because a strict reader refuses any command that is no object.
void to_json(json& j, const GetBagTiles&) { j = json::object(); }

// There is nothing to read; in strict mode the FieldReader has already checked for an object when
// it was built.
void read(const FieldReader&, GetBagTiles&) {}

void to_json(json& j, const PlaceTileRequestAi& r) {
  j = placeFields(r.move);
  // Added after placeFields, which assigns the whole object and would wipe out a key set earlier.
  j[fld::SENDER_ID] = r.senderID;
}

void read(const FieldReader& f, PlaceTileRequestAi& r) {
  r.senderID = f.integer(fld::SENDER_ID);
  // The move's fields lie beside the sender's id and not in a nested record, so the same reader
  // serves both.
  read(f, r.move);
}

}  // namespace tessaland::protocol
