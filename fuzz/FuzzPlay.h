#pragma once
// Shared by the fuzz targets and the seed corpus maker: the line that opens
// every run of the line fuzzer, and legal moves for a running game.

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

#include "core/rules/PieceRules.h"
#include "core/rules/Placement.h"
#include "core/protocol/CommandNames.h"
#include "core/session/SinglePlayerController.h"

namespace tessaland::fuzz {

// Each run of the line fuzzer starts with this game, and the seed corpus's
// moves are legal in it.
inline constexpr const char* NEW_GAME_LINE = R"({"cmd":"new","mode":"pass","players":3,"seed":1})";

// A legal request for the drawn tile, chosen by `choice`: which place, which
// rotation of it, and whether to ask for a piece (free or not). Null when the
// drawn tile fits nowhere.
inline nlohmann::json legalRequest(const SinglePlayerController& g, std::uint32_t choice) {
  const Tile& drawn = *g.currentTile;
  const auto options = getPlaceOptions(g.tilesBoard, drawn);
  if (options.empty()) return nullptr;
  const MarkerPoint& at = options[choice % options.size()];
  choice /= static_cast<std::uint32_t>(options.size());
  int rotation = at.rotation;
  for (int r = 0; r < 4; ++r) {
    const int turn = (at.rotation + static_cast<int>(choice % 4) + r) % 4;
    if (canPlace(g.tilesBoard, drawn, at.x, at.y, turn)) {
      rotation = turn;
      break;
    }
  }
  choice /= 4;
  int region = -1;
  int quadrant = -1;
  switch (choice % 3) {
    case 1:
      region = static_cast<int>((choice / 3) % 5);
      break;
    case 2:
      quadrant = static_cast<int>((choice / 3) % 4);
      break;
    default:
      break;
  }
  return nlohmann::json{{fld::X_POS, at.x},
                        {fld::Y_POS, at.y},
                        {fld::ROTATION, rotation},
                        {fld::REGION_ON_TILE, region},
                        {fld::QUADRANT_ON_TILE, quadrant}};
}

// Whether a piece asked for in the request is free (so a person gets 0).
inline bool pieceIsFree(const SinglePlayerController& g, const nlohmann::json& request) {
  const int region = request[fld::REGION_ON_TILE].get<int>();
  const int quadrant = request[fld::QUADRANT_ON_TILE].get<int>();
  if (region < 0 && quadrant < 0) return true;
  return canPlaceMeeple(g.tilesBoard, *g.currentTile, request[fld::X_POS].get<int>(), request[fld::Y_POS].get<int>(),
                        request[fld::ROTATION].get<int>(), region, quadrant);
}

}  // namespace tessaland::fuzz
