/*
 * Checks effects and background music against a fake audio backend that records each request as
 * kind, name, volume and repeats. SoundUtils owns the backend, the catalogue and the effects;
 * MusicChannel plays one piece of music at a time through that same backend and keeps its state
 * class-wide. A test therefore needs both reset, then the fake installed, before it plays
 * anything. After that it calls one of the two classes, takes the recorded requests and compares
 * them, which also empties the record for the next step.
 */
#include "app/shell/SoundUtils.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/shell/MusicChannel.h"
#include "tests/app/platform/FakeAudioBackend.h"

namespace tessaland {
namespace {

using testing::FakeAudioBackend;
using Call = FakeAudioBackend::Call;

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SoundUtils::resetInstanceForTests();
    MusicChannel::resetForTests();
    audio = std::make_shared<FakeAudioBackend>();
    // The backend goes into the instance made after the reset; set before the reset, it would be
    // lost with the old instance. The music tests find their requests in this fake too.
    SoundUtils::instance().setBackend(audio);
  }
  void TearDown() override {
    MusicChannel::resetForTests();
    SoundUtils::resetInstanceForTests();
  }

  // Shared with SoundUtils, so the test can still read the record and mark sounds as missing after
  // handing the backend over.
  std::shared_ptr<FakeAudioBackend> audio;
};

TEST_F(SoundTest, IsASingleton) {
  SoundUtils& one = SoundUtils::instance();
  EXPECT_EQ(&one, &SoundUtils::instance());
  try {
    SoundUtils second;
    FAIL() << "a second instance was made";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "You cannot construct this singleton, use get instance!!");
  }
  EXPECT_EQ(&one, &SoundUtils::instance());
}

TEST_F(SoundTest, TheCatalogueNamesEverySoundWithItsVolume) {
  struct Case {
    const char* constant;
    const char* name;
    SoundUtils::Kind kind;
    double volume;
  };
  using K = SoundUtils::Kind;
  const std::vector<Case> cases = {
      {SoundUtils::PLACE_TILE_EFFECT, "place_tile_effect", K::Effect, 0.8},
      {SoundUtils::BUTTON_CLICK, "place_tile_effect", K::Effect, 0.8},
      {SoundUtils::PLACE_TILE_OTHERS, "place_tile_others", K::Effect, 0.8},
      {SoundUtils::FOLLOWER_EFFECT, "follower_effect", K::Effect, 1.0},
      {SoundUtils::FARMER_EFFECT, "farmer_effect", K::Effect, 0.7},
      {SoundUtils::SCORE_SMALL, "score_small", K::Effect, 0.8},
      {SoundUtils::NO_TIME, "noTime", K::Effect, 0.8},
      {SoundUtils::WINNER, "winner", K::Effect, 1.0},
      {SoundUtils::LOSER, "loser", K::Effect, 1.0},
      {SoundUtils::MUSIC_BG, "Vududoz", K::Music, 0.3},
      {SoundUtils::MUSIC_INTRO, "music_intro_farm", K::Music, 0.6},
  };
  // Collects distinct names: the eleven rows give ten, because the button click and the placed
  // tile share one sound.
  std::set<std::string> named;
  for (const auto& c : cases) {
    EXPECT_STREQ(c.constant, c.name);
    EXPECT_DOUBLE_EQ(SoundUtils::volumeOf(c.name), c.volume) << c.name;
    named.insert(c.name);
    bool found = false;
    for (const auto& sound : SoundUtils::CATALOGUE) {
      // The search goes on after a match, so a second entry of the same name would have its kind
      // checked too.
      if (std::string(sound.name) != c.name) continue;
      found = true;
      EXPECT_EQ(sound.kind, c.kind) << c.name;
    }
    EXPECT_TRUE(found) << c.name;
  }
  // Equal sizes close the gap the loop leaves: a sound added to the catalogue without a row here,
  // or listed there twice, makes the counts differ.
  EXPECT_EQ(named.size(), SoundUtils::CATALOGUE.size());
  EXPECT_DOUBLE_EQ(SoundUtils::volumeOf("not_a_sound"), SoundUtils::DEFAULT_EFFECT_VOLUME);
}

// A volume of -1 asks for the catalogue's value, and an unlisted name then gets 0.8. Zero is a
// real volume and is played as silence, not replaced by the default; 3 is cut to 1.
TEST_F(SoundTest, PlayEffectPlaysAtTheGivenOrTheCatalogueVolume) {
  struct Case {
    const char* name;
    double asked;
    double played;
  };
  const std::vector<Case> cases = {
      {SoundUtils::PLACE_TILE_EFFECT, -1, 0.8},
      {SoundUtils::FOLLOWER_EFFECT, -1, 1.0},
      {SoundUtils::FARMER_EFFECT, -1, 0.7},
      {"unlisted", -1, 0.8},
      {SoundUtils::FARMER_EFFECT, 0.25, 0.25},
      {SoundUtils::WINNER, 0, 0},
      {SoundUtils::LOSER, 3, 1},
  };
  SoundUtils& sounds = SoundUtils::instance();
  EXPECT_FALSE(sounds.effectsMuted);
  for (const auto& c : cases) {
    const auto channel = sounds.playEffect(c.name, c.asked);
    ASSERT_TRUE(channel.has_value()) << c.name;
    EXPECT_EQ(sounds.lastEffectChannel, channel);
    // Taking the record in each pass leaves just this pass's request to compare. Effects carry 0
    // in the repeats field.
    EXPECT_EQ(audio->take(), (std::vector<Call>{{"effect", c.name, c.played, 0}})) << c.name;
  }
  // EXPECT_EQ takes the field by reference, so it is read after the effect has played, whichever
  // argument is evaluated first.
  EXPECT_EQ(sounds.playEffect(SoundUtils::SCORE_SMALL), sounds.lastEffectChannel);
}

TEST_F(SoundTest, MutedEffectsPlayNothingAndLeaveTheMusicAlone) {
  SoundUtils& sounds = SoundUtils::instance();
  // Music is running so that the empty record further down also proves that muting sends it no
  // stop or volume change.
  MusicChannel::playBGMusic(SoundUtils::MUSIC_BG, true, 0.3);
  audio->take();
  sounds.effectsMuted = true;
  EXPECT_EQ(sounds.playEffect(SoundUtils::WINNER), std::nullopt);
  // An explicit volume does not get round the mute.
  EXPECT_EQ(sounds.playEffect(SoundUtils::WINNER, 1), std::nullopt);
  EXPECT_TRUE(audio->take().empty());
  EXPECT_TRUE(MusicChannel::hasMusic());
  sounds.effectsMuted = false;
  EXPECT_TRUE(sounds.playEffect(SoundUtils::WINNER).has_value());
}

TEST_F(SoundTest, AMissingEffectIsSilence) {
  audio->missing.insert(SoundUtils::NO_TIME);
  SoundUtils& sounds = SoundUtils::instance();
  // Leaves a channel behind first. Without it, the empty lastEffectChannel below could simply be
  // the starting value instead of one cleared by the failed effect.
  sounds.playEffect(SoundUtils::SCORE_SMALL);
  EXPECT_EQ(sounds.playEffect(SoundUtils::NO_TIME), std::nullopt);
  EXPECT_EQ(sounds.lastEffectChannel, std::nullopt);
}

TEST_F(SoundTest, WithoutABackendNothingPlays) {
  SoundUtils::instance().setBackend(nullptr);
  EXPECT_EQ(SoundUtils::instance().playEffect(SoundUtils::WINNER), std::nullopt);
  MusicChannel::playBGMusic(SoundUtils::MUSIC_BG, true);
  EXPECT_FALSE(MusicChannel::hasMusic());
}

// Looped music is requested with 999 repeats, single music with 1. The old piece must be stopped
// before the new one is requested, even when the same name comes back.
TEST_F(SoundTest, MusicStartsReplacingThePlayingMusic) {
  struct Case {
    const char* name;
    bool loop;
    double volume;
    int repeats;
  };
  const std::vector<Case> cases = {
      {SoundUtils::MUSIC_BG, true, 0.3, 999},
      {SoundUtils::MUSIC_INTRO, false, 0.6, 1},
      {SoundUtils::MUSIC_BG, true, 1, 999},
  };
  EXPECT_DOUBLE_EQ(MusicChannel::musicChannelVolume, 1);
  EXPECT_DOUBLE_EQ(MusicChannel::musicChannelVolumeDef, 1);
  bool first = true;
  for (const auto& c : cases) {
    MusicChannel::playBGMusic(c.name, c.loop, c.volume);
    std::vector<Call> expected;
    // The first pass has nothing to replace, so it must not send a stop.
    if (!first) expected.push_back({"stop", "", 0, 0});
    expected.push_back({"music", c.name, c.volume, c.repeats});
    EXPECT_EQ(audio->take(), expected) << c.name;
    EXPECT_DOUBLE_EQ(MusicChannel::musicChannelVolume, c.volume);
    EXPECT_DOUBLE_EQ(MusicChannel::musicChannelVolumeDef, c.volume);
    EXPECT_EQ(MusicChannel::musicName(), c.name);
    first = false;
  }
  MusicChannel::stop();
  EXPECT_EQ(audio->take(), (std::vector<Call>{{"stop", "", 0, 0}}));
  EXPECT_FALSE(MusicChannel::hasMusic());
  // With the channel already gone, neither a second stop nor a volume change may reach the
  // backend.
  MusicChannel::stop();
  MusicChannel::setVolume(0.5);
  EXPECT_TRUE(audio->take().empty()) << "no music, nothing to stop or set";
}

TEST_F(SoundTest, TheBackgroundSilencesTheMusicAndTheReturnRestoresItsVolume) {
  struct Case {
    const char* what;
    bool switchedOff;
    double restored;
  };
  for (const auto& c : std::vector<Case>{{"music on", false, 0.3}, {"music off", true, 0}}) {
    // Clears the switch and the playing piece of the previous case; the requests this causes are
    // dropped by the take below.
    MusicChannel::resetForTests();
    MusicChannel::playBGMusic(SoundUtils::MUSIC_BG, true, 0.3);
    if (c.switchedOff) MusicChannel::setMusicEnabled(false);
    audio->take();

    MusicChannel::appDeactivated();
    EXPECT_EQ(audio->take(), (std::vector<Call>{{"volume", "", 0, 0}})) << c.what;
    // A volume set in the background is not sent, and it does not decide the return either: the
    // backend then gets the starting 0.3, or 0 with the music switched off, not 0.9.
    MusicChannel::setVolume(0.9);
    EXPECT_TRUE(audio->take().empty()) << c.what << ": stays silent in the background";
    MusicChannel::appActivated();
    EXPECT_EQ(audio->take(), (std::vector<Call>{{"volume", "", c.restored, 0}})) << c.what;
  }
}

// Two volumes are kept: the current one, which the switch takes to 0, and the starting one, which
// stays at 0.3 so that switching on knows where to return.
TEST_F(SoundTest, TheMusicSwitchUsesTheVolumeTheMusicStartedWith) {
  MusicChannel::playBGMusic(SoundUtils::MUSIC_BG, true, 0.3);
  audio->take();
  MusicChannel::setMusicEnabled(false);
  EXPECT_DOUBLE_EQ(MusicChannel::musicChannelVolume, 0);
  EXPECT_DOUBLE_EQ(MusicChannel::musicChannelVolumeDef, 0.3);
  MusicChannel::setMusicEnabled(true);
  EXPECT_DOUBLE_EQ(MusicChannel::musicChannelVolume, 0.3);
  EXPECT_EQ(audio->take(), (std::vector<Call>{{"volume", "", 0, 0}, {"volume", "", 0.3, 0}}));

  // A new table starts its music at full volume again, switched off or not.
  MusicChannel::setMusicEnabled(false);
  MusicChannel::playBGMusic(SoundUtils::MUSIC_BG, true, 0.3);
  EXPECT_DOUBLE_EQ(MusicChannel::musicChannelVolume, 0.3);
}

TEST_F(SoundTest, MusicStartedInTheBackgroundWaitsSilentlyForTheReturn) {
  MusicChannel::appDeactivated();
  EXPECT_TRUE(audio->take().empty());
  MusicChannel::playBGMusic(SoundUtils::MUSIC_INTRO, false, 0.6);
  // The backend gets volume 0 while the channel remembers 0.6, which is what the return sends.
  EXPECT_EQ(audio->take(), (std::vector<Call>{{"music", SoundUtils::MUSIC_INTRO, 0, 1}}));
  EXPECT_DOUBLE_EQ(MusicChannel::musicChannelVolume, 0.6);
  MusicChannel::appActivated();
  EXPECT_EQ(audio->take(), (std::vector<Call>{{"volume", "", 0.6, 0}}));
}

TEST_F(SoundTest, MissingMusicLeavesNoChannel) {
  audio->missing.insert(SoundUtils::MUSIC_BG);
  MusicChannel::playBGMusic(SoundUtils::MUSIC_BG, true, 0.3);
  EXPECT_FALSE(MusicChannel::hasMusic());
  // Drops whatever the failed start recorded, so the check below covers the two app state changes
  // alone.
  audio->take();
  MusicChannel::appDeactivated();
  MusicChannel::appActivated();
  EXPECT_TRUE(audio->take().empty());
}

}  // namespace
}  // namespace tessaland
