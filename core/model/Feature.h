#pragma once
// Feature codes of tile sides and centres, and the fixed tables that give
// each code its values and its joining behaviour.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaland {

// The order is ours; only the text codes travel.
enum class Feature : std::uint8_t { N, R, RE, F, FC, FM, C, C2 };

inline constexpr std::size_t FEATURE_CODE_COUNT = 8;

// "R", "RE", ... ; "N" for plain farmland.
std::string_view featureCodeText(Feature code);
// The code of a text, or nothing for an unknown text.
std::optional<Feature> featureFromText(std::string_view text);

// Values of one feature code (TILE_FEATURES_INFO). "N" has no entry.
struct TileFeature {
  Feature id = Feature::N;
  bool actsAsWall = false;
  bool endsTraversal = false;
  int farmPointValue = 0;
  int pointValue = 0;
  bool operator==(const TileFeature&) const = default;
};

// The record of a code, or nothing for "N".
std::optional<TileFeature> tileFeatureInfo(Feature code);

// BINDINGS: the codes each code joins across an edge ("N" joins "N" only).
const std::vector<Feature>& bindingsOf(Feature code);

// COMPLETION_MULTIPLIERS: the factor of a finished region; 0 for "N", which
// has no entry.
int completionMultiplier(Feature code);

// The family of a code: 0 nothing, 1 road, 2 field, 3 cloister or windmill.
// BINDINGS lists whole families (every road code joins every road code, and
// so on), so two codes join exactly when they are of one family; a test
// holds this against the BINDINGS lists.
constexpr int featureFamily(Feature code) {
  // By code, in the order of Feature; looked up, as every new tile asks for
  // many.
  constexpr std::array<std::uint8_t, FEATURE_CODE_COUNT> families{0, 1, 1, 2, 2, 2, 3, 3};
  const auto i = static_cast<std::size_t>(code);
  return i < families.size() ? families[i] : 0;
}

// Whether two codes may meet across an edge or belong together on one tile:
// both "N", or each listed in the other's BINDINGS.
constexpr bool featuresBindCodes(Feature a, Feature b) { return featureFamily(a) == featureFamily(b); }

}  // namespace tessaland
