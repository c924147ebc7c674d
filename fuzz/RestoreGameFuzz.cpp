// Resuming saved games from arbitrary records. The input is parsed as JSON
// and handed to restoreGame on a server built for resuming. A refused record
// must leave the server untouched and silent; an accepted one must save
// again as a record that reads back, and play on: a few legal turns, with
// pieces, and to the end of the game when the bag is short.
//
// Most inputs are mutated as JSON trees (values swapped for edge values,
// keys dropped, list entries removed, doubled or copied from elsewhere in
// the record), starting from real saved games in the seed corpus; the rest
// as bytes.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "fuzz/FuzzPlay.h"
#include "core/session/GameState.h"
#include "core/util/Random.h"
#include "core/util/Scheduler.h"

namespace {

using nlohmann::json;
using namespace tessaland;

// Plays at most this many turns after a resume: enough to score a few
// turns, and the end of the game for records with a short bag.
constexpr int TURNS = 8;

class CountingClient final : public CommandReceiver {
 public:
  void handleCommand(const std::string& name, const json& data) override {
    if (count == 0 && name != cmd::PLAYERS_INFO) fail("a resume did not begin with players_info");
    ++count;
    if (name == cmd::PLACE_TILE_RESPONSE) lastCode = data.value(fld::ERROR_CODE, -2);
    // What the table would receive must serialise.
    sink += data.dump(-1, ' ', false, json::error_handler_t::replace).size();
  }
  [[noreturn]] static void fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
  }
  std::size_t count = 0;
  std::size_t sink = 0;
  int lastCode = -1;
};

std::uint32_t mix(std::uint32_t h, std::uint32_t v) {
  h ^= v + 0x9e3779b9u + (h << 6) + (h >> 2);
  return h;
}

// A record the server wrote must read back.
void saveReadsBack(const SinglePlayerController& server) {
  const std::string text = server.save();
  if (text.empty()) return;
  try {
    (void)json::parse(text).get<GameState>();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "a saved game does not read back: %s\n", e.what());
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const json record = json::parse(data, data + size, nullptr, false);
  if (record.is_discarded()) return 0;

  // Built for resuming, with no seats of its own; the supplies, colours and
  // kind of game come from the record itself.
  VirtualScheduler clock;
  SeededRandom random(size);
  CountingClient client;
  SinglePlayerController server(clock, random, true, &client, 0, 4, 3, SinglePlayerServer::GAME_TYPE_STANDARD,
                                {"blue", "red", "green", "purple", "yellow"});
  server.passClientHandler = [](int) {};

  const std::string problem = server.restoreGame(record);
  if (!problem.empty()) {
    if (client.count != 0) CountingClient::fail("a refused record sent commands");
    if (!server.save().empty() || server.currentTile || server.gameOver() || !server.players.empty() ||
        !server.places.empty() || !server.tilesBag.empty() || !server.tilesBoard.empty() || server.self) {
      CountingClient::fail("a refused record changed the server");
    }
    return 0;
  }

  std::uint32_t h = 2166136261u;
  for (std::size_t i = 0; i < size; ++i) h = mix(h, data[i]);
  for (int turn = 0; turn < TURNS && !server.gameOver() && server.currentTile; ++turn) {
    h = mix(h, static_cast<std::uint32_t>(turn));
    const json request = fuzz::legalRequest(server, h);
    if (request.is_null()) break;
    const bool free = fuzz::pieceIsFree(server, request);
    client.lastCode = -1;
    server.handleCommand(server.currentPlayerID, cmd::PLACE_TILE_REQUEST, request);
    // A legal place with a free piece, or none, from the player whose turn
    // it is, is taken.
    if (free && client.lastCode != 0) CountingClient::fail("a legal move was refused");
  }
  server.handleCommand(9, cmd::GET_BAG_TILES, json::object());
  saveReadsBack(server);
  return 0;
}

// ---------------------------------------------------------------------------
// Mutation of the record as a JSON tree.

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace {

using Rng = std::mt19937;

std::size_t below(Rng& rng, std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(rng() % n); }

void collect(json& node, std::vector<json*>& out, int depth) {
  out.push_back(&node);
  if (depth > 64) return;
  if (node.is_object() || node.is_array()) {
    for (auto& child : node) collect(child, out, depth + 1);
  }
}

json edgeValue(Rng& rng) {
  static const std::vector<json> values = {
      0, 1, -1, 2, 3, 4, 5, 9, 10, 34, 35, 36, 82, 83, -999, -998, -1000, 999, 1000, 1001,
      std::numeric_limits<int>::max(), std::numeric_limits<int>::min(),
      static_cast<std::int64_t>(std::numeric_limits<int>::max()) + 1, 4294967296LL, 1e300, -1e300, 0.5, 2.0,
      true, false, nullptr, "", "x", "blue", "standard", "hard", json::array(), json::object(),
  };
  return values[below(rng, values.size())];
}

const std::vector<std::string>& keyNames() {
  static const std::vector<std::string> keys = {
      "players", "selfID", "randomPlayersOrder", "currentPlayerIndex", "places", "currentPlayerID",
      "isPassToPlayer", "gameType", "tilesBag", "tilesBoard", "currentTile", "startTileIndex", "playerColors",
      "numFarmers", "numTractors", "timeToThink", "robotLevels", "pic", "id", "rotation", "meeple", "indexes",
      "x", "y", "playerID", "quadrantOnTile", "regionOnTile", "tileIndexes", "picID", "customData", "score",
      "robotLevel", "extras", "externalID", "nickname", "featureData", "quadData"};
  return keys;
}

void mutateOnce(json& root, Rng& rng) {
  std::vector<json*> nodes;
  collect(root, nodes, 0);
  json& node = *nodes[below(rng, nodes.size())];
  switch (below(rng, 8)) {
    case 0:
      node = edgeValue(rng);
      break;
    case 1:
      if (node.is_number_integer()) {
        node = node.get<std::int64_t>() + static_cast<std::int64_t>(below(rng, 5)) - 2;
      } else {
        node = edgeValue(rng);
      }
      break;
    case 2:
      if (node.is_object() && !node.empty()) {
        auto it = node.begin();
        std::advance(it, static_cast<std::ptrdiff_t>(below(rng, node.size())));
        node.erase(it);
      } else if (node.is_array() && !node.empty()) {
        node.erase(node.begin() + static_cast<std::ptrdiff_t>(below(rng, node.size())));
      }
      break;
    case 3:
      if (node.is_array() && !node.empty()) {
        node.push_back(node[below(rng, node.size())]);
      } else if (node.is_object()) {
        node[keyNames()[below(rng, keyNames().size())]] = edgeValue(rng);
      }
      break;
    case 4:
      if (node.is_array() && node.size() > 1) {
        std::swap(node[below(rng, node.size())], node[below(rng, node.size())]);
      }
      break;
    case 5: {
      // Another part of the record put here: a meeple onto another tile, a
      // board tile into the bag, a seat's record into another seat.
      const json copy = *nodes[below(rng, nodes.size())];
      if (&node != &root) node = copy;
      break;
    }
    case 6:
      // Moves a board tile: the cell of a tile, or a neighbour of it.
      for (const char* axis : {"x", "y"}) {
        if (node.is_object() && node.contains(axis) && node[axis].is_number_integer()) {
          node[axis] = node[axis].get<std::int64_t>() + static_cast<std::int64_t>(below(rng, 3)) - 1;
        }
      }
      break;
    default:
      if (node.is_array() && !node.empty() && below(rng, 2) == 0) {
        node.erase(node.begin() + static_cast<std::ptrdiff_t>(below(rng, node.size())), node.end());
      } else if (node.is_array()) {
        node.clear();
      }
      break;
  }
}

}  // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed) {
  Rng rng(seed);
  json root = json::parse(data, data + size, nullptr, false);
  if (root.is_discarded() || below(rng, 5) == 0) return LLVMFuzzerMutate(data, size, maxSize);
  const std::size_t rounds = 1 + below(rng, 3);
  for (std::size_t i = 0; i < rounds; ++i) mutateOnce(root, rng);
  const std::string text = root.dump(-1, ' ', false, json::error_handler_t::replace);
  if (text.size() > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
  std::memcpy(data, text.data(), text.size());
  return text.size();
}
