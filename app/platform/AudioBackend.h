#pragma once
// Sound playback under the sound names of SoundUtils. Effects overlap, each on
// a channel of its own; one music channel plays at a time, apart from them.
// Volumes run from 0 to 1. A sound that cannot be played is silence, never an
// error.

#include <optional>
#include <string>

namespace tessaland {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  // Starts a new playback of the effect; the channel it plays on, or none
  // when it cannot be played.
  virtual std::optional<int> playEffect(const std::string& name, double volume) = 0;
  // Stops the music and plays name repeats times in a row. False when it
  // cannot be played; the music channel is then silent.
  virtual bool playMusic(const std::string& name, double volume, int repeats) = 0;
  virtual void stopMusic() = 0;
  virtual void setMusicVolume(double volume) = 0;
};

// Plays nothing: until the app installs its audio, and where there is none.
class NullAudioBackend final : public AudioBackend {
 public:
  std::optional<int> playEffect(const std::string&, double) override { return std::nullopt; }
  bool playMusic(const std::string&, double, int) override { return false; }
  void stopMusic() override {}
  void setMusicVolume(double) override {}
};

}  // namespace tessaland
