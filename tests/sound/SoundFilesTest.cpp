// The files the build wrote, decoded as the app's mixer will decode them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>

#include "tests/sound/SoundTestSupport.h"

namespace tessaland::sound::testing {
namespace {

constexpr std::uintmax_t EFFECT_BUDGET = 40 * 1024;
constexpr std::uintmax_t MUSIC_BUDGET = 1500 * 1024;

TEST(SoundCatalogue, NamesEverySoundTheAppPlaysAndTheBuildWrites) {
  std::vector<std::string> catalogue, expected, built;
  for (const SoundEntry& e : soundCatalogue()) {
    catalogue.emplace_back(e.name);
  }
  for (const Expectation& e : expectations()) {
    expected.emplace_back(e.name);
    const SoundEntry* entry = entryOf(e.name);
    ASSERT_NE(entry, nullptr) << e.name;
    EXPECT_EQ(entry->kind, e.kind) << e.name;
  }
  std::stringstream names(TESSALAND_SOUND_NAMES);
  for (std::string name; std::getline(names, name, ',');) {
    built.push_back(name);
  }
  std::sort(catalogue.begin(), catalogue.end());
  std::sort(expected.begin(), expected.end());
  std::sort(built.begin(), built.end());
  EXPECT_EQ(catalogue, expected);
  EXPECT_EQ(built, expected) << "the build's list of outputs differs from the catalogue";
}

class SoundFile : public ::testing::TestWithParam<Expectation> {
 protected:
  const Sound& sound() {
    const Sound& s = decoded(GetParam().name);
    if (s.frames() == 0) {
      ADD_FAILURE() << pathOf(GetParam().name) << " is missing or does not decode";
    }
    return s;
  }
};

TEST_P(SoundFile, LastsTheIntendedTime) {
  const Sound& s = sound();
  EXPECT_GE(s.seconds(), GetParam().minSeconds);
  EXPECT_LE(s.seconds(), GetParam().maxSeconds);
  if (GetParam().kind == SoundKind::EFFECT) {
    EXPECT_EQ(s.channels, 1) << "effects are mono";
  } else {
    EXPECT_TRUE(s.channels == 1 || s.channels == 2);
  }
}

TEST_P(SoundFile, IsClearlyAudibleAndNeverClips) {
  const Sound& s = sound();
  EXPECT_LT(peakOf(s.samples), 0.99);
  // -35 dBFS over the whole sound, tails included.
  EXPECT_GT(rmsOf(s.samples), 0.0178);
}

TEST_P(SoundFile, HasNoDcOffset) {
  const Sound& s = sound();
  for (int c = 0; c < s.channels; ++c) {
    const std::vector<float> x = channelOf(s, c);
    double mean = 0;
    for (float v : x) {
      mean += v;
    }
    mean /= std::max<std::size_t>(1, x.size());
    EXPECT_LT(std::fabs(mean), 0.002) << "channel " << c;
  }
}

TEST_P(SoundFile, FitsItsSizeBudget) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(pathOf(GetParam().name), ec);
  ASSERT_FALSE(ec) << pathOf(GetParam().name);
  EXPECT_LT(size, GetParam().kind == SoundKind::EFFECT ? EFFECT_BUDGET : MUSIC_BUDGET);
}

INSTANTIATE_TEST_SUITE_P(AllSounds, SoundFile, ::testing::ValuesIn(expectations()), NameOf());

class EffectFile : public SoundFile {};

TEST_P(EffectFile, StartsAtOnce) {
  const std::vector<float> x = channelOf(sound(), 0);
  const double peak = peakOf(x);
  const auto onset = std::find_if(x.begin(), x.end(), [&](float v) { return std::fabs(v) >= 0.1 * peak; });
  ASSERT_NE(onset, x.end());
  const double onsetSeconds = static_cast<double>(onset - x.begin()) / sound().sampleRate;
  EXPECT_LT(onsetSeconds, 0.015) << "an effect answers a touch; it must not wait";
}

TEST_P(EffectFile, DiesAwayBeforeItEnds) {
  const Sound& s = sound();
  const std::vector<float> x = channelOf(s, 0);
  const auto tail = static_cast<std::size_t>(0.01 * s.sampleRate);
  ASSERT_GT(x.size(), tail);
  // Cut off mid-ring, the end would be heard as a click.
  EXPECT_LT(rmsBetween(x, x.size() - tail, x.size()), 0.01 * peakOf(x));
}

INSTANTIATE_TEST_SUITE_P(Effects, EffectFile, ::testing::ValuesIn(expectationsOf(SoundKind::EFFECT)), NameOf());

class MusicFile : public SoundFile {};

TEST_P(MusicFile, NeverDropsOut) {
  const Sound& s = sound();
  const std::vector<float> x = channelOf(s, 0);
  const double overall = rmsOf(x);
  const auto window = static_cast<std::size_t>(s.sampleRate);
  // The intro's last seconds are its ending ringing away.
  const std::size_t end = GetParam().name == std::string("music_intro_farm")
                              ? x.size() - std::min(x.size(), static_cast<std::size_t>(4 * s.sampleRate))
                              : x.size();
  for (std::size_t from = 0; from + window <= end; from += window / 2) {
    EXPECT_GT(rmsBetween(x, from, from + window), 0.1 * overall)
        << "near silence at " << static_cast<double>(from) / s.sampleRate << " s";
  }
}

INSTANTIATE_TEST_SUITE_P(Music, MusicFile, ::testing::ValuesIn(expectationsOf(SoundKind::MUSIC)), NameOf());

// The step across the seam (last sample to first) and the RMS of the steps
// between neighbouring samples within a window either side of it.
struct Seam {
  double step;
  double typicalStep;
};

Seam seamOf(const std::vector<float>& x, std::size_t window) {
  double sum = 0;
  std::size_t count = 0;
  for (std::size_t i = x.size() - window; i + 1 < x.size(); ++i, ++count) {
    sum += std::pow(x[i + 1] - x[i], 2);
  }
  for (std::size_t i = 0; i + 1 < window; ++i, ++count) {
    sum += std::pow(x[i + 1] - x[i], 2);
  }
  return {std::fabs(x.front() - x.back()), std::sqrt(sum / static_cast<double>(count))};
}

// The table loop restarts 999 times in a game. As composed, its last sample
// runs on into its first like any two neighbouring samples.
TEST(TableLoop, RenderJoinsItsEndToItsStartSeamlessly) {
  const Sound& s = rendered("Vududoz");
  ASSERT_GT(s.frames(), 0u);
  for (int c = 0; c < s.channels; ++c) {
    const Seam seam = seamOf(channelOf(s, c), static_cast<std::size_t>(0.01 * s.sampleRate));
    EXPECT_LT(seam.step, 2.0 * seam.typicalStep) << "channel " << c;
  }
}

// Lossy coding adds its own small error on each side of the seam, and the two
// sides' errors are independent; beyond that the file must not add a step.
TEST(TableLoop, FileJoinsWithinTheCodecsOwnError) {
  const Sound& file = decoded("Vududoz");
  const Sound& original = rendered("Vududoz");
  ASSERT_GT(file.frames(), 0u);
  ASSERT_EQ(file.frames(), original.frames());
  ASSERT_EQ(file.channels, original.channels);
  const auto window = static_cast<std::size_t>(0.01 * file.sampleRate);
  for (int c = 0; c < file.channels; ++c) {
    const std::vector<float> x = channelOf(file, c), ref = channelOf(original, c);
    std::vector<float> error(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
      error[i] = x[i] - ref[i];
    }
    const double endError = rmsBetween(error, error.size() - window, error.size());
    const double startError = rmsBetween(error, 0, window);
    const Seam seam = seamOf(x, window);
    EXPECT_LT(seam.step, 3.0 * seam.typicalStep + 3.0 * std::hypot(endError, startError)) << "channel " << c;
  }
}

TEST(TableLoop, KeepsItsLevelRightUpToTheSeam) {
  const Sound& s = decoded("Vududoz");
  ASSERT_GT(s.frames(), 0u);
  const std::vector<float> x = channelOf(s, 0);
  const double overall = rmsOf(x);
  const auto half = static_cast<std::size_t>(0.5 * s.sampleRate);
  // A fade at either end would be heard as a dip at every repeat.
  EXPECT_GT(rmsBetween(x, x.size() - half, x.size()), 0.3 * overall);
  EXPECT_GT(rmsBetween(x, 0, half), 0.3 * overall);
}

TEST(IntroTune, RingsOutAtItsEnd) {
  const Sound& s = decoded("music_intro_farm");
  ASSERT_GT(s.frames(), 0u);
  const std::vector<float> x = channelOf(s, 0);
  const auto last = static_cast<std::size_t>(0.05 * s.sampleRate);
  EXPECT_LT(rmsBetween(x, x.size() - last, x.size()), 0.01 * rmsOf(x));
}

}  // namespace
}  // namespace tessaland::sound::testing
