/*
 * Drives one music playback on the backend that SoundUtils holds at the moment of each call. The
 * wanted volume is kept apart from the volume actually set, so muting in the background loses
 * nothing and the return can restore it.
 */
#include "app/shell/MusicChannel.h"

#include <algorithm>

#include "app/shell/SoundUtils.h"

namespace tessaland {

double MusicChannel::musicChannelVolume = 1;
double MusicChannel::musicChannelVolumeDef = 1;
bool MusicChannel::playing = false;
bool MusicChannel::background = false;
std::string MusicChannel::name;

namespace {
AudioBackend& audio() { return SoundUtils::instance().backend(); }
double level(double volume) { return std::clamp(volume, 0.0, 1.0); }
}  // namespace

void MusicChannel::play(const std::string& musicName, double volume, int repeats) {
  stop();
  musicChannelVolume = volume;
  musicChannelVolumeDef = volume;
  name = musicName;
  // In the background the music starts at 0, while musicChannelVolume already holds the real
  // volume for appActivated.
  playing = audio().playMusic(musicName, background ? 0 : level(volume), std::max(1, repeats));
}

void MusicChannel::playBGMusic(const std::string& musicName, bool loop, double volume) {
  play(musicName, volume, loop ? LOOP_REPEATS : 1);
}

void MusicChannel::stop() {
  if (!playing) return;
  audio().stopMusic();
  playing = false;
  name.clear();
}

void MusicChannel::setVolume(double volume) {
  if (!playing || background) return;
  audio().setMusicVolume(level(volume));
}

void MusicChannel::setMusicEnabled(bool enabled) {
  // Stored even when setVolume then returns early, so a switch made in the background takes effect
  // on return.
  musicChannelVolume = enabled ? musicChannelVolumeDef : 0;
  setVolume(musicChannelVolume);
}

void MusicChannel::appDeactivated() {
  if (playing) audio().setMusicVolume(0);
  background = true;
}

void MusicChannel::appActivated() {
  // Must be cleared first, because setVolume does nothing while it is set.
  background = false;
  setVolume(musicChannelVolume);
}

void MusicChannel::resetForTests() {
  musicChannelVolume = 1;
  musicChannelVolumeDef = 1;
  playing = false;
  background = false;
  name.clear();
}

}  // namespace tessaland
