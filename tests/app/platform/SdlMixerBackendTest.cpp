/*
 * Runs the sound backend against a temporary folder of tiny generated files and asks SDL_mixer
 * directly what is playing and how loud. The fixture writes two valid sounds and a broken one
 * before each test, and each test then opens its own backend on a folder. Effects and music are
 * checked together because they share one mixer but must not disturb each other.
 */
#include "app/platform/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <stdlib.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <set>
#include <string>

#include "app/shell/SoundUtils.h"
#include "tests/app/platform/TempFolder.h"

namespace tessaland {
namespace {

using testing::TempFolder;

// A second of 16-bit mono silence as a WAV file. SDL_mixer tells formats by
// their content, so it loads under the .ogg name the backend looks for.
void writeSilence(const std::filesystem::path& file) {
  // 22050 samples of two bytes make 44100 bytes of sound data.
  constexpr std::uint32_t RATE = 22050;
  constexpr std::uint32_t BYTES = RATE * 2;
  std::ofstream out(file, std::ios::binary);
  // WAV numbers are stored low byte first, so the bytes are shifted out one by one and the result
  // does not depend on the machine's byte order.
  auto u32 = [&out](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  auto u16 = [&out](std::uint16_t v) {
    out.put(static_cast<char>(v & 0xff));
    out.put(static_cast<char>(v >> 8));
  };
  out << "RIFF";
  // The RIFF size leaves out the first 8 bytes of the file: 44 - 8 = 36 bytes of header, plus the
  // data.
  u32(36 + BYTES);
  out << "WAVEfmt ";
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(RATE);
  u32(RATE * 2);
  u16(2);
  u16(16);
  out << "data";
  u32(BYTES);
  out << std::string(BYTES, '\0');
}

class SdlMixerBackendTest : public ::testing::Test {
 protected:
  // The driver must be chosen before a backend opens the audio device. The 0 keeps a driver
  // already set in the environment.
  void SetUp() override {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    writeSilence(folder / "click.ogg");
    writeSilence(folder / "tune.ogg");
    std::ofstream(folder / "broken.ogg") << "not a sound";
  }

  TempFolder folder;
};

TEST_F(SdlMixerBackendTest, MissingOrBrokenSoundsAreSilence) {
  SdlMixerBackend audio(folder.path());
  ASSERT_TRUE(audio.isOpen()) << SDL_GetError();
  // Besides absent and undecodable files, names that are empty or contain a path are refused, even
  // "../click", whose last part matches an existing sound.
  for (const char* name : {"absent", "broken", "../click", "", "sub/click"}) {
    EXPECT_FALSE(audio.hasSound(name)) << name;
    EXPECT_EQ(audio.playEffect(name, 0.8), std::nullopt) << name;
    EXPECT_FALSE(audio.playMusic(name, 0.8, 1)) << name;
  }
  EXPECT_TRUE(audio.hasSound("click"));
}

TEST_F(SdlMixerBackendTest, EffectsNeverStopTheMusic) {
  SdlMixerBackend audio(folder.path());
  ASSERT_TRUE(audio.isOpen());
  ASSERT_TRUE(audio.playMusic("tune", 0.3, 999));
  EXPECT_TRUE(Mix_PlayingMusic());
  // A volume of -1 asks without changing anything. 0.3 * 128 = 38.4, which rounds to 38.
  EXPECT_EQ(Mix_VolumeMusic(-1), std::lround(0.3 * MIX_MAX_VOLUME));

  std::set<int> used;
  // More effects than channels: the oldest gives way, the music plays on.
  for (int i = 0; i < SdlMixerBackend::EFFECT_CHANNELS + 5; ++i) {
    const auto channel = audio.playEffect("click", 0.5);
    ASSERT_TRUE(channel.has_value()) << i;
    EXPECT_EQ(Mix_Volume(*channel, -1), MIX_MAX_VOLUME / 2);
    used.insert(*channel);
  }
  // Five effects more than there are channels were started, so channels must have been reused, and
  // none outside the effect channels was taken.
  EXPECT_EQ(used.size(), static_cast<std::size_t>(SdlMixerBackend::EFFECT_CHANNELS));
  EXPECT_TRUE(Mix_PlayingMusic());

  audio.setMusicVolume(0);
  EXPECT_EQ(Mix_VolumeMusic(-1), 0);
  audio.stopMusic();
  EXPECT_FALSE(Mix_PlayingMusic());
}

TEST_F(SdlMixerBackendTest, AMusicThatCannotBePlayedStopsThePreviousOne) {
  SdlMixerBackend audio(folder.path());
  ASSERT_TRUE(audio.isOpen());
  ASSERT_TRUE(audio.playMusic("tune", 1, 1));
  // The failed call still has an effect: the old tune must not play on in place of the one asked
  // for.
  EXPECT_FALSE(audio.playMusic("absent", 1, 1));
  EXPECT_FALSE(Mix_PlayingMusic());
}

TEST_F(SdlMixerBackendTest, TheDefaultFolderIsBesideTheProgramFolder) {
  const auto folderPath = SdlMixerBackend::defaultSoundFolder();
  EXPECT_EQ(folderPath.filename(), "sound");
  EXPECT_EQ(folderPath.parent_path().filename(), "assets");
}

#ifdef TESSALAND_SOUND_DIR
TEST_F(SdlMixerBackendTest, EveryCatalogueSoundDecodesFromTheGeneratedFolder) {
  const std::filesystem::path generated = TESSALAND_SOUND_DIR;
  // All files are looked for before the backend opens, so a half-filled folder skips the test
  // instead of failing it.
  for (const auto& sound : SoundUtils::CATALOGUE) {
    const std::string file = std::string(sound.name) + SdlMixerBackend::EXTENSION;
    if (!std::filesystem::exists(generated / file)) {
      GTEST_SKIP() << "the sounds have not been generated yet";
    }
  }
  SdlMixerBackend audio(generated);
  ASSERT_TRUE(audio.isOpen());
  for (const auto& sound : SoundUtils::CATALOGUE) {
    EXPECT_TRUE(audio.hasSound(sound.name)) << sound.name;
  }
}
#endif

}  // namespace
}  // namespace tessaland
