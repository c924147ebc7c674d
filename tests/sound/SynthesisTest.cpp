// The catalogue rendered again: the same samples every time, and the same
// sound as the file the build wrote from it.

#include <gtest/gtest.h>

#include "tests/sound/SoundTestSupport.h"

namespace tessaland::sound::testing {
namespace {

class Synthesis : public ::testing::TestWithParam<Expectation> {};

TEST_P(Synthesis, RendersTheSameSamplesEveryTime) {
  const SoundEntry* entry = entryOf(GetParam().name);
  ASSERT_NE(entry, nullptr);
  const Sound& first = rendered(GetParam().name);
  const Sound second = entry->render();
  EXPECT_EQ(first.sampleRate, second.sampleRate);
  EXPECT_EQ(first.channels, second.channels);
  ASSERT_EQ(first.samples.size(), second.samples.size());
  std::size_t differing = 0;
  for (std::size_t i = 0; i < first.samples.size(); ++i) {
    differing += first.samples[i] != second.samples[i] ? 1 : 0;
  }
  EXPECT_EQ(differing, 0u);
}

TEST_P(Synthesis, IsWhatTheWrittenFileHolds) {
  const Sound& original = rendered(GetParam().name);
  const Sound& file = decoded(GetParam().name);
  ASSERT_GT(file.frames(), 0u) << pathOf(GetParam().name);
  EXPECT_EQ(file.sampleRate, original.sampleRate);
  ASSERT_EQ(file.channels, original.channels);
  // Vorbis keeps the exact length, so the loop stays on the beat.
  EXPECT_EQ(file.frames(), original.frames());
  for (int c = 0; c < file.channels; ++c) {
    // Lossy, but the same sound: a stale file or shifted audio would not correlate.
    EXPECT_GT(correlation(channelOf(file, c), channelOf(original, c)), 0.9) << "channel " << c;
  }
}

INSTANTIATE_TEST_SUITE_P(Catalogue, Synthesis, ::testing::ValuesIn(expectations()), NameOf());

}  // namespace
}  // namespace tessaland::sound::testing
