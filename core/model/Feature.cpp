/*
 * Answers questions about feature codes from constant data: text to code and back, the values of a
 * code, the codes it joins and its completion factor. The two tables are indexed by the code's
 * number, so their entries must keep the order of the enum. The switches go by name and do not
 * depend on that order.
 */
#include "core/model/Feature.h"

namespace tessaland {

namespace {

constexpr std::array<std::string_view, FEATURE_CODE_COUNT> CODE_TEXTS = {
    "N", "R", "RE", "F", "FC", "FM", "C", "C2"};

std::size_t idx(Feature f) { return static_cast<std::size_t>(f); }

}  // namespace

std::string_view featureCodeText(Feature code) { return CODE_TEXTS[idx(code)]; }

// The position of the matching text becomes the code: "RE" is found at 2, which is Feature::RE.
// Case counts, so "re" gives nothing.
std::optional<Feature> featureFromText(std::string_view text) {
  for (std::size_t i = 0; i < CODE_TEXTS.size(); ++i) {
    if (CODE_TEXTS[i] == text) return static_cast<Feature>(i);
  }
  return std::nullopt;
}

namespace {

// Indexed by code: every new tile looks up its five codes here.
constexpr std::array<std::optional<TileFeature>, FEATURE_CODE_COUNT> FEATURE_INFO = {
    std::nullopt,
    TileFeature{Feature::R, false, false, 0, 2},
    TileFeature{Feature::RE, false, true, 0, 2},
    TileFeature{Feature::F, true, false, 5, 2},
    TileFeature{Feature::FC, true, true, 5, 2},
    TileFeature{Feature::FM, true, false, 5, 4},
    TileFeature{Feature::C, false, false, 0, 2},
    TileFeature{Feature::C2, false, false, 0, 4}};

}  // namespace

std::optional<TileFeature> tileFeatureInfo(Feature code) {
  // A number beyond the table gives nothing, just as N does.
  return idx(code) < FEATURE_INFO.size() ? FEATURE_INFO[idx(code)] : std::nullopt;
}

// The lists live until the program ends, so callers may keep the reference. Each list includes the
// code asked about.
const std::vector<Feature>& bindingsOf(Feature code) {
  static const std::vector<Feature> ROADS = {Feature::R, Feature::RE};
  static const std::vector<Feature> FIELDS = {Feature::F, Feature::FC, Feature::FM};
  static const std::vector<Feature> CLOISTERS = {Feature::C, Feature::C2};
  static const std::vector<Feature> NOTHING = {Feature::N};
  switch (code) {
    case Feature::R:
    case Feature::RE: return ROADS;
    case Feature::F:
    case Feature::FC:
    case Feature::FM: return FIELDS;
    case Feature::C:
    case Feature::C2: return CLOISTERS;
    case Feature::N: break;
  }
  return NOTHING;
}

int completionMultiplier(Feature code) {
  switch (code) {
    case Feature::F:
    case Feature::FC:
    case Feature::FM: return 2;
    case Feature::N: return 0;
    default: return 1;
  }
}


}  // namespace tessaland
