// The codec wrapper: exact lengths, channels in order, reproducible bytes,
// and clean failures.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "sound/Dsp.h"
#include "sound/OggVorbis.h"

namespace tessaland::sound {
namespace {

// Writes synthetic tones through the Ogg Vorbis wrapper into a temporary directory, reads them
// back and compares format, length and waveform. Both calls return a message that is empty on
// success, so the tests compare it with "" before relying on the result. Sine tones serve as input
// because correlation can then tell one channel from another even after lossy coding.
std::vector<float> tone(double freq, int sampleRate, std::size_t frames) {
  std::vector<float> x(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    x[i] = static_cast<float>(0.5 * std::sin(TWO_PI * freq * static_cast<double>(i) / sampleRate));
  }
  return x;
}

std::vector<float> channel(const Sound& s, int c) {
  std::vector<float> out(s.frames());
  for (std::size_t i = 0; i < out.size(); ++i) {
    // Samples are interleaved by frame: in stereo, frame 2 of channel 1 is at 2 * 2 + 1 = 5. The
    // channel must be below s.channels.
    out[i] = s.samples[i * static_cast<std::size_t>(s.channels) + static_cast<std::size_t>(c)];
  }
  return out;
}

// Scores the shape of two signals from -1 to 1, over the shorter length. Overall level cancels
// out, so a quieter copy still scores 1, while a time shift lowers the score.
double correlation(const std::vector<float>& a, const std::vector<float>& b) {
  double ab = 0, aa = 0, bb = 0;
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
    ab += static_cast<double>(a[i]) * b[i];
    aa += static_cast<double>(a[i]) * a[i];
    bb += static_cast<double>(b[i]) * b[i];
  }
  return ab / std::sqrt(aa * bb);
}

std::string bytesOf(const std::string& path) {
  // Binary mode keeps the platform from translating line endings, which would alter the bytes
  // being compared.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class OggVorbisFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's own name is part of the directory, so tests of this fixture running side by side
    // do not delete each other's files.
    dir_ = std::filesystem::path(::testing::TempDir()) /
           ("tessaland-ogg-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string path(const char* name) const { return (dir_ / name).string(); }

  std::filesystem::path dir_;
};

TEST_F(OggVorbisFiles, KeepTheLengthAndTheChannelOrder) {
  // A length that is no multiple of any block size.
  constexpr std::size_t FRAMES = 30001;
  // Tones of different frequency hardly correlate over this length, so swapped channels would
  // score near 0 instead of above 0.99.
  const std::vector<float> left = tone(440, 44100, FRAMES), right = tone(1000, 44100, FRAMES);
  ASSERT_EQ(writeOggVorbis(path("stereo.ogg"), interleave(left, right, 44100), 0.3f, "stereo"), "");
  Sound back;
  ASSERT_EQ(readOggVorbis(path("stereo.ogg"), back), "");
  EXPECT_EQ(back.sampleRate, 44100);
  // Reading channel 1 below needs two channels, otherwise the last index would run past the
  // samples.
  ASSERT_EQ(back.channels, 2);
  EXPECT_EQ(back.frames(), FRAMES);
  EXPECT_GT(correlation(channel(back, 0), left), 0.99);
  EXPECT_GT(correlation(channel(back, 1), right), 0.99);
  EXPECT_LT(std::fabs(correlation(channel(back, 0), right)), 0.1) << "channels swapped or mixed";

  Sound mono{22050, 1, tone(660, 22050, 777)};
  ASSERT_EQ(writeOggVorbis(path("mono.ogg"), mono, 0.4f, "mono"), "");
  // Reusing the stereo result also shows that a read replaces the earlier rate, channel count and
  // length.
  ASSERT_EQ(readOggVorbis(path("mono.ogg"), back), "");
  EXPECT_EQ(back.sampleRate, 22050);
  EXPECT_EQ(back.channels, 1);
  EXPECT_EQ(back.frames(), 777u);
}

TEST_F(OggVorbisFiles, SameSoundGivesTheSameBytes) {
  const Sound s{22050, 1, tone(523.25, 22050, 5000)};
  ASSERT_EQ(writeOggVorbis(path("a.ogg"), s, 0.4f, "a"), "");
  // The last argument stays "a" although the path changes, so that the two calls differ only in
  // where they write.
  ASSERT_EQ(writeOggVorbis(path("b.ogg"), s, 0.4f, "a"), "");
  const std::string a = bytesOf(path("a.ogg"));
  // bytesOf gives an empty string for a file it cannot open, and two of those would compare equal.
  EXPECT_FALSE(a.empty());
  EXPECT_EQ(a, bytesOf(path("b.ogg")));
}

TEST_F(OggVorbisFiles, FailuresAreReportedAndLeaveNothingBehind) {
  const Sound s{22050, 1, tone(440, 22050, 1000)};
  // The parent directory is never created, so the file cannot be opened for writing.
  const std::string missingDir = (dir_ / "no such dir" / "x.ogg").string();
  EXPECT_NE(writeOggVorbis(missingDir, s, 0.4f, "x"), "");
  EXPECT_FALSE(std::filesystem::exists(missingDir));
  EXPECT_NE(writeOggVorbis(path("empty.ogg"), Sound{22050, 1, {}}, 0.4f, "empty"), "");
  EXPECT_FALSE(std::filesystem::exists(path("empty.ogg")));
  // A leftover under the temporary name would count as something left behind too.
  EXPECT_FALSE(std::filesystem::exists(path("empty.ogg.partial")));

  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is read.
  std::ofstream(path("junk.ogg")) << "this is not a sound";
  Sound back;
  EXPECT_NE(readOggVorbis(path("junk.ogg"), back), "");
  EXPECT_NE(readOggVorbis(path("absent.ogg"), back), "");
}

}  // namespace
}  // namespace tessaland::sound
