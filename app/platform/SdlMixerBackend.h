#pragma once
// Sound playback through SDL_mixer. Sounds are the files
// "<sound folder>/<name>.ogg", loaded on first use and kept for the run; a
// missing or unreadable file is silence (with one warning line), never an
// error. Channel 0 is kept for the music; effects share the others, and when
// all are busy the oldest effect gives way.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "app/platform/AudioBackend.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace tessaland {

class SdlMixerBackend final : public AudioBackend {
 public:
  static constexpr int EFFECT_CHANNELS = 16;
  static constexpr const char* EXTENSION = ".ogg";

  // "assets/sound" beside the folder of the running program, which is where
  // the build puts the generated sounds (<build>/bin/.. /assets/sound).
  static std::filesystem::path defaultSoundFolder();

  // Opens the audio device. Without one (no sound card, no driver) the
  // backend stays silent; isOpen() tells.
  explicit SdlMixerBackend(std::filesystem::path soundFolder);
  ~SdlMixerBackend() override;
  SdlMixerBackend(const SdlMixerBackend&) = delete;
  SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

  bool isOpen() const { return open_; }
  // Loads name if needed; whether it can be played.
  bool hasSound(const std::string& name);

  std::optional<int> playEffect(const std::string& name, double volume) override;
  bool playMusic(const std::string& name, double volume, int repeats) override;
  void stopMusic() override;
  void setMusicVolume(double volume) override;

 private:
  struct ChunkDeleter {
    void operator()(Mix_Chunk* chunk) const;
  };
  using Chunk = std::unique_ptr<Mix_Chunk, ChunkDeleter>;
  struct MusicDeleter {
    void operator()(_Mix_Music* music) const;
  };

  Mix_Chunk* sound(const std::string& name);

  std::filesystem::path folder_;
  bool open_ = false;
  bool startedAudio_ = false;
  // A null entry: the file was missing or bad; it is not asked for again.
  std::map<std::string, Chunk> chunks_;
  // The music streams from its file: decoding a minute of it whole would
  // cost a tenth of a second and megabytes.
  std::unique_ptr<_Mix_Music, MusicDeleter> music_;
  std::string musicName_;
};

}  // namespace tessaland
