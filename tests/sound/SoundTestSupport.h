#pragma once
// Shared by the sound tests: what the app expects of each sound, the files
// the build wrote (decoded once per run) and fresh renders of the catalogue.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "sound/Dsp.h"
#include "sound/OggVorbis.h"
#include "sound/SoundCatalogue.h"

namespace tessaland::sound::testing {

// Stated here, apart from the generator: the names the app plays and how
// long each may last.
struct Expectation {
  const char* name;
  SoundKind kind;
  double minSeconds;
  double maxSeconds;
};

inline const std::vector<Expectation>& expectations() {
  static const std::vector<Expectation> table = {
      {"place_tile_effect", SoundKind::EFFECT, 0.1, 0.6}, {"place_tile_others", SoundKind::EFFECT, 0.1, 0.6},
      {"follower_effect", SoundKind::EFFECT, 0.2, 1.0},   {"farmer_effect", SoundKind::EFFECT, 0.4, 1.5},
      {"score_small", SoundKind::EFFECT, 0.2, 0.8},       {"noTime", SoundKind::EFFECT, 0.8, 2.0},
      {"winner", SoundKind::EFFECT, 1.0, 3.0},            {"loser", SoundKind::EFFECT, 1.0, 3.0},
      {"Vududoz", SoundKind::MUSIC, 60.0, 90.0},          {"music_intro_farm", SoundKind::MUSIC, 20.0, 40.0},
  };
  return table;
}

// Test names and failure messages show the sound's name, not its bytes.
inline void PrintTo(const Expectation& e, std::ostream* os) { *os << e.name; }

inline std::vector<Expectation> expectationsOf(SoundKind kind) {
  std::vector<Expectation> out;
  for (const Expectation& e : expectations()) {
    if (e.kind == kind) {
      out.push_back(e);
    }
  }
  return out;
}

inline std::string pathOf(std::string_view name) {
  return std::string(TESSALAND_SOUND_DIR) + "/" + std::string(name) + ".ogg";
}

// The written file, decoded; an empty sound when it is missing or damaged.
inline const Sound& decoded(std::string_view name) {
  static std::map<std::string, Sound, std::less<>> cache;
  auto it = cache.find(name);
  if (it == cache.end()) {
    Sound s;
    if (!readOggVorbis(pathOf(name), s).empty()) {
      s = Sound{};
    }
    it = cache.emplace(std::string(name), std::move(s)).first;
  }
  return it->second;
}

inline const SoundEntry* entryOf(std::string_view name) {
  for (const SoundEntry& e : soundCatalogue()) {
    if (e.name == name) {
      return &e;
    }
  }
  return nullptr;
}

// The catalogue's render, made once per run.
inline const Sound& rendered(std::string_view name) {
  static std::map<std::string, Sound, std::less<>> cache;
  auto it = cache.find(name);
  if (it == cache.end()) {
    const SoundEntry* entry = entryOf(name);
    it = cache.emplace(std::string(name), entry ? entry->render() : Sound{}).first;
  }
  return it->second;
}

inline std::vector<float> channelOf(const Sound& s, int channel) {
  std::vector<float> out(s.frames());
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i] = s.samples[i * static_cast<std::size_t>(s.channels) + static_cast<std::size_t>(channel)];
  }
  return out;
}

inline double rmsBetween(const std::vector<float>& x, std::size_t from, std::size_t to) {
  double sum = 0;
  for (std::size_t i = from; i < to; ++i) {
    sum += static_cast<double>(x[i]) * x[i];
  }
  return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

inline double correlation(const std::vector<float>& a, const std::vector<float>& b) {
  double ab = 0, aa = 0, bb = 0;
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
    ab += static_cast<double>(a[i]) * b[i];
    aa += static_cast<double>(a[i]) * a[i];
    bb += static_cast<double>(b[i]) * b[i];
  }
  return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0.0;
}

// gtest parameter names: the sound names are already plain identifiers.
struct NameOf {
  std::string operator()(const ::testing::TestParamInfo<Expectation>& info) const { return info.param.name; }
};

}  // namespace tessaland::sound::testing
